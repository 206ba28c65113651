// admin.h - administration of databases: creating, dropping, copying,
// moving and listing them.
//
// The functions take a connection handle from msqlConnect and leave the
// work to the engine behind it, so that msqladmin manages the databases of
// a server just as those of the embedded engine. The library's own
// connections never create or remove a database.
#ifndef MSQLCLIENT_ADMIN_H
#define MSQLCLIENT_ADMIN_H

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "msqlclient/engine.h"

// mSQL's administration calls, on a connection from msqlConnect (no database
// needs to be selected): 0 when done, -1 with the reason in msqlGetErrMsg().
extern "C" {
int msqlCreateDB(int sock, const char *name);
int msqlDropDB(int sock, const char *name);
// Drops database `name` even while connections have it open (they fail from
// then on); an engine that refuses such a drop with msqlDropDB says so in
// m_engine_info.forcedDrop, any other drops as msqlDropDB does.
int msqlForceDropDB(int sock, const char *name);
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

// Null when `name` is a plain name (a letter or '_', then letters, digits
// and '_'), the only names administration puts into statement text; else the
// message refusing it, naming it as a `what` ("table", "column").
std::optional<std::string> CheckPlainName(std::string_view name, std::string_view what);

// The client library's version ("2.4").
std::string ClientVersion();

}  // namespace msql

#endif
