// sqlite_catalog.cpp - tables, fields, indexes and sequences from the
// schema of an SQLite database.
#include "msqlclient/sqlite/msqlsql/sqlite_catalog.h"

#include <string>

#include "msqlclient/msql.h"

namespace msql::lang {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

Statement PrepareQuery(sqlite3 *db, const char *sql) {
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) raw = nullptr;
    return Statement(raw, sqlite3_finalize);
}

void Bind(sqlite3_stmt *statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Whether `sql` (with up to two texts bound) gives a row. False also when
// it cannot run, for instance for want of the sequence table.
bool HasRow(sqlite3 *db, const char *sql, std::string_view first, std::string_view second = {}) {
    Statement statement = PrepareQuery(db, sql);
    if (!statement) return false;
    Bind(statement.get(), 1, first);
    if (sqlite3_bind_parameter_count(statement.get()) > 1) Bind(statement.get(), 2, second);
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

}  // namespace

std::string ColumnString(sqlite3_stmt *statement, int column) {
    const unsigned char *text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char *>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

SqliteCatalog::SqliteCatalog(sqlite3 *db, CatalogCache &cache, long long schemaVersion)
    : db_(db), cache_(cache) {
    long long version = schemaVersion;
    if (version == kSchemaVersionUnread) {
        version = -2;  // unknown: nothing kept is trusted
        if (Statement statement = PrepareQuery(db, "PRAGMA schema_version"))
            if (sqlite3_step(statement.get()) == SQLITE_ROW)
                version = sqlite3_column_int64(statement.get(), 0);
    }
    if (version != cache.schemaVersion || version == -2) {
        cache.tables.clear();
        cache.plainTriggers = -1;
    }
    cache.schemaVersion = version;
}

const TableInfo *SqliteCatalog::Table(std::string_view name) {
    if (auto known = cache_.tables.find(name); known != cache_.tables.end())
        return known->second.get();
    // The schema's names compare case-sensitively with "=", unlike the
    // names SQLite resolves in statements.
    Statement statement = PrepareQuery(
        db_,
        "SELECT p.name, p.type, p.\"notnull\", p.dflt_value IS NOT NULL, p.pk FROM sqlite_schema "
        "AS s,"
        " pragma_table_info(s.name) AS p WHERE s.type IN ('table', 'view') AND s.name = ?1"
        " ORDER BY p.cid");
    std::unique_ptr<TableInfo> table;
    // Its own name first, then the one it is stored under beside another
    // case of it.
    std::string mapped = CaseStoredName(name);
    for (std::string_view stored : {name, std::string_view(mapped)}) {
        if (!statement || table) break;
        sqlite3_reset(statement.get());
        Bind(statement.get(), 1, stored);
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            if (!table) {
                table = std::make_unique<TableInfo>();
                table->name = name;
                if (stored != name) table->stored = stored;
            }
            FieldInfo field;
            field.name = ColumnString(statement.get(), 0);
            std::string declared = ColumnString(statement.get(), 1);
            if (IsDecimalsColumn(declared.c_str())) {
                // Not a field: the decimals of the REAL field before it.
                if (!table->fields.empty() &&
                    DecimalsName(table->fields.back().Stored()) == field.name &&
                    table->fields.back().type.code == REAL_TYPE)
                    table->fields.back().decimals = true;
                continue;
            }
            if (ShownName(field.name).size() != field.name.size()) {  // beside another case
                field.stored = std::move(field.name);
                field.name = ShownName(field.stored);
            }
            field.type = TypeFromDeclared(declared);
            field.notNull = sqlite3_column_int(statement.get(), 2) != 0;
            field.hasDefault = sqlite3_column_int(statement.get(), 3) != 0;
            if (sqlite3_column_int(statement.get(), 4) != 0) table->keyed = true;
            table->fields.push_back(std::move(field));
        }
    }
    const TableInfo *found = table.get();
    cache_.tables.emplace(std::string(name), std::move(table));
    return found;
}

bool SqliteCatalog::HasTableInOtherCase(std::string_view name) {
    return HasRow(db_,
                  "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND"
                  " name = ?1 COLLATE NOCASE AND name <> ?1",
                  name);
}

bool SqliteCatalog::HasIndex(std::string_view table, std::string_view index) {
    return !StoredIndex(table, index).empty();
}

std::string SqliteCatalog::StoredIndex(std::string_view table, std::string_view index) {
    std::string stored = IndexStoredName(table, index);
    // The name mSQL's CREATE INDEX gives it first, then one of plain SQL.
    for (std::string_view name : {std::string_view(stored), index})
        if (HasRow(db_,
                   "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1 AND"
                   " tbl_name = ?2",
                   name, table))
            return std::string(name);
    return "";
}

bool SqliteCatalog::HasPlainTriggers() {
    if (cache_.plainTriggers >= 0) return cache_.plainTriggers != 0;
    Statement statement = PrepareQuery(db_,
                                       "SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND"
                                       " substr(name, 1, length(?1)) <> ?1");
    if (statement) Bind(statement.get(), 1, kStampTrigger);
    // Taken to have some when it cannot tell, and then asked again.
    int code = statement ? sqlite3_step(statement.get()) : SQLITE_ERROR;
    if ((code == SQLITE_ROW || code == SQLITE_DONE) && cache_.schemaVersion >= 0)
        cache_.plainTriggers = code == SQLITE_ROW;
    return code != SQLITE_DONE;
}

bool SqliteCatalog::HasSequence(std::string_view table) {
    return HasRow(db_, "SELECT 1 FROM _msql_sequence WHERE tbl = ?1", table);
}

}  // namespace msql::lang
