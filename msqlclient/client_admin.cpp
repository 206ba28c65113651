// client_admin.cpp - the administration calls of admin.h, handed to the
// engine behind the connection.
#include "msqlclient/admin.h"
#include "msqlclient/client_access.h"

#ifndef MSQLCLIENT_VERSION
// Each administration call hands one engine method to WithEngine, which finds the connection,
// clears the last error, holds the connection for the call and keeps the engine's error when the
// outcome is negative. Outcome turns the engine's bool into the 0 or -1 that WithEngine judges by.
// The version text stands apart from this: it is the macro's value, with this fallback when the
// build defines none.
#define MSQLCLIENT_VERSION "unknown"
#endif

namespace {

// A missing name is an empty one, which every engine refuses.
std::string_view Name(const char *name) { return name ? name : ""; }

// 0 when `done`, else -1 (the engine's error then is the last error).
long long Outcome(bool done) { return done ? 0 : -1; }

}  // namespace

extern "C" {

int msqlCreateDB(int sock, const char *name) {
    // Narrowing to int loses nothing, since the outcome is 0 or -1, and -1 also for a bad handle
    // or an exception.
    return static_cast<int>(msql::WithEngine(
        sock, [&](msql::Engine &engine) { return Outcome(engine.CreateDatabase(Name(name))); }));
}

int msqlDropDB(int sock, const char *name) {
    return static_cast<int>(msql::WithEngine(
        sock, [&](msql::Engine &engine) { return Outcome(engine.DropDatabase(Name(name))); }));
}

int msqlForceDropDB(int sock, const char *name) {
    return static_cast<int>(msql::WithEngine(
        sock, [&](msql::Engine &engine) { return Outcome(engine.ForceDropDatabase(Name(name))); }));
}

int msqlCopyDB(int sock, const char *from, const char *to) {
    return static_cast<int>(msql::WithEngine(sock, [&](msql::Engine &engine) {
        return Outcome(engine.CopyToNewDatabase(Name(from), Name(to)));
    }));
}

int msqlMoveDB(int sock, const char *from, const char *to) {
    return static_cast<int>(msql::WithEngine(sock, [&](msql::Engine &engine) {
        return Outcome(engine.MoveDatabase(Name(from), Name(to)));
    }));
}

int msqlReloadAcls(int sock) {
    return static_cast<int>(
        msql::WithEngine(sock, [](msql::Engine &engine) { return Outcome(engine.ReloadAcls()); }));
}

int msqlShutdown(int sock) {
    return static_cast<int>(
        msql::WithEngine(sock, [](msql::Engine &engine) { return Outcome(engine.Shutdown()); }));
}

}  // extern "C"

namespace msql {

long long ImportRows(int sock, std::string_view table, std::span<const std::string> columns,
                     RowSource &rows, long long &failedRow) {
    // Set before WithEngine runs: with a bad handle the engine is never reached, and the caller
    // would otherwise read a stale row number.
    failedRow = 0;
    return WithEngine(
        sock, [&](Engine &engine) { return engine.ImportRows(table, columns, rows, failedRow); });
}

std::string ClientVersion() { return MSQLCLIENT_VERSION; }

}  // namespace msql
