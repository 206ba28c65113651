// handles.h - owners of SQLite's handles: a connection is closed and
// a prepared statement finalized when its owner goes, on every way out (an
// unfinalized statement would keep its whole connection from closing).
#ifndef MSQLCLIENT_SQLITE_HANDLES_H
#define MSQLCLIENT_SQLITE_HANDLES_H

#include <sqlite3.h>

#include <memory>
#include <string>

namespace msql {

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;

struct SqliteFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Opens the file at `path` with `flags`, `code` telling how that went. A
// failed open may still give a handle: it holds the reason.
inline SqliteDatabase OpenSqlite(const std::string &path, int flags, int &code) {
    sqlite3 *raw = nullptr;
    code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    return SqliteDatabase(raw);
}

}  // namespace msql

#endif
