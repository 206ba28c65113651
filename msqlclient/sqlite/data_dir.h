// data_dir.h - where the embedded engine keeps its databases, and which
// database names are acceptable. Shared by the library and msqladmin so that
// both resolve the same directory and refuse the same names.
#ifndef MSQLCLIENT_SQLITE_DATA_DIR_H
#define MSQLCLIENT_SQLITE_DATA_DIR_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace msql {

// Longest acceptable database name.
inline constexpr std::size_t kMaxDatabaseNameLength = 255;

// Longest name whose files fit the usual 255-byte file-name limit: the
// database lives in NAME.db, and SQLite puts "-journal" (while the file is
// made), "-wal" and "-shm" beside it, so eleven bytes of the limit are
// taken. Longer (but valid) names can be asked for, yet no database can be
// created under them.
inline constexpr std::size_t kMaxStoredNameLength = 255 - 11;

// The data directory: $MSQL_DATA_DIR, else $XDG_DATA_HOME/msql, else
// ~/.local/share/msql. Empty variables count as unset. Returns false, with
// the reason in `error`, when not even a home directory is known.
// A MSQL_DATA_DIR that is a URI ("file:...") is refused.
bool ResolveDataDirectory(std::string &directory, std::string &error);

// Makes the data directory `directory` (as ResolveDataDirectory gave it)
// when it is missing, readable by its owner only. The default one, under
// XDG_DATA_HOME or ~/.local/share, is made with whatever of its parents is
// missing too (each 0700, as XDG asks): ~/.local/share need not exist yet
// on a new account. One named by MSQL_DATA_DIR is made only as its last
// component: a missing parent there is far more likely a mistyped name,
// and a tree made from it would hide the databases. False, with the
// reason in `error`, when it cannot be made.
bool MakeDataDirectory(const std::string &directory, std::string &error);

// The data directory, which must exist, as an absolute path without
// symbolic links: the one form in which files are opened in it (so no path
// handed to SQLite can read as a URI, and a database file that is itself a
// link is caught by SQLite's refusal to follow links). 0 on success, else
// the errno value of the failure (ENOENT when it does not exist), with the
// reason in `error`.
int RealDataDirectory(std::string &directory, std::string &error);

// Null when `name` is a valid database name (1 to 255 letters, digits, '_'
// or '-'), otherwise the text telling why it is refused. Since '.' and '/'
// are refused, a valid name can never reach outside the data directory.
std::optional<std::string> CheckDatabaseName(std::string_view name);

// The file holding database `name` (already checked) in `directory`.
std::string DatabaseFile(const std::string &directory, std::string_view name);

// The file-name ending of database files.
inline constexpr std::string_view kDatabaseSuffix = ".db";

// The ending of the lock file beside a database file (DatabaseFile + this).
inline constexpr std::string_view kLockSuffix = "-lock";

// A lock on a database's lock file: shared while a connection has the
// database open, exclusive while msqladmin drops it, so that a database in
// use is never dropped by mistake. Released when the object goes.
class DatabaseLock {
public:
    DatabaseLock() = default;
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;
    ~DatabaseLock() { Release(); }

    // Locks the lock file of `databaseFile`, making it when needed. A
    // shared lock waits up to `waitMs` for a drop to end; an exclusive one
    // does not wait. False with a message naming `name` when the lock is
    // not had.
    bool Take(const std::string &databaseFile, std::string_view name, bool exclusive, int waitMs,
              std::string &error);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace msql

#endif
