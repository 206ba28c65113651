// store.h - the embedded engine's databases as files of the data
// directory: made, checked, removed, copied, moved and listed. The engine's
// administration and tests use these; they use no engine.
#ifndef MSQLCLIENT_SQLITE_STORE_H
#define MSQLCLIENT_SQLITE_STORE_H

#include <string>
#include <string_view>
#include <vector>

namespace msql {

// Each returns false with a message for the user in `error` on failure.

// Creates database `name`, and the data directory when it does not exist
// yet (its last component only: a missing parent is an error, so a mistyped
// MSQL_DATA_DIR does not grow a tree). An existing database is not touched.
bool CreateDatabase(std::string_view name, std::string &error);

// True when `name` is a valid name of an existing database.
bool DatabaseExists(std::string_view name, std::string &error);

// Removes database `name`: its file and SQLite's -wal, -shm and -journal.
bool DropDatabase(std::string_view name, std::string &error);

// Copies database `from` to the new database `to`, holding `from`'s
// exclusive lock meanwhile: refused while any process has `from` open, and
// when `to` exists. `to` appears whole or not at all.
bool CopyDatabase(std::string_view from, std::string_view to, std::string &error);

// Renames database `from` to `to` on the same terms as CopyDatabase.
bool MoveDatabase(std::string_view from, std::string_view to, std::string &error);
// DropDatabase, refusing a database that a connection has open.
bool DropDatabaseNotInUse(std::string_view name, std::string &error);

// The databases in the data directory, sorted (none when it does not exist).
bool ListDatabases(std::vector<std::string> &names, std::string &error);

}  // namespace msql

#endif
