// wire_engine.h - the engine of a connection to an mSQL server: requests
// and replies of the mSQL network protocol (version 24; 23 accepted) over a
// UNIX or TCP socket.
//
// The connection follows the protocol strictly, one request and its whole
// reply at a time. When the server goes away, stalls past the read timeout,
// takes longer than the call timeout, sends more than the result limit,
// sends what no request asked for or a reply that cannot be read, the
// socket is closed: the state of
// the conversation is no longer known, and every later call fails at once
// with "mSQL server has gone away". A reply is stored only once it has been
// read whole, so a broken one leaves nothing half-stored. The protocol has
// no way to cancel a statement, so msqlInterrupt shuts the socket down: the
// call fails with "interrupted" and the connection is gone.
#ifndef MSQLCLIENT_MSQL_WIRE_ENGINE_H
#define MSQLCLIENT_MSQL_WIRE_ENGINE_H

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "msqlclient/engine.h"
#include "msqlclient/msql/reply.h"
#include "msqlclient/msql/socket.h"

namespace msql {

class WireEngine final : public Engine {
public:
    // Connects to the server of `params.host` and logs in as `params.user`
    // (else the effective user). mSQL has no passwords: the password is not
    // sent. Null, with mSQL's text for the failure in `error`.
    static std::unique_ptr<Engine> Open(const ConnectParams &params, std::string &error);

    ~WireEngine() override;

    const EngineIdentity &Identity() const override { return identity_; }
    bool SelectDatabase(std::string_view name) override;
    long long Execute(std::string_view text, std::span<const BindValue> values,
                      ResultPtr &result) override;
    // The reply's rows go to a spool as they arrive (see wire_spool.h), and
    // are decoded from it as they are fetched; the connection is free for
    // the next statement as soon as the reply is read.
    long long Stream(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                     std::unique_ptr<RowFeed> &rows) override;

    bool ListDatabases(ResultPtr &result) override;
    bool ListTables(ResultPtr &result) override;
    bool ListFields(std::string_view table, ResultPtr &result) override;
    bool ListIndex(std::string_view table, std::string_view index, ResultPtr &result) override;
    bool SequenceInfo(std::string_view table, int &step, int &value) override;

    bool CreateDatabase(std::string_view name) override;
    bool DropDatabase(std::string_view name) override;
    bool CopyDatabase(std::string_view from, std::string_view to) override;
    bool MoveDatabase(std::string_view from, std::string_view to) override;
    bool ReloadAcls() override;
    bool Shutdown() override;

private:
    // Aborts the socket's wait, so a blocked read or write ends at once.
    void StopRunning() override;
    WireEngine() = default;

    // Sends `code:args\n` after checking the names that go into it; false
    // with the error set (and, when the send failed, the socket closed).
    bool Request(int code, std::string_view args);
    bool CheckName(std::string_view name);
    // The checks and the request that begin a QUERY; false with the error set.
    bool SendQuery(std::string_view text, std::span<const BindValue> values);
    // Reads a reply with `read` and turns its outcome into the engine's
    // result: true for kDone, else the error recorded (and for kBroken, or
    // an exception from the read, the socket closed).
    template <class Read>
    bool Settle(Read read, std::string &error);
    bool AdminCommand(int code, std::string_view args);
    // Records the failure of a connection that is now closed: `error`, or
    // "interrupted" when msqlInterrupt ended it.
    bool FailClosed(std::string error);

    wire::WireSocket socket_;
    wire::Timeouts timeouts_;
    EngineIdentity identity_;
};

}  // namespace msql

#endif
