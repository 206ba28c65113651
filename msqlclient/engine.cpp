// engine.cpp - choosing the engine for a new connection.
#include "msqlclient/engine.h"

#include <utility>

#include "msqlclient/pg_engine.h"
#include "msqlclient/sqlite_engine.h"
#include "msqlclient/wire_engine.h"

namespace msql {

bool Engine::Fail(std::string message) {
    error_ = std::move(message);
    sqlState_.clear();
    return false;
}

bool Engine::Unsupported(ResultPtr &result) {
    result.reset();
    return Fail(Identity().name + " has no such catalogue function");
}

std::unique_ptr<Engine> OpenEngine(const ConnectParams &params, std::string &error,
                                   std::string &state) {
    // The embedded engine has no accounts: user and password are not used.
    if (params.host.empty()) return std::make_unique<SqliteEngine>();
    // The server engines are chosen here by the form of the host.
    if (IsPostgresHost(params.host)) return PgEngine::Open(params, error, state);
    return WireEngine::Open(params, error);
}

}  // namespace msql
