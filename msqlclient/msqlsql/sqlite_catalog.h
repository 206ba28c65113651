// sqlite_catalog.h - the catalog of an SQLite database, read from its
// schema as a statement needs it.
#ifndef MSQLCLIENT_MSQLSQL_SQLITE_CATALOG_H
#define MSQLCLIENT_MSQLSQL_SQLITE_CATALOG_H

#include <sqlite3.h>

#include <map>
#include <memory>

#include "msqlclient/msqlsql/catalog.h"

namespace msql::lang {

class SqliteCatalog final : public Catalog {
public:
    explicit SqliteCatalog(sqlite3 *db) : db_(db) {}

    const TableInfo *Table(std::string_view name) override;
    bool HasIndex(std::string_view table, std::string_view index) override;
    bool HasSequence(std::string_view table) override;

private:
    sqlite3 *db_;
    std::map<std::string, std::unique_ptr<TableInfo>, std::less<>> tables_;  // null: none
};

}  // namespace msql::lang

#endif
