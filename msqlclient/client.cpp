// client.cpp - the C functions of msql.h: the table of connection handles,
// each with its pending result and last error (and, for the calls without a
// handle, each thread's), and the guard that keeps C++ exceptions from
// crossing into C callers.
//
// The lock guards the handle table only. A call takes a shared reference to
// its connection under the lock and works on it after releasing the lock,
// so a statement that waits on a server or on a file lock holds up no other
// connection; a connection closed meanwhile lives on until that call ends.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/client_access.h"
#include "msqlclient/engine.h"
#include "msqlclient/engine_factory.h"
#include "msqlclient/interrupt.h"
#include "msqlclient/msql.h"
#include "msqlclient/placemarkers.h"
#include "msqlclient/result_set.h"
#include "msqlclient/sql_states.h"

namespace {

// Longest server-info text, terminator included, as mSQL callers expect.
constexpr std::size_t kServerInfoSize = 52;

// One open connection: its engine (which holds the texts msqlGetEngineInfo
// hands out), what its last call left (the result not stored yet, the
// failure), and the lock that keeps two threads from using it at once.
struct Connection {
    explicit Connection(std::unique_ptr<msql::Engine> opened) : engine(std::move(opened)) {}
    std::recursive_mutex use;  // a result's feed may end inside a call
    std::unique_ptr<msql::Engine> engine;
    msql::ResultPtr pending;  // of the last query, not stored yet
    std::string lastError;
    std::string lastState;
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct HandleTable {
    std::mutex mutex;
    std::vector<ConnectionPtr> connections;  // handle = index + 1
};

HandleTable &Handles() {
    static HandleTable table;
    return table;
}

// Made when the library is loaded, so that the table is destroyed only after
// every exit handler registered later has run: the REXX package closes its
// connections from one when a plain regina exits.
[[maybe_unused]] HandleTable &handlesAtLoad = Handles();

// What the calls without a handle answer from, per thread: the last failure
// of any call, the connection last queried and the last one made.
struct ThreadState {
    std::weak_ptr<Connection> queried;  // whose pending result msqlStoreResult takes
    std::string lastError;
    std::string lastState;
    msql::EngineIdentity lastConnected;  // of the last connection made
    char serverInfoText[kServerInfoSize] = {};
};

ThreadState &Local() {
    thread_local ThreadState state{{}, {}, {}, msql::DefaultIdentity(), {}};
    return state;
}

// A message may quote what a server sent: its control characters (a
// terminal's escape sequences) are replaced, tab and newline kept.
void SetError(std::string message, std::string state = {}) {
    for (char &c : message)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7f) c = '?';
    Local().lastError = std::move(message);
    Local().lastState = std::move(state);
}

void ClearError() {
    Local().lastError.clear();
    Local().lastState.clear();
}

// Takes the engine's error as the thread's last error.
// A failure without a code of its own, in mSQL's words, gets the code its
// cause has (sql_states.h).
void SetEngineError(const msql::Engine &engine) {
    const std::string &state = engine.LastSqlState();
    SetError(engine.LastError(),
             state.empty() ? msql::SqlStateOfMessage(engine.LastError()) : state);
}

// Runs `body`, turning an escaping exception into the last error and
// `failure`. "out of memory" for std::bad_alloc, as for a failed MemAlloc.
template <class Body, class Result>
Result Guard(Body body, Result failure) {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        SetError("out of memory");
    } catch (const std::exception &problem) {
        SetError(problem.what());
    } catch (...) {
        SetError("unexpected failure");
    }
    return failure;
}

ConnectionPtr Lookup(int sock) {
    HandleTable &table = Handles();
    std::lock_guard lock(table.mutex);
    if (sock < 1 || static_cast<std::size_t>(sock) > table.connections.size()) return nullptr;
    return table.connections[static_cast<std::size_t>(sock) - 1];
}

// Runs `work(connection)` on connection `sock` with the last error cleared
// first, holding that connection (and only it) for the call; the error the
// call leaves is the connection's as well as the thread's. A bad handle
// fails with the error set.
template <class Work, class Result>
Result WithHandle(int sock, Result failure, Work work) {
    return Guard(
        [&]() -> Result {
            ClearError();
            ConnectionPtr connection = Lookup(sock);
            if (!connection) {
                SetError("Bad connection handle " + std::to_string(sock));
                return failure;
            }
            std::lock_guard use(connection->use);
            connection->lastError.clear();
            connection->lastState.clear();
            Result outcome = Guard(
                [&]() -> Result {
                    msql::RunningCall running(*connection->engine);  // msqlInterrupt stops it
                    return work(*connection);
                },
                failure);
            connection->lastError = Local().lastError;
            connection->lastState = Local().lastState;
            return outcome;
        },
        failure);
}

// WithHandle for work on the connection's engine alone.
template <class Work, class Result>
Result WithConnection(int sock, Result failure, Work work) {
    return WithHandle(sock, failure,
                      [&](Connection &connection) { return work(*connection.engine); });
}

int Register(std::unique_ptr<msql::Engine> engine) {
    auto connection = std::make_shared<Connection>(std::move(engine));
    HandleTable &table = Handles();
    std::lock_guard lock(table.mutex);
    // Reuse the lowest free handle, as file descriptors are reused.
    for (std::size_t i = 0; i < table.connections.size(); ++i) {
        if (!table.connections[i]) {
            table.connections[i] = std::move(connection);
            return static_cast<int>(i + 1);
        }
    }
    if (table.connections.size() >= static_cast<std::size_t>(INT_MAX)) {
        SetError("Too many connections");
        return -1;
    }
    table.connections.push_back(std::move(connection));
    return static_cast<int>(table.connections.size());
}

int ClampCount(long long count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

// The `count` values of a C caller, each with its length; a null one NULL.
std::vector<msql::BindValue> BindValues(const char *const *values, const size_t *lengths,
                                        std::size_t count) {
    std::vector<msql::BindValue> binds(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i])
            binds[i].text = std::string_view(values[i], lengths[i]);
        else
            binds[i].isNull = true;
    }
    return binds;
}

// Runs a catalogue call that yields a result set.
template <class Work>
m_result *ListWith(int sock, Work work) {
    return WithConnection(sock, static_cast<m_result *>(nullptr), [&](msql::Engine &engine) {
        msql::ResultPtr result;
        if (!work(engine, result)) {
            SetEngineError(engine);
            return static_cast<m_result *>(nullptr);
        }
        return result.release();
    });
}

// A streamed result's feed, reading on its connection: it holds the
// connection's lock for each batch, as a call does, and lets an interrupt
// stop the read. A connection closed in the meantime ends it.
class ConnectionFeed final : public msql::RowFeed {
public:
    ConnectionFeed(const ConnectionPtr &connection, std::unique_ptr<msql::RowFeed> rows)
        : connection_(connection), rows_(std::move(rows)) {}

    ~ConnectionFeed() override {
        // Ended under the connection's lock; a connection gone first ended
        // its engine's feeds with it.
        if (ConnectionPtr connection = connection_.lock()) {
            std::lock_guard use(connection->use);
            msql::RunningCall running(*connection->engine);  // ending may read on
            rows_.reset();
        }
    }

    std::vector<msql::FieldSpec> Fields() const override { return rows_->Fields(); }

    Status Fill(msql::ResultBuilder &builder) override {
        ConnectionPtr connection = connection_.lock();
        if (!connection) return Failed("The connection of this result was closed");
        std::lock_guard use(connection->use);
        msql::RunningCall running(*connection->engine);
        Status status = rows_->Fill(builder);
        if (status == kFailed) return Failed(rows_->Error(), rows_->SqlState());
        return status;
    }

private:
    std::weak_ptr<Connection> connection_;
    std::unique_ptr<msql::RowFeed> rows_;
};

const char *CutToServerInfo(const std::string &text) {
    char *buffer = Local().serverInfoText;
    std::size_t length = std::min(text.size(), kServerInfoSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

namespace msql {

long long WithEngine(int sock, const std::function<long long(Engine &)> &work) {
    return WithConnection(sock, -1LL, [&](Engine &engine) {
        long long outcome = work(engine);
        if (outcome < 0) SetEngineError(engine);
        return outcome;
    });
}

}  // namespace msql

extern "C" {

int msqlConnect(const char *host) { return msqlAuthConnect(host, nullptr, nullptr); }

int msqlUserConnect(const char *host, const char *user) {
    return msqlAuthConnect(host, user, nullptr);
}

int msqlAuthConnect(const char *host, const char *user, const char *password) {
    return Guard(
        [&]() -> int {
            ClearError();
            msql::ConnectParams params{host ? host : "", user ? user : "",
                                       password ? password : ""};
            std::string error, state;
            std::unique_ptr<msql::Engine> engine = msql::OpenEngine(params, error, state);
            // The password goes no further than the engine.
            std::fill(params.password.begin(), params.password.end(), '\0');
            if (!engine) {
                if (state.empty()) state = msql::kConnectFailedState;
                SetError(error, state);
                return -1;
            }
            Local().lastConnected = engine->Identity();
            return Register(std::move(engine));
        },
        -1);
}

int msqlSelectDB(int sock, const char *dbName) {
    return WithConnection(sock, -1, [&](msql::Engine &engine) {
        if (!dbName) {
            SetError("No database name given");
            return -1;
        }
        if (!engine.SelectDatabase(dbName)) {
            SetEngineError(engine);
            return -1;
        }
        return 0;
    });
}

int msqlQuery(int sock, const char *query) {
    if (!query) {
        Local().queried.reset();
        SetError("Query is empty");
        return -1;
    }
    return msqlQueryParams(sock, query, std::strlen(query), 0, nullptr, nullptr);
}

namespace {

// msqlQueryParams, and with `streamed` msqlQueryStream.
int RunQuery(int sock, const char *query, size_t length, int count, const char *const *values,
             const size_t *lengths, bool streamed) {
    ConnectionPtr shared = Lookup(sock);
    Local().queried = shared;
    return WithHandle(sock, -1, [&](Connection &connection) {
        connection.pending.reset();
        msql::Engine &engine = *connection.engine;
        std::string_view text(query ? query : "", query ? length : 0);
        // A C caller's text ends at its first NUL: running only the part
        // before it would report success for a statement never sent.
        if (text.find('\0') != std::string_view::npos) {
            SetError("The statement text holds a NUL byte");
            return -1;
        }
        if (count < 0 || (count > 0 && (!values || !lengths))) {
            SetError("Bad list of bind values");
            return -1;
        }
        std::vector<msql::BindValue> binds =
            BindValues(values, lengths, static_cast<std::size_t>(count));
        msql::ResultPtr result;
        std::unique_ptr<msql::RowFeed> feed;
        long long rows = streamed ? engine.Stream(text, binds, result, feed)
                                  : engine.Execute(text, binds, result);
        if (rows < 0) {
            SetEngineError(engine);
            return -1;
        }
        if (feed) {
            std::unique_ptr<msql::RowFeed> reading =
                std::make_unique<ConnectionFeed>(shared, std::move(feed));
            msql::RowFeed::Status status;
            result.reset(msql::StartStream(reading, status));
            if (!result) {
                SetError(reading->Error(), reading->SqlState());
                return -1;
            }
        }
        connection.pending = std::move(result);
        return ClampCount(rows);
    });
}

}  // namespace

int msqlQueryParams(int sock, const char *query, size_t length, int count,
                    const char *const *values, const size_t *lengths) {
    return RunQuery(sock, query, length, count, values, lengths, false);
}

int msqlQueryStream(int sock, const char *query, size_t length, int count,
                    const char *const *values, const size_t *lengths) {
    return RunQuery(sock, query, length, count, values, lengths, true);
}

int msqlInsertRows(int sock, const char *table, int fieldCount, const char *const *fields,
                   int rowCount, const char *const *values, const size_t *lengths, int *failedRow) {
    if (failedRow) *failedRow = 0;
    return WithHandle(sock, -1, [&](Connection &connection) {
        connection.pending.reset();
        msql::Engine &engine = *connection.engine;
        if (!table || fieldCount <= 0 || rowCount < 0 || (rowCount > 0 && (!values || !lengths))) {
            SetError("Bad list of rows to insert");
            return -1;
        }
        std::vector<std::string> columns;
        if (fields) columns.assign(fields, fields + fieldCount);
        const std::size_t width = static_cast<std::size_t>(fieldCount);
        std::vector<msql::BindValue> binds =
            BindValues(values, lengths, width * static_cast<std::size_t>(rowCount));
        long long refused = 0;
        long long rows = engine.InsertRows(table, columns, width, binds, refused);
        if (rows < 0) {
            if (failedRow) *failedRow = static_cast<int>(refused);
            SetEngineError(engine);
            return -1;
        }
        return ClampCount(rows);
    });
}

m_result *msqlStoreResult(void) {
    ConnectionPtr connection = Local().queried.lock();
    if (!connection) return nullptr;
    std::lock_guard use(connection->use);
    return connection->pending.release();
}

m_result *msqlConnStoreResult(int sock) {
    ConnectionPtr connection = Lookup(sock);
    if (!connection) return nullptr;
    std::lock_guard use(connection->use);
    return connection->pending.release();
}

int msqlCountPlacemarkers(int sock, const char *query, size_t length, const char **named,
                          size_t *namedLength) {
    return Guard(
        [&]() -> int {
            ConnectionPtr connection = Lookup(sock);
            if (!connection) {
                SetError("Bad connection handle " + std::to_string(sock));
                return -1;
            }
            // The quoting of the language the engine reads.
            msql::Placemarkers marks = msql::FindPlacemarkers(
                std::string_view(query ? query : "", query ? length : 0),
                connection->engine->Identity().postgresQuoting ? msql::Quoting::kPostgres
                                                               : msql::Quoting::kMsql);
            if (named) *named = marks.firstNamed.empty() ? nullptr : marks.firstNamed.data();
            if (namedLength) *namedLength = marks.firstNamed.size();
            return ClampCount(static_cast<long long>(marks.offsets.size()));
        },
        -1);
}

void msqlInterrupt(void) { msql::InterruptRunning(); }

void msqlInterruptNext(void) { msql::InterruptRunning(true); }

void msqlInterruptForget(void) { msql::ForgetKeptInterrupt(); }

int msqlCommit(int sock) {
    return static_cast<int>(msql::WithEngine(
        sock, [](msql::Engine &engine) { return engine.EndTransaction(true) ? 0LL : -1LL; }));
}

int msqlRollback(int sock) {
    return static_cast<int>(msql::WithEngine(
        sock, [](msql::Engine &engine) { return engine.EndTransaction(false) ? 0LL : -1LL; }));
}

int msqlReadOnly(int sock) {
    return static_cast<int>(
        msql::WithEngine(sock, [](msql::Engine &engine) { return engine.ReadOnly(); }));
}

m_row msqlFetchRow(m_result *result) {
    m_row row = msql::FetchRow(result);
    if (!row)
        if (const msql::StreamState *failure = msql::StreamFailure(result))
            SetError(failure->error, failure->state);
    return row;
}

int msqlFetchFailed(const m_result *result) { return msql::StreamFailure(result) ? 1 : 0; }

const size_t *msqlFetchLengths(m_result *result) { return msql::FetchLengths(result); }

void msqlDataSeek(m_result *result, int pos) { msql::SeekRow(result, pos); }

m_field *msqlFetchField(m_result *result) { return msql::FetchField(result); }

void msqlFieldSeek(m_result *result, int pos) { msql::SeekField(result, pos); }

void msqlFreeResult(m_result *result) { msql::FreeResult(result); }

int msqlNumRows(const m_result *result) {
    std::size_t rows = msql::RowsRead(result);
    return rows > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(rows);
}

int msqlNumFields(const m_result *result) { return result ? result->fieldCount : 0; }

m_result *msqlListDBs(int sock) {
    return ListWith(sock, [](msql::Engine &e, msql::ResultPtr &r) { return e.ListDatabases(r); });
}

m_result *msqlListTables(int sock) {
    return ListWith(sock, [](msql::Engine &e, msql::ResultPtr &r) { return e.ListTables(r); });
}

m_result *msqlListFields(int sock, const char *table) {
    return ListWith(sock, [&](msql::Engine &e, msql::ResultPtr &r) {
        return e.ListFields(table ? table : "", r);
    });
}

m_result *msqlListDefinedFields(int sock, const char *table) {
    return ListWith(sock, [&](msql::Engine &e, msql::ResultPtr &r) {
        return e.ListDefinedFields(table ? table : "", r);
    });
}

m_result *msqlListIndex(int sock, const char *table, const char *index) {
    return ListWith(sock, [&](msql::Engine &e, msql::ResultPtr &r) {
        return e.ListIndex(table ? table : "", index ? index : "", r);
    });
}

m_seq *msqlGetSequenceInfo(int sock, const char *table) {
    return WithConnection(sock, static_cast<m_seq *>(nullptr), [&](msql::Engine &engine) {
        int step = 0, value = 0;
        if (!engine.SequenceInfo(table ? table : "", step, value)) {
            SetEngineError(engine);
            return static_cast<m_seq *>(nullptr);
        }
        auto *sequence = static_cast<m_seq *>(std::malloc(sizeof(m_seq)));
        if (!sequence) {
            SetError("out of memory");
            return sequence;
        }
        sequence->step = step;
        sequence->value = value;
        return sequence;
    });
}

void msqlClose(int sock) {
    HandleTable &table = Handles();
    ConnectionPtr closing;  // released after the lock, so no engine closes under it
    std::lock_guard lock(table.mutex);
    if (sock >= 1 && static_cast<std::size_t>(sock) <= table.connections.size())
        closing = std::move(table.connections[static_cast<std::size_t>(sock) - 1]);
}

const char *msqlGetErrMsg(char *unused) {
    (void)unused;
    return Local().lastError.c_str();
}

const char *msqlGetErrState(void) { return Local().lastState.c_str(); }

const char *msqlConnErrMsg(int sock) {
    ConnectionPtr connection = Lookup(sock);
    if (!connection) return "Bad connection handle";
    std::lock_guard use(connection->use);
    return connection->lastError.c_str();
}

const char *msqlConnErrState(int sock) {
    ConnectionPtr connection = Lookup(sock);
    if (!connection) return "";
    std::lock_guard use(connection->use);
    return connection->lastState.c_str();
}

int msqlGetEngineInfo(int sock, m_engine_info *info) {
    ConnectionPtr connection = Lookup(sock);
    if (!connection || !info) return -1;
    // The identity is fixed at connect time, so reading it needs no lock.
    const msql::EngineIdentity &identity = connection->engine->Identity();
    info->name = identity.name.c_str();
    info->version = identity.version.c_str();
    info->hostInfo = identity.hostInfo.c_str();
    info->protoInfo = identity.protoInfo;
    info->transactions = identity.transactions ? 1 : 0;
    info->placemarkers = identity.placemarkers ? 1 : 0;
    info->forcedDrop = identity.forcedDrop ? 1 : 0;
    info->types = identity.types.data();
    info->typeCount = static_cast<int>(identity.types.size());
    return 0;
}

const char *msqlGetServerInfo(void) { return CutToServerInfo(Local().lastConnected.version); }

const char *msqlGetHostInfo(void) { return Local().lastConnected.hostInfo.c_str(); }

int msqlGetProtoInfo(void) { return Local().lastConnected.protoInfo; }

}  // extern "C"
