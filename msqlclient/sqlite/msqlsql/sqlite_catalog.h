// sqlite_catalog.h - the catalog of an SQLite database, read from its
// schema as a statement needs it.
#ifndef MSQLCLIENT_MSQLSQL_SQLITE_CATALOG_H
#define MSQLCLIENT_MSQLSQL_SQLITE_CATALOG_H

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "msqlclient/sqlite/msqlsql/catalog.h"

namespace msql::lang {

// The text of column `column` of the row at hand, all its bytes ("" for
// NULL).
std::string ColumnString(sqlite3_stmt *statement, int column);

// The tables read from one connection's database, kept while its schema
// stays the same.
struct CatalogCache {
    long long schemaVersion = -1;
    std::map<std::string, std::unique_ptr<TableInfo>, std::less<>> tables;  // null: none
    int plainTriggers = -1;  // whether the database has triggers of plain SQL; -1: not read
};

class SqliteCatalog final : public Catalog {
public:
    // A catalog using and filling `cache`, which it first empties when the
    // schema has changed since (by this connection or another process).
    // `schemaVersion` is the schema's version when the caller has just read
    // it, so that a statement reads it once; else the catalog reads it.
    SqliteCatalog(sqlite3 *db, CatalogCache &cache, long long schemaVersion = kSchemaVersionUnread);

    const TableInfo *Table(std::string_view name) override;
    bool HasTableInOtherCase(std::string_view name) override;
    bool HasIndex(std::string_view table, std::string_view index) override;
    std::string StoredIndex(std::string_view table, std::string_view index) override;
    bool HasSequence(std::string_view table) override;
    bool HasPlainTriggers() override;

private:
    sqlite3 *db_;
    CatalogCache &cache_;
};

}  // namespace msql::lang

#endif
