// calls.cpp - how a statement travels on a PostgreSQL connection: sent
// (with a name the server keeps for a text used again), read within the
// call's deadline, settled into one result or an error, and cancelled or
// read away when a caller stops early.
#include "msqlclient/postgres/pg_engine.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "msqlclient/postgres/client_states.h"
#include "msqlclient/postgres/single_row_feed.h"
#include "msqlclient/postgres/wait.h"
#include "support/ascii.h"

namespace msql {
namespace {
// The word of `sent` at the server's error position (counted in characters
// from 1), cut at a blank and after 30 bytes; "" when there is none.
std::string WordAt(std::string_view sent, const char *position) {
    long wanted = position ? std::atol(position) : 0;
    if (wanted <= 0) return {};
    std::size_t at = 0;
    for (long characters = 0; at < sent.size(); ++at) {
        if ((static_cast<unsigned char>(sent[at]) & 0xC0) != 0x80 && ++characters == wanted) break;
    }
    std::size_t end = at;
    while (end < sent.size() && end - at < 30 && !IsAsciiBlank(sent[end])) ++end;
    while (end < sent.size() && (static_cast<unsigned char>(sent[end]) & 0xC0) == 0x80) ++end;
    return std::string(sent.substr(at, end - at));
}

// The server's primary message, then where in the statement, as mSQL's
// messages say it ("near '...'"), then its detail and its hint.
std::string ServerMessage(const PGresult *result, std::string_view sent) {
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (!primary || !*primary) return OneLine(PQresultErrorMessage(result));
    std::string message = primary;
    std::string word = WordAt(sent, PQresultErrorField(result, PG_DIAG_STATEMENT_POSITION));
    if (!word.empty() && message.find(" at or near ") == std::string::npos)
        message += " near '" + word + "'";
    for (int field : {PG_DIAG_MESSAGE_DETAIL, PG_DIAG_MESSAGE_HINT})
        if (const char *more = PQresultErrorField(result, field))
            AppendSentence(message, OneLine(more));
    return message;
}
}  // namespace

bool PgEngine::FailFromResult(const PGresult *result, std::string_view sent) {
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    std::string message = ServerMessage(result, sent);
    if (message.empty()) message = OneLine(PQerrorMessage(conn_.get()));
    // A server that ends the session (shutdown, pg_terminate_backend) says
    // why in its last result; the connection is gone all the same.
    if (PQstatus(conn_.get()) == CONNECTION_BAD) {
        std::string why = state ? state : kConnectionFailure;
        FailBroken("The connection to the PostgreSQL server was lost: " + message);
        sqlState_ = why;
        return false;
    }
    FailQuery(std::move(message), state ? state : "");
    return false;
}

PgResultPtr PgEngine::Run(const std::string &text, const std::vector<const char *> &values,
                          CopySource *copyIn) {
    return Await(
        text,
        [&](PGconn *conn) {
            return PQsendQueryParams(conn, text.c_str(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0);
        },
        copyIn);
}

const std::string *PgEngine::NameFor(const std::string &text) {
    static const std::string kUnnamed;
    auto found = std::find_if(named_.begin(), named_.end(),
                              [&](const Named &entry) { return entry.text == text; });
    if (found == named_.end()) {
        // Seen once: run unnamed, as a text run once gains nothing from a
        // name. The oldest text not prepared makes room; when all are, the
        // text stays unnamed.
        if (named_.size() == kMostNamed) {
            auto unprepared = std::find_if(named_.begin(), named_.end(),
                                           [](const Named &entry) { return entry.name.empty(); });
            if (unprepared == named_.end()) return &kUnnamed;
            named_.erase(unprepared);
        }
        named_.push_back({text, ""});
        return &kUnnamed;
    }
    std::rotate(found, found + 1, named_.end());
    Named &entry = named_.back();
    if (entry.name.empty()) {
        // A name no statement of the script's own (PREPARE name) would use.
        std::string name = "msqlclient " + std::to_string(++namings_);
        PgResultPtr prepared = Await(text, [&](PGconn *conn) {
            return PQsendPrepare(conn, name.c_str(), text.c_str(), 0, nullptr);
        });
        if (!prepared) return nullptr;
        entry.name = std::move(name);
    }
    return &entry.name;
}

template <typename Send>
PgResultPtr PgEngine::Await(const std::string &text, Send send, CopySource *copyIn) {
    PgCall call;
    if (!Start(send, false, call)) return nullptr;
    call.copyIn = copyIn;
    if (Read(call, [](PgResultPtr &) { return true; }) != Reading::kDone) return nullptr;
    return Settle(call, text);
}

bool PgEngine::Start(const std::function<int(PGconn *)> &send, bool rowByRow, PgCall &call) {
    if (!Usable()) return false;
    PGconn *conn = conn_.get();
    call = PgCall{CallDeadline(), false, nullptr, nullptr};
    if (!send(conn)) {
        if (PQstatus(conn) == CONNECTION_BAD)
            FailLost();
        else
            FailQuery(OneLine(PQerrorMessage(conn)));
        return false;
    }
    // Each row its own result, handed on and freed as it comes, so no
    // result is ever held whole by libpq as well as by the engine.
    if (rowByRow) PQsetSingleRowMode(conn);
    return true;
}

PgEngine::Reading PgEngine::Read(PgCall &call, const std::function<bool(PgResultPtr &)> &take) {
    PGconn *conn = conn_.get();
    // An interrupt asks for this call only.
    struct ClearInterrupt {
        std::atomic<bool> &flag;
        ~ClearInterrupt() { flag.store(false); }
    } clear{interrupted_};
    for (;;) {
        const std::atomic<bool> *stop = call.cancelled ? nullptr : &interrupted_;
        WaitOutcome outcome = WaitForResult(conn, call.deadline, stop);
        if (outcome == WaitOutcome::Ready) {
            PgResultPtr next(PQgetResult(conn));
            if (!next) return Reading::kDone;
            ExecStatusType status = PQresultStatus(next.get());
            if (status == PGRES_SINGLE_TUPLE) {
                if (!take(next)) return Reading::kPaused;
                continue;
            }
            if (status == PGRES_COPY_IN) {
                if (!call.copyIn) {
                    PQputCopyEnd(conn, "COPY from the client is not supported");
                    continue;
                }
                outcome = SendCopyData(*call.copyIn, call.deadline, stop);
                call.copyIn = nullptr;  // a second COPY in the text gets none
                if (outcome == WaitOutcome::Ready) continue;
            } else if (status == PGRES_COPY_OUT) {
                outcome = DropCopyData(call.deadline, stop);
                if (outcome == WaitOutcome::Ready && !call.kept) {
                    FailQuery("COPY to the client is not supported");
                    call.kept = std::move(next);
                }
            } else {
                bool failed = status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE ||
                              status == PGRES_NONFATAL_ERROR;
                if (!call.kept || (failed && PQresultStatus(call.kept.get()) != PGRES_FATAL_ERROR))
                    call.kept = std::move(next);
            }
            if (outcome == WaitOutcome::Ready) continue;
        }
        if (outcome == WaitOutcome::Interrupted) {
            // The server is asked to cancel the statement, which then fails
            // (57014) and commits nothing, unless it was done already; its
            // answer is awaited a short while only.
            CancelRunning();
            call.cancelled = true;
            call.deadline = std::min(call.deadline, std::chrono::steady_clock::now() + kCancelWait);
            continue;
        }
        if (outcome == WaitOutcome::TimedOut) {
            FailBroken(!call.cancelled
                           ? "No answer from the PostgreSQL server within " +
                                 std::to_string(CallTimeoutSeconds()) +
                                 " seconds (MSQL_CALL_TIMEOUT): the connection is closed, "
                                 "and the statement may still complete on the server"
                           : std::string("The statement was interrupted and the PostgreSQL "
                                         "server did not confirm it: the connection is closed"));
        } else {
            FailLost();
        }
        return Reading::kFailed;
    }
}

PgResultPtr PgEngine::Settle(PgCall &call, const std::string &text) {
    PgResultPtr kept = std::move(call.kept);
    if (!kept) {
        if (PQstatus(conn_.get()) == CONNECTION_BAD) {
            FailLost();
            return nullptr;
        }
        FailQuery("Query is empty");
        return nullptr;
    }
    switch (PQresultStatus(kept.get())) {
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
            return kept;
        case PGRES_EMPTY_QUERY:
            FailQuery("Query is empty");
            return nullptr;
        case PGRES_COPY_OUT:
            return nullptr;  // failed above
        default:
            FailFromResult(kept.get(), text);
            return nullptr;
    }
}

WaitOutcome PgEngine::SendCopyData(CopySource &data, Deadline deadline,
                                   const std::atomic<bool> *stop) {
    PGconn *conn = conn_.get();
    // At most a piece's size at a time (a piece holding a long value is
    // sent in parts), so that libpq's buffer stays small; 0 from libpq
    // means its buffer is full until some of it is sent.
    std::string &piece = copyPiece_;
    piece.clear();
    data.Next(piece);
    std::size_t from = 0;
    for (;;) {
        const std::size_t part = std::min(CopySource::kCopyPiece, piece.size() - from);
        int sent = part > 0 ? PQputCopyData(conn, piece.data() + from, static_cast<int>(part))
                            : PQputCopyEnd(conn, nullptr);
        if (sent < 0) return WaitOutcome::Broken;
        if (sent > 0) {
            if (part == 0) return WaitOutcome::Ready;
            from += part;
            if (from == piece.size()) {
                piece.clear();
                from = 0;
                data.Next(piece);
            }
            continue;
        }
        WaitOutcome outcome = WaitToSend(conn, deadline, stop);
        if (outcome == WaitOutcome::Interrupted) {
            // The server fails the COPY, which leaves nothing behind.
            PQputCopyEnd(conn, "interrupted");
            return WaitOutcome::Ready;
        }
        if (outcome != WaitOutcome::Ready) return outcome;
    }
}

WaitOutcome PgEngine::DropCopyData(Deadline deadline, const std::atomic<bool> *stop) {
    // Read and dropped: the engine hands out rows of queries only.
    PGconn *conn = conn_.get();
    char *buffer = nullptr;
    for (;;) {
        int got = PQgetCopyData(conn, &buffer, 1);
        if (got > 0) PQfreemem(buffer);
        if (got == -1) return WaitOutcome::Ready;
        if (got == -2) return WaitOutcome::Broken;
        if (got == 0) {
            WaitOutcome outcome = WaitForInput(conn, deadline, stop);
            if (outcome != WaitOutcome::Ready) return outcome;
        }
    }
}

PgEngine::~PgEngine() {
    if (following_) following_->Abandon();
}

void PgEngine::EndRows(PgRows &rows) {
    if (following_ == &rows) following_ = nullptr;
    if (!rows.running_ || !conn_) return;
    rows.running_ = false;
    PgCall &call = rows.call_;
    if (rows.inTransaction_) {
        // A cancelled statement would abort the script's transaction: the
        // rest of the rows are read and dropped instead, within the call's
        // time (an interrupt still cancels).
        call.deadline = CallDeadline();
    } else {
        // The server stops sending, and what it sent already is read away,
        // so the next statement finds the connection idle.
        CancelRunning();
        call.cancelled = true;
        call.deadline = std::min(call.deadline, std::chrono::steady_clock::now() + kCancelWait);
    }
    Read(call, [](PgResultPtr &) { return true; });
}

void PgEngine::CancelRunning() {
    if (PGcancel *cancel = PQgetCancel(conn_.get())) {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    }
}

}  // namespace msql
