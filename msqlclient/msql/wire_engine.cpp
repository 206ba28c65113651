// wire_engine.cpp - connecting to an mSQL server, the login, and one
// request/reply exchange per call.
#include "msqlclient/msql/wire_engine.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "msqlclient/datatypes.h"
#include "msqlclient/msql/server_address.h"
#include "msqlclient/msql/spool.h"
#include "msqlclient/process_env.h"

namespace msql {
namespace {

// The request codes.
enum Command {
    // Request writes these values in decimal at the head of a request, so they belong to the
    // protocol and cannot be renumbered. A kQuery for "select 1" goes out as "3:select 1" and a
    // newline.
    kQuit = 1,
    kInitDb = 2,
    kQuery = 3,
    kDbList = 4,
    kTableList = 5,
    kFieldList = 6,
    kCreateDb = 7,
    kDropDb = 8,
    kReloadAcl = 9,
    kShutdown = 10,
    kIndexList = 11,
    kSeqInfo = 13,
    kMoveDb = 14,
    kCopyDb = 15,
};

}  // namespace

// Goes from address to user name, connection, greeting and login, and stops at the first failure
// with null and a reason in `error`. The engine exists before it connects, so an early return
// destroys it and its socket with it.
std::unique_ptr<Engine> WireEngine::Open(const ConnectParams &params, std::string &error) {
    wire::ServerAddress address;
    if (!wire::ResolveServerAddress(params.host, wire::LoadServerConfig(), address, error))
        return nullptr;
    std::string user = params.user.empty() ? EffectiveUserName() : params.user;
    if (user.empty()) {
        error = "Can't find your username. Who are you?";
        return nullptr;
    }
    // The login is the name followed by a newline, so one inside the name would end it early.
    if (user.find('\n') != std::string::npos) {
        error = "The user name holds a newline";
        return nullptr;
    }

    std::unique_ptr<WireEngine> engine(new WireEngine());
    wire::Timeouts timeouts = wire::TimeoutsFromEnvironment();
    engine->timeouts_ = timeouts;
    // Connecting, the greeting and the login share one deadline.
    engine->socket_.StartCall(timeouts.connectMs,
                              wire::NoAnswerText(timeouts.connectMs, "MSQL_CONNECT_TIMEOUT"));
    EngineIdentity &identity = engine->identity_;
    identity.name = "mSQL";
    bool connected;
    if (address.isUnix) {
        // The fixed text hides which socket path was used; the TCP form below does show the host.
        identity.hostInfo = "Localhost via UNIX socket";
        connected = engine->socket_.ConnectUnix(address.path, timeouts,
                                                "Can't connect to local mSQL server", error);
    } else {
        identity.hostInfo = address.host + " via TCP/IP";
        connected =
            engine->socket_.ConnectTcp(address.host, address.port, timeouts,
                                       "Can't connect to mSQL server on " + address.host, error);
    }
    if (!connected) return nullptr;

    std::string_view payload;
    wire::Greeting greeting;
    // The server speaks first: its greeting has to be read before the login is sent, or it would
    // be taken for the login's answer.
    if (!engine->socket_.Next(payload, error)) return nullptr;
    if (wire::ParseGreeting(payload, greeting, error) != wire::Outcome::kDone) return nullptr;
    identity.version = greeting.version;
    identity.protoInfo = greeting.protocol;
    identity.types = DatatypeCodes(true);

    std::string rest;
    if (!engine->socket_.Send(user + "\n", error) ||
        wire::ReadStatusReply(engine->socket_, rest, error) != wire::Outcome::kDone)
        return nullptr;
    // The login is done, so frames now get the longer-term read timeout and calls the size limit.
    // Both apply to later requests; the greeting and login ran without a size limit.
    engine->socket_.SetReadTimeout(timeouts.readMs);
    engine->socket_.LimitReceived(timeouts.maxResult);
    return engine;
}

// An engine whose login failed comes through here too if its socket is still open. The outcome of
// the request is ignored, and the socket member closes itself afterwards.
WireEngine::~WireEngine() {
    // QUIT has no reply: the server just closes its end.
    if (socket_.IsOpen()) Request(kQuit, "");
}

// Runs before a request is sent, so a refused name costs no exchange and leaves the connection
// usable.
bool WireEngine::CheckName(std::string_view name) {
    // Arguments are separated by colons and the request ends at a newline,
    // so a name holding either would change what the server is asked.
    if (name.find_first_of(":\n") == std::string_view::npos) return true;
    return Fail("A name sent to the mSQL server may not hold a colon or a newline");
}

void WireEngine::StopRunning() { socket_.Abort(); }

// For failures after which the reply stream can no longer be trusted to be in step. An interrupt
// shuts the socket down and so looks like a lost server; the flag lets it be reported as what it
// was, and exchange clears it so that the next failure is not blamed on it.
bool WireEngine::FailClosed(std::string error) {
    socket_.Close();
    if (interrupted_.exchange(false)) return Fail("interrupted");
    return Fail(std::move(error));
}

// Sends one request and leaves its reply unread. A caller that gets true must read the whole
// reply, usually through Settle, before the next request; kQuit is the exception.
bool WireEngine::Request(int code, std::string_view args) {
    if (!socket_.IsOpen()) return Fail(wire::kGoneAway);
    // Every reply so far was read whole: what waits now would be taken as
    // the answer to this request.
    if (socket_.HasUnasked())
        return FailClosed("Bad packet received from server: data that no request asked for");
    socket_.StartCall(timeouts_.callMs,
                      "No whole answer from the mSQL server within " +
                          std::to_string(timeouts_.callMs / 1000) +
                          " seconds (MSQL_CALL_TIMEOUT): the connection is closed");
    // The code, a colon, the arguments and a newline: with a one-digit code the framing takes 3
    // bytes, so the arguments may hold kMaxPayload - 3.
    std::string payload = std::to_string(code);
    payload += ':';
    payload += args;
    payload += '\n';
    std::string error;
    // Nothing has been sent yet, so this fails without closing the connection.
    if (payload.size() > wire::kMaxPayload)
        return Fail("Request too large for the mSQL protocol (" +
                    std::to_string(wire::kMaxPayload) + " bytes at most)");
    if (socket_.Send(payload, error)) return true;
    return FailClosed(std::move(error));
}

template <class Read>
bool WireEngine::Settle(Read read, std::string &error) {
    // kBroken closes the connection, while the remaining outcome reports its error and keeps it
    // open for the next request. `error` is the same string that `read` fills in, so it is looked
    // at only after `read` has run.
    wire::Outcome outcome;
    try {
        outcome = read();
    } catch (...) {
        // Out of memory in the middle of a reply: the rest of it is still
        // unread, so the conversation cannot go on.
        socket_.Close();
        throw;
    }
    if (outcome == wire::Outcome::kDone) return true;
    if (outcome == wire::Outcome::kBroken) return FailClosed(std::move(error));
    return Fail(std::move(error));
}

// The reply is read even though its text is not used: left unread, it would be found waiting by
// the next Request, which closes the connection.
bool WireEngine::SelectDatabase(std::string_view name) {
    if (!CheckName(name) || !Request(kInitDb, name)) return false;
    std::string rest, error;
    return Settle([&] { return wire::ReadStatusReply(socket_, rest, error); }, error);
}

// Bind values are refused before anything is sent.
bool WireEngine::SendQuery(std::string_view text, std::span<const BindValue> values) {
    if (!values.empty())
        return Fail("An mSQL server takes no bind values: the values belong in the statement text");
    return Request(kQuery, text);
}

namespace {

// A streamed result's rows, decoded from its spool a batch at a time.
class WireRows final : public RowFeed {
public:
    WireRows(std::unique_ptr<wire::FrameSpool> spool, std::vector<FieldSpec> fields)
        : spool_(std::move(spool)), fields_(std::move(fields)) {}

    std::vector<FieldSpec> Fields() const override { return fields_; }

    // Adds rows until the batch is full or the spool ends. If a batch takes 3 rows, a result of 5
    // gives kRows with 3, kRows with 2, then kEnd.
    Status Fill(ResultBuilder &builder) override {
        // Without a spool the feed is finished, and later calls keep giving the same answer:
        // kFailed when error_ holds a reason, else kEnd.
        if (!spool_) return error_.empty() ? kEnd : kFailed;
        BatchLimit limit(builder);
        // The builder may already hold rows, so only growth from here counts as a batch.
        const std::size_t before = builder.Rows();
        std::string error;
        while (!limit.Full()) {
            std::string_view payload;
            if (!spool_->Next(payload, error)) {
                spool_.reset();  // the file goes at once
                // An empty error is how the spool tells its normal end from a read failure.
                if (!error.empty()) return Failed(std::move(error));
                break;
            }
            if (!wire::ParseRow(payload, static_cast<int>(fields_.size()), builder, error)) {
                spool_.reset();
                return Failed(std::move(error));
            }
        }
        // Rows found just before the end still go out as kRows; the end is told by the next call.
        return builder.Rows() > before ? kRows : kEnd;
    }

private:
    std::unique_ptr<wire::FrameSpool> spool_;
    std::vector<FieldSpec> fields_;
};

}  // namespace

// Returns -1 on failure, the count for a statement without fields, or 0 with `rows` set for one
// that has them. The reply is read to its end before this returns, so the connection is free for
// other requests while the rows are fetched.
long long WireEngine::Stream(std::string_view text, std::span<const BindValue> values,
                             ResultPtr &result, std::unique_ptr<RowFeed> &rows) {
    result.reset();
    rows.reset();
    auto spool = std::make_unique<wire::FrameSpool>();
    std::string error;
    // Made before the query goes out: if there is no place for the rows, the server is not asked
    // at all.
    if (!spool->Open(error)) {
        Fail(std::move(error));
        return -1;
    }
    if (!SendQuery(text, values)) return -1;
    long long count = 0;
    std::vector<FieldSpec> fields;
    bool spooled = true;  // false once the spool failed: the reply is still read to its end
    std::string spoolError;
    // Returns true even after a failed write, so the reader goes on through the reply. Stopping
    // midway would leave rows on the connection.
    auto keep = [&](std::string_view payload, int) {
        if (spooled && !spool->Write(payload, spoolError)) spooled = false;
        return true;
    };
    if (!Settle([&] { return wire::ReadQueryReplyRows(socket_, count, fields, keep, error); },
                error))
        return -1;
    // No fields means no rows to hand out, and the unused spool goes with its pointer.
    if (fields.empty()) return count;
    // After a failed write Rewind is skipped, so spoolError still holds the first reason.
    if (!spooled || !spool->Rewind(spoolError)) {
        Fail(std::move(spoolError));
        return -1;
    }
    rows = std::make_unique<WireRows>(std::move(spool), std::move(fields));
    return 0;
}

// Unlike Stream, builds the whole result before returning; the call then gives the count from the
// reply.
long long WireEngine::Execute(std::string_view text, std::span<const BindValue> values,
                              ResultPtr &result) {
    result.reset();
    if (!SendQuery(text, values)) return -1;
    long long count = 0;
    std::string error;
    if (!Settle([&] { return wire::ReadQueryReply(socket_, count, result, error); }, error))
        return -1;
    return count;
}

bool WireEngine::ListDatabases(ResultPtr &result) {
    // Cleared first, so a failed call does not leave the caller with an earlier result.
    result.reset();
    std::string error;
    return Request(kDbList, "") &&
           Settle([&] { return wire::ReadNameList(socket_, "Database", result, error); }, error);
}

bool WireEngine::ListTables(ResultPtr &result) {
    result.reset();
    std::string error;
    return Request(kTableList, "") &&
           Settle([&] { return wire::ReadNameList(socket_, "Table", result, error); }, error);
}

bool WireEngine::ListFields(std::string_view table, ResultPtr &result) {
    result.reset();
    std::string error;
    return CheckName(table) && Request(kFieldList, table) &&
           Settle([&] { return wire::ReadFieldList(socket_, result, error); }, error);
}

bool WireEngine::ListIndex(std::string_view table, std::string_view index, ResultPtr &result) {
    result.reset();
    std::string error;
    // For table "emp" and index "idx" the arguments are "emp:idx". They are put together before
    // the names are checked, but go out only if both pass.
    std::string args(table);
    args += ':';
    args += index;
    return CheckName(table) && CheckName(index) && Request(kIndexList, args) &&
           Settle([&] { return wire::ReadNameList(socket_, "Index", result, error); }, error);
}

bool WireEngine::SequenceInfo(std::string_view table, int &step, int &value) {
    // Both outputs are 0 if the name is refused or the request cannot be sent.
    step = value = 0;
    std::string error;
    return CheckName(table) && Request(kSeqInfo, table) &&
           Settle([&] { return wire::ReadSequenceReply(socket_, step, value, error); }, error);
}

// Serves the commands that answer with a bare status. It does not check `args`, which may hold a
// separating colon, so callers check each name first.
bool WireEngine::AdminCommand(int code, std::string_view args) {
    std::string rest, error;
    return Request(code, args) &&
           Settle([&] { return wire::ReadStatusReply(socket_, rest, error); }, error);
}

bool WireEngine::CreateDatabase(std::string_view name) {
    return CheckName(name) && AdminCommand(kCreateDb, name);
}

bool WireEngine::DropDatabase(std::string_view name) {
    return CheckName(name) && AdminCommand(kDropDb, name);
}

// The order of the names matters: the source goes before the colon and the target after it.
bool WireEngine::CopyDatabase(std::string_view from, std::string_view to) {
    return CheckName(from) && CheckName(to) &&
           AdminCommand(kCopyDb, std::string(from) + ':' + std::string(to));
}

bool WireEngine::MoveDatabase(std::string_view from, std::string_view to) {
    return CheckName(from) && CheckName(to) &&
           AdminCommand(kMoveDb, std::string(from) + ':' + std::string(to));
}

bool WireEngine::ReloadAcls() { return AdminCommand(kReloadAcl, ""); }

// With the socket closed on success, the destructor sends no QUIT. If the server refuses, the
// connection stays as AdminCommand left it.
bool WireEngine::Shutdown() {
    bool done = AdminCommand(kShutdown, "");
    // The server exits after its answer: nothing more can be asked of it.
    if (done) socket_.Close();
    return done;
}

}  // namespace msql
