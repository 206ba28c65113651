// connection_setup.h - what every connection to a database file of the
// embedded engine is opened and configured with.
#ifndef MSQLCLIENT_SQLITE_CONNECTION_SETUP_H
#define MSQLCLIENT_SQLITE_CONNECTION_SETUP_H

#include <sqlite3.h>

#include <string>
#include <vector>

namespace msql {

// How long a statement waits for another process's lock before it fails.
inline constexpr int kBusyTimeoutMs = 5000;

// Open flags for a database file: never created here, never reached through
// a symbolic link (which could lead anywhere), and without SQLITE_OPEN_URI.
// Debian's SQLite reads URIs even so; the paths handed to it are absolute
// (RealDataDirectory), so none can begin with "file:".
inline constexpr int kOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;

// What the authorizer reports to the engine, and is told by it.
struct AuthorizerState {
    std::string refusal;                // why it refused the statement being prepared
    bool userText = false;              // that statement is a user's text as written
    std::string dropping;               // the table its DROP TABLE drops
    std::vector<std::string> deleting;  // the tables it deletes from itself
    bool notesWrites = false;           // whether to note in `writing`
    std::vector<std::string> writing;   // the tables it inserts into or updates
};

// Gives `db` the engine's settings (bounded waiting, WAL journaling with
// synchronous=NORMAL) and guards (defensive mode, no attached file, the
// authorizer, which leaves the reason of a refusal in `state`, which must
// outlive `db`). `busy` (with `waiter`) waits for other processes' locks,
// else kBusyTimeoutMs does. False with the reason in `error` when a
// setting fails.
bool Configure(sqlite3 *db, AuthorizerState *state, std::string &error,
               int (*busy)(void *, int) = nullptr, void *waiter = nullptr);

// Makes the new, empty file at `path` a database in the journal mode the
// engine uses. False, with the reason, on failure.
bool InitializeDatabaseFile(const std::string &path, std::string &error);

// "SQLite 3.x.y", the version of the linked library.
std::string SqliteVersion();

}  // namespace msql

#endif
