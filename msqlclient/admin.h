// admin.h - administration of the embedded engine's databases: creating,
// dropping and listing them. Used by msqladmin and by tests; the library's
// own connections never create or remove a database.
#ifndef MSQLCLIENT_ADMIN_H
#define MSQLCLIENT_ADMIN_H

#include <string>
#include <string_view>
#include <vector>

namespace msql {

// Each returns false with a message for the user in `error` on failure.

// Creates database `name`, and the data directory when it does not exist
// yet. An existing database is not touched.
bool CreateDatabase(std::string_view name, std::string &error);

// True when `name` is a valid name of an existing database.
bool DatabaseExists(std::string_view name, std::string &error);

// Removes database `name`: its file and SQLite's -wal, -shm and -journal.
bool DropDatabase(std::string_view name, std::string &error);

// DropDatabase, refusing a database that a connection has open.
bool DropDatabaseNotInUse(std::string_view name, std::string &error);

// The databases in the data directory, sorted (none when it does not exist).
bool ListDatabases(std::vector<std::string> &names, std::string &error);

// The client library's version ("2.4") and the embedded engine's ("SQLite 3.40.1").
std::string ClientVersion();
std::string EngineVersion();

}  // namespace msql

#endif
