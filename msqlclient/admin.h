// admin.h - administration of databases: creating, dropping, copying,
// moving and listing them.
//
// Two levels. The msql:: functions work on the embedded engine's data
// directory directly; the engine uses them and tests set up databases with
// them. The C functions below take a connection handle from msqlConnect and
// leave the work to the engine behind it, so that msqladmin manages the
// databases of a server just as those of the embedded engine. The library's
// own connections never create or remove a database.
#ifndef MSQLCLIENT_ADMIN_H
#define MSQLCLIENT_ADMIN_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/engine.h"

// mSQL's administration calls, on a connection from msqlConnect (no database
// needs to be selected): 0 when done, -1 with the reason in msqlGetErrMsg().
extern "C" {
int msqlCreateDB(int sock, const char *name);
int msqlDropDB(int sock, const char *name);
int msqlCopyDB(int sock, const char *from, const char *to);
int msqlMoveDB(int sock, const char *from, const char *to);
// A server's own: its access control lists read again, the server stopped
// (the connection is gone afterwards). The embedded engine has neither.
int msqlReloadAcls(int sock);
int msqlShutdown(int sock);
}

namespace msql {

// Inserts the rows of `rows` into `columns` (plain names) of `table` of the
// database selected on `sock`: all of them or none. The number of rows, or
// -1 with the reason in msqlGetErrMsg() and in `failedRow` the number of
// the row (from 1) that failed, 0 when none did.
long long ImportRows(int sock, std::string_view table, std::span<const std::string> columns,
                     RowSource &rows, long long &failedRow);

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

// The client library's version ("2.4") and the embedded engine's ("SQLite 3.40.1").
std::string ClientVersion();
std::string EngineVersion();

}  // namespace msql

#endif
