// pg_engine.cpp - statements, transactions and the catalogue on a
// PostgreSQL server.
//
// Every statement goes through the extended protocol (PQsendQueryParams),
// so a query holds one statement, as on the other engines, and values are
// bound to placemarkers by the server, never pasted into the text. libpq
// runs in nonblocking mode and every wait is a poll() with the call's
// deadline, so a server that stops answering costs at most the call's time;
// the connection is then closed, since its state can no longer be known.
#include "msqlclient/postgres/pg_engine.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "msqlclient/datatypes.h"
#include "msqlclient/placemarkers.h"
#include "msqlclient/postgres/single_row_feed.h"
#include "msqlclient/postgres/type_oids.h"
#include "msqlclient/postgres/wait.h"
#include "msqlclient/sql_filler.h"
#include "support/ascii.h"

namespace msql {
namespace {

// SQLSTATEs for what the client itself sees go wrong with the connection.
constexpr const char *kConnectionFailure = "08006";
constexpr const char *kCannotConnect = "08001";
constexpr const char *kNoConnection = "08003";
constexpr const char *kFailedTransaction = "25P02";
constexpr const char *kUnknownDatabase = "3D000";
constexpr const char *kNotInRepertoire = "22021";
constexpr const char *kNotSupported = "0A000";
constexpr const char *kObjectInUse = "55006";
constexpr const char *kUnknownStatement = "26000";

// How long the server's answer to a cancel request is awaited.
constexpr std::chrono::seconds kCancelWait{5};

std::string HostInfo(PGconn *conn) {
    const char *host = PQhost(conn);
    if (!host || !*host || *host == '/' || *host == '@') return "Localhost via UNIX socket";
    return std::string(host) + " via TCP/IP";
}

// The word at `cursor` (after blanks and comments), upper-cased; the
// cursor moves past it.
std::string NextWord(const char *&cursor) {
    cursor = SkipFiller(cursor);
    std::string word;
    while (IsAsciiLetter(*cursor)) word += ToAsciiUpper(*cursor++);
    return word;
}

// The first word of the statement, upper-cased.
std::string FirstWord(const std::string &text) {
    const char *cursor = text.c_str();
    return NextWord(cursor);
}

// Why `text` cannot work through a transaction pooler, which hands each
// transaction (and each statement outside one) whichever server session is
// free: it keeps state in the session, which would then be lost, or be
// left to another client. Null when it can.
const char *SessionOnly(const std::string &text) {
    const char *cursor = text.c_str();
    std::string first = NextWord(cursor);
    if (first == "SET") {
        std::string second = NextWord(cursor);
        if (second == "LOCAL" || second == "TRANSACTION" || second == "CONSTRAINTS") return nullptr;
        return "Through a connection pooler a session setting does not last: use SET LOCAL "
               "inside a transaction";
    }
    if (first == "RESET" || first == "LISTEN" || first == "PREPARE" || first == "DEALLOCATE")
        return "Through a connection pooler the server session does not last from one "
               "transaction to the next";
    return nullptr;
}

// Whether `text`, run with bound values, may run as a statement named on the
// server: a change of rows without result columns, whose description a
// later change of its table could otherwise make differ from the one
// prepared.
bool Nameable(const std::string &text) {
    const char *cursor = text.c_str();
    std::string first = NextWord(cursor);
    if (first != "INSERT" && first != "UPDATE" && first != "DELETE") return false;
    for (std::string word; *cursor; ++cursor) {
        if (!IsAsciiLetter(*cursor)) continue;
        if ((word = NextWord(cursor)) == "RETURNING") return false;
        if (!*cursor) break;
    }
    return true;
}

long long ChangedRows(const PGresult *result) {
    const char *tuples = PQcmdTuples(const_cast<PGresult *>(result));
    return tuples && *tuples ? std::atoll(tuples) : 0;
}

}  // namespace

std::unique_ptr<PgEngine> PgEngine::Open(const ConnectParams &params, std::string &error,
                                         std::string &state) {
    std::unique_ptr<PgEngine> engine(new PgEngine());
    // libpq gives no SQLSTATE for a connection it could not make, not even
    // for the server's refusal of a password: they all read as the
    // standard "unable to establish the connection".
    state = kCannotConnect;
    if (!engine->options_.Parse(params, error)) return nullptr;
    PGconn *conn = engine->options_.Connect("", error);
    if (!conn || !engine->Adopt(conn, error)) return nullptr;
    state.clear();
    const char *version = PQparameterStatus(conn, "server_version");
    engine->identity_.name = "PostgreSQL";
    engine->identity_.version = version ? version : "";
    engine->identity_.hostInfo = HostInfo(conn);
    engine->identity_.protoInfo = PQprotocolVersion(conn);
    engine->identity_.transactions = true;
    engine->identity_.placemarkers = true;
    engine->identity_.postgresQuoting = true;
    engine->identity_.types = DatatypeCodes(true, PgGivesType);
    // The URI's own database (or $PGDATABASE's) is selected without a call.
    if (engine->options_.NamesDatabase()) engine->database_ = PQdb(conn);
    engine->pooled_ = engine->BehindPooler();
    if (!engine->conn_) {
        error = engine->LastError();
        return nullptr;
    }
    return engine;
}

namespace {
// The server's notices (a WARNING before a shutdown, NOTICEs of DDL) are
// not errors; libpq would print them on the script's standard error.
void IgnoreNotice(void *, const char *) {}
}  // namespace

bool PgEngine::Adopt(PGconn *conn, std::string &error) {
    Connection owned(conn);
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    if (PQsetnonblocking(conn, 1) != 0) {
        error = OneLine(PQerrorMessage(conn));
        return false;
    }
    conn_ = std::move(owned);
    ForgetNamed();
    return true;
}

long long PgEngine::FailQuery(std::string message, std::string state) {
    Fail(std::move(message));
    sqlState_ = std::move(state);
    return -1;
}

bool PgEngine::FailBroken(std::string message) {
    conn_.reset();
    ForgetNamed();
    database_.clear();
    FailQuery(std::move(message), kConnectionFailure);
    return false;
}

bool PgEngine::FailLost() {
    // The server's last word (why it ended the session) may still wait
    // among the results libpq read before the connection closed.
    std::string_view said = PQerrorMessage(conn_.get());
    std::string first = OneLine(said.substr(0, said.find('\n')));
    std::string message, state = kConnectionFailure;
    for (PgResultPtr left(PQgetResult(conn_.get())); left; left.reset(PQgetResult(conn_.get()))) {
        const char *primary = PQresultErrorField(left.get(), PG_DIAG_MESSAGE_PRIMARY);
        const char *code = PQresultErrorField(left.get(), PG_DIAG_SQLSTATE);
        if (primary && *primary && message.empty()) {
            message = primary;
            if (code) state = code;
        }
    }
    if (message.empty()) message = first;
    FailBroken("The connection to the PostgreSQL server was lost: " + message);
    sqlState_ = state;
    return false;
}

bool PgEngine::Usable() {
    if (conn_ && following_) {
        FailQuery(
            "The connection is reading a streamed result: fetch it to its end or close it "
            "before the next statement",
            kObjectInUse);
        return false;
    }
    if (conn_) return true;
    FailQuery("The connection to the PostgreSQL server is broken: connect again", kNoConnection);
    return false;
}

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

template <typename Send>
bool PgEngine::Start(Send send, bool rowByRow, PgCall &call) {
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

void PgEngine::Interrupt() { interrupted_.store(true); }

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

bool PgEngine::SelectDatabase(std::string_view name) {
    if (!Usable()) return false;
    if (!database_.empty() && name == database_) return true;
    database_.clear();
    if (name.empty()) return Fail("No database name given");
    std::string wanted(name);
    // The connection made at connect time may be to this database already.
    if (wanted == PQdb(conn_.get())) {
        database_ = std::move(wanted);
        return true;
    }
    // Asked first, so an unknown name gets its SQLSTATE and a plain
    // message rather than the server's refusal of the new connection.
    PgResultPtr known =
        Run("select 1 from pg_catalog.pg_database where datname = $1", {wanted.c_str()});
    if (!known) return false;
    if (PQntuples(known.get()) == 0) {
        FailQuery("Unknown database \"" + wanted + "\"", kUnknownDatabase);
        return false;
    }
    std::string error;
    PGconn *conn = options_.Connect(wanted, error);
    if (!conn) return Fail(std::move(error));
    // The connection it replaces is closed, which rolls back its open
    // transaction as a disconnect would.
    if (!Adopt(conn, error)) return Fail(std::move(error));
    database_ = std::move(wanted);
    return true;
}

long long PgEngine::Execute(std::string_view query, std::span<const BindValue> values,
                            ResultPtr &result) {
    return Query(query, values, result, nullptr);
}

long long PgEngine::Stream(std::string_view query, std::span<const BindValue> values,
                           ResultPtr &result, std::unique_ptr<RowFeed> &rows) {
    rows.reset();
    return Query(query, values, result, &rows);
}

long long PgEngine::Query(std::string_view query, std::span<const BindValue> values,
                          ResultPtr &result, std::unique_ptr<RowFeed> *rows) {
    result.reset();
    if (!Usable()) return -1;
    if (database_.empty()) return FailQuery("No database selected");
    std::string text(query);
    if (!*SkipFiller(text.c_str())) return FailQuery("Query is empty");

    std::vector<std::string> owned;
    std::vector<const char *> pointers;
    // Every text is scanned, with values or without: ?? is a literal ? (as
    // in jsonb's operators) in either.
    Placemarkers marks = FindPlacemarkers(text, Quoting::kPostgres);
    if (!values.empty() && !marks.firstNamed.empty())
        return FailQuery("Named placemarker " + std::string(marks.firstNamed) +
                         " cannot be bound: use ?");
    if (marks.offsets.size() != values.size())
        return FailQuery("Placemarkers in the statement: " + std::to_string(marks.offsets.size()) +
                         ", values given: " + std::to_string(values.size()));
    if (!marks.offsets.empty() || !marks.literal.empty()) text = RewritePlacemarkers(text, marks);
    if (!values.empty()) {
        owned.reserve(values.size());
        for (const BindValue &value : values) {
            // Values travel in PostgreSQL's text form, which ends at a NUL.
            if (!value.isNull && value.text.find('\0') != std::string_view::npos)
                return FailQuery("A bind value holds a NUL byte, which PostgreSQL text cannot hold",
                                 kNotInRepertoire);
            owned.emplace_back(value.text);
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            pointers.push_back(values[i].isNull ? nullptr : owned[i].c_str());
    }

    if (pooled_)
        if (const char *why = SessionOnly(text)) return FailQuery(why, kNotSupported);
    bool wasFailed = PQtransactionStatus(conn_.get()) == PQTRANS_INERROR;
    const std::string *name = &text;  // not a name: the text runs unnamed
    if (!pointers.empty() && !pooled_ && Nameable(text))
        if (!(name = NameFor(text))) return -1;
    auto feed = std::make_unique<PgRows>(*this);
    PgCall &call = feed->call_;
    feed->inTransaction_ = PQtransactionStatus(conn_.get()) == PQTRANS_INTRANS;
    bool sent = Start(
        [&](PGconn *conn) {
            if (name == &text || name->empty())
                return PQsendQueryParams(conn, text.c_str(), static_cast<int>(pointers.size()),
                                         nullptr, pointers.data(), nullptr, nullptr, 0);
            return PQsendQueryPrepared(conn, name->c_str(), static_cast<int>(pointers.size()),
                                       pointers.data(), nullptr, nullptr, 0);
        },
        true, call);
    feed->running_ = sent;  // from here on a feed let go cancels the query
    ResultBuilder builder;
    Reading reading = Reading::kFailed;
    if (sent && rows) {
        // The first row tells a query from a statement without rows; the
        // rest stays with the server until it is fetched.
        reading = Read(call, [&](PgResultPtr &row) {
            feed->first_ = std::move(row);
            return false;
        });
        if (reading == Reading::kPaused) {
            feed->text_ = text;
            following_ = feed.get();
            *rows = std::move(feed);
            return 0;
        }
    } else if (sent) {
        reading = Read(call, [&](PgResultPtr &row) {
            feed->Take(row.get(), builder);
            return true;
        });
    }
    feed->running_ = false;
    PgResultPtr answer = reading == Reading::kDone ? Settle(call, text) : nullptr;
    // The session's named statements go with these (and a DEALLOCATE of
    // one of the script's own is taken for them all).
    if (std::string word = FirstWord(text); word == "DISCARD" || word == "DEALLOCATE")
        ForgetNamed();
    // Dropped some other way (a function running DEALLOCATE): made again
    // at the next run, and this one, which did not start, runs unnamed
    // unless the failure ended a transaction.
    if (!answer && name != &text && !name->empty() && LastSqlState() == kUnknownStatement) {
        ForgetNamed();
        if (conn_ && PQtransactionStatus(conn_.get()) == PQTRANS_IDLE) answer = Run(text, pointers);
    }
    if (!answer) return -1;
    if (PQresultStatus(answer.get()) == PGRES_COMMAND_OK) {
        // COMMIT of a transaction in which a statement failed rolls it
        // back and still succeeds; the script must not take it for saved.
        std::string word = FirstWord(text);
        if (wasFailed && std::string_view(PQcmdStatus(answer.get())) == "ROLLBACK" &&
            (word == "COMMIT" || word == "END"))
            return FailQuery("The transaction was rolled back: a statement in it had failed",
                             kFailedTransaction);
        return ChangedRows(answer.get());
    }
    // The closing result describes the columns when no row did, and holds
    // the rows of a run that was not row by row.
    feed->Take(answer.get(), builder);
    result.reset(builder.Finish(feed->columns_.Fields({}, NotNullFlags(answer.get()))));
    if (!result) return FailQuery("out of memory");
    std::size_t count = result->rowCount;
    return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<long long>(count);
}

std::vector<int> PgEngine::NotNullFlags(const PGresult *answer) {
    // One question for the whole result: which of its fields' table columns
    // are declared NOT NULL. A field that is no table's column (an
    // expression) may be NULL.
    PgColumnOrigins origins = ColumnOrigins(answer);
    std::vector<int> flags(origins.pairOf.size(), 0);
    if (origins.tables.empty()) return flags;
    std::string tables = "{", columns = "{";
    for (std::size_t i = 0; i < origins.tables.size(); ++i) {
        if (i > 0) tables += ',', columns += ',';
        tables += std::to_string(origins.tables[i]);
        columns += std::to_string(origins.columns[i]);
    }
    tables += '}', columns += '}';
    std::string failedWith = error_, failedState = sqlState_;
    PgResultPtr required = Run(
        "select w.n - 1 from unnest($1::pg_catalog.oid[], $2::pg_catalog.int2[]) with ordinality "
        "as w(r, c, n) join pg_catalog.pg_attribute a on a.attrelid = w.r and a.attnum = w.c "
        "where a.attnotnull",
        {tables.c_str(), columns.c_str()});
    // Without an answer nothing is known: every field may be NULL. The
    // statement itself succeeded, so its outcome stands.
    error_ = std::move(failedWith);
    sqlState_ = std::move(failedState);
    if (!required || PQresultStatus(required.get()) != PGRES_TUPLES_OK) return flags;
    std::vector<bool> pairRequired(origins.tables.size(), false);
    for (int row = 0; row < PQntuples(required.get()); ++row) {
        long pair = std::atol(PQgetvalue(required.get(), row, 0));
        if (pair >= 0 && static_cast<std::size_t>(pair) < pairRequired.size())
            pairRequired[static_cast<std::size_t>(pair)] = true;
    }
    for (std::size_t field = 0; field < flags.size(); ++field) {
        int pair = origins.pairOf[field];
        if (pair >= 0 && pairRequired[static_cast<std::size_t>(pair)]) flags[field] = NOT_NULL_FLAG;
    }
    return flags;
}

bool PgEngine::EndTransaction(bool commit) {
    if (!Usable()) return false;
    PGTransactionStatusType status = PQtransactionStatus(conn_.get());
    if (status == PQTRANS_IDLE) return true;
    if (status == PQTRANS_INERROR && commit) {
        if (!Run("ROLLBACK")) return false;
        FailQuery("The transaction was rolled back: a statement in it had failed",
                  kFailedTransaction);
        return false;
    }
    return Run(commit ? "COMMIT" : "ROLLBACK") != nullptr;
}

}  // namespace msql

namespace msql {

bool PgEngine::BehindPooler() {
    // A pooler gives the client a cancel key of its own making, so the
    // process number in it is not the server session's. A server without
    // pg_backend_pid() is taken as reached directly.
    PgResultPtr session = Run("select pg_catalog.pg_backend_pid()");
    if (!session || PQntuples(session.get()) != 1) return false;
    return std::atoll(PQgetvalue(session.get(), 0, 0)) != PQbackendPID(conn_.get());
}

int PgEngine::ReadOnly() {
    if (!Usable()) return -1;
    // Servers from 14 on report both to the client as they change (a
    // promotion included), so no statement is needed; older servers and
    // poolers that do not pass them on are asked.
    const char *standby = PQparameterStatus(conn_.get(), "in_hot_standby");
    const char *readOnly = PQparameterStatus(conn_.get(), "default_transaction_read_only");
    if (standby && readOnly)
        return std::string_view(standby) == "on" || std::string_view(readOnly) == "on" ? 1 : 0;
    PgResultPtr answer = Run("select pg_catalog.current_setting('transaction_read_only')");
    if (!answer) return -1;
    return PQntuples(answer.get()) == 1 && std::string_view(PQgetvalue(answer.get(), 0, 0)) == "on"
               ? 1
               : 0;
}

}  // namespace msql
