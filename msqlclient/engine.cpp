// engine.cpp - choosing the engine for a new connection.
#include "msqlclient/engine.h"

#include "msqlclient/sqlite_engine.h"

namespace msql {

std::unique_ptr<Engine> OpenEngine(const char *host, const char *user, std::string &error) {
    (void)user;  // the embedded engine has no accounts
    if (!host || !*host) return std::make_unique<SqliteEngine>();
    // Only the embedded engine exists so far; a server engine goes here.
    error = std::string("Can't connect to mSQL server on ") + host;
    return nullptr;
}

}  // namespace msql
