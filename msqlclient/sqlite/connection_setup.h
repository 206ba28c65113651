// connection_setup.h - what every connection to a database file of the
// embedded engine is opened and configured with.
#ifndef MSQLCLIENT_SQLITE_CONNECTION_SETUP_H
#define MSQLCLIENT_SQLITE_CONNECTION_SETUP_H

#include <sqlite3.h>

#include <string>

namespace msql {

// How long a statement waits for another process's lock before it fails.
inline constexpr int kBusyTimeoutMs = 5000;

// Open flags for a database file: never created here, never reached through
// a symbolic link (which could lead anywhere), and without SQLITE_OPEN_URI.
// Debian's SQLite reads URIs even so; the paths handed to it are absolute
// (RealDataDirectory), so none can begin with "file:".
inline constexpr int kOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;

// Gives `db` the engine's settings (bounded waiting, WAL journaling with
// synchronous=NORMAL) and guards (defensive mode, no attached file, the
// authorizer, which leaves the reason of a refusal in `*refusal`, which must
// outlive `db`). False with the reason in `error` when a setting fails.
bool Configure(sqlite3 *db, std::string *refusal, std::string &error);

// Makes the new, empty file at `path` a database in the journal mode the
// engine uses. False, with the reason, on failure.
bool InitializeDatabaseFile(const std::string &path, std::string &error);

// "SQLite 3.x.y", the version of the linked library.
std::string SqliteVersion();

}  // namespace msql

#endif
