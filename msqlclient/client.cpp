// client.cpp - the C functions of msql.h: the table of connection handles,
// the process-wide pending result and last error, and the guard that keeps
// C++ exceptions from crossing into C callers.
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "msqlclient/engine.h"
#include "msqlclient/msql.h"
#include "msqlclient/result_set.h"
#include "msqlclient/sqlite_engine.h"

namespace {

// Longest server-info text, terminator included, as mSQL callers expect.
constexpr std::size_t kServerInfoSize = 52;

struct ClientState {
    // Guards everything here. Result sets are not shared, so fetching from
    // one needs no lock.
    std::mutex mutex;
    std::vector<std::unique_ptr<msql::Engine>> connections;  // handle = index + 1
    msql::ResultPtr pending;                                 // of the last query, not stored yet
    std::string lastError;
    std::string serverInfo = msql::SqliteEngine::VersionText();  // of the last connection made
    char serverInfoText[kServerInfoSize] = {};
};

ClientState &State() {
    static ClientState state;
    return state;
}

void SetError(const char *message) {
    std::lock_guard lock(State().mutex);
    State().lastError = message;  // short texts fit the string's own buffer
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

msql::Engine *Connection(ClientState &state, int sock) {
    if (sock < 1 || static_cast<std::size_t>(sock) > state.connections.size()) return nullptr;
    return state.connections[static_cast<std::size_t>(sock) - 1].get();
}

std::string BadHandle(int sock) { return "Bad connection handle " + std::to_string(sock); }

}  // namespace

extern "C" {

int msqlConnect(const char *host) { return msqlUserConnect(host, nullptr); }

int msqlUserConnect(const char *host, const char *user) {
    return Guard(
        [&]() -> int {
            ClientState &state = State();
            std::lock_guard lock(state.mutex);
            state.lastError.clear();
            std::string error;
            std::unique_ptr<msql::Engine> engine = msql::OpenEngine(host, user, error);
            if (!engine) {
                state.lastError = error;
                return -1;
            }
            state.serverInfo = engine->ServerInfo();
            // Reuse the lowest free handle, as file descriptors are reused.
            for (std::size_t i = 0; i < state.connections.size(); ++i) {
                if (!state.connections[i]) {
                    state.connections[i] = std::move(engine);
                    return static_cast<int>(i + 1);
                }
            }
            if (state.connections.size() >= static_cast<std::size_t>(INT_MAX)) {
                state.lastError = "Too many connections";
                return -1;
            }
            state.connections.push_back(std::move(engine));
            return static_cast<int>(state.connections.size());
        },
        -1);
}

int msqlSelectDB(int sock, const char *dbName) {
    return Guard(
        [&]() -> int {
            ClientState &state = State();
            std::lock_guard lock(state.mutex);
            state.lastError.clear();
            msql::Engine *engine = Connection(state, sock);
            if (!engine) {
                state.lastError = BadHandle(sock);
                return -1;
            }
            if (!dbName) {
                state.lastError = "No database name given";
                return -1;
            }
            if (!engine->SelectDatabase(dbName)) {
                state.lastError = engine->LastError();
                return -1;
            }
            return 0;
        },
        -1);
}

int msqlQuery(int sock, const char *query) {
    return Guard(
        [&]() -> int {
            ClientState &state = State();
            std::lock_guard lock(state.mutex);
            state.pending.reset();
            state.lastError.clear();
            msql::Engine *engine = Connection(state, sock);
            if (!engine) {
                state.lastError = BadHandle(sock);
                return -1;
            }
            msql::ResultPtr result;
            long long count = engine->Execute(query, result);
            if (count < 0) {
                state.lastError = engine->LastError();
                return -1;
            }
            state.pending = std::move(result);
            return count > INT_MAX ? INT_MAX : static_cast<int>(count);
        },
        -1);
}

m_result *msqlStoreResult(void) {
    ClientState &state = State();
    std::lock_guard lock(state.mutex);
    return state.pending.release();
}

m_row msqlFetchRow(m_result *result) { return msql::FetchRow(result); }

m_field *msqlFetchField(m_result *result) { return msql::FetchField(result); }

void msqlFieldSeek(m_result *result, int pos) { msql::SeekField(result, pos); }

void msqlFreeResult(m_result *result) { msql::FreeResult(result); }

int msqlNumRows(const m_result *result) {
    if (!result) return 0;
    return result->rowCount > static_cast<std::size_t>(INT_MAX)
               ? INT_MAX
               : static_cast<int>(result->rowCount);
}

int msqlNumFields(const m_result *result) { return result ? result->fieldCount : 0; }

void msqlClose(int sock) {
    ClientState &state = State();
    std::lock_guard lock(state.mutex);
    if (Connection(state, sock)) state.connections[static_cast<std::size_t>(sock) - 1].reset();
}

const char *msqlGetErrMsg(char *unused) {
    (void)unused;
    ClientState &state = State();
    std::lock_guard lock(state.mutex);
    return state.lastError.c_str();
}

const char *msqlGetServerInfo(void) {
    ClientState &state = State();
    std::lock_guard lock(state.mutex);
    std::size_t length = state.serverInfo.size();
    if (length >= kServerInfoSize) length = kServerInfoSize - 1;
    std::memcpy(state.serverInfoText, state.serverInfo.data(), length);
    state.serverInfoText[length] = '\0';
    return state.serverInfoText;
}

}  // extern "C"
