// engine_factory.cpp - choosing the engine for a new connection.
#include "msqlclient/engine_factory.h"

#include "msqlclient/msql/wire_engine.h"
#include "msqlclient/postgres/pg_engine.h"
#include "msqlclient/sqlite/sqlite_engine.h"

namespace msql {

std::unique_ptr<Engine> OpenEngine(const ConnectParams &params, std::string &error,
                                   std::string &state) {
    // The embedded engine has no accounts: user and password are not used.
    if (params.host.empty()) return std::make_unique<SqliteEngine>();
    // The server engines are chosen here by the form of the host.
    if (IsPostgresHost(params.host)) return PgEngine::Open(params, error, state);
    return WireEngine::Open(params, error);
}

EngineIdentity DefaultIdentity() { return SqliteEngine().Identity(); }

}  // namespace msql
