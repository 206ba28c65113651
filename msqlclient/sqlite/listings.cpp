// listings.cpp - the embedded engine's catalogue in mSQL's shapes:
// the databases of the data directory, the tables of the selected database,
// the fields and indexes of a table.
//
// msqlListFields gives what mSQL's FIELD_LIST gives: no rows, one field per
// column (its table, name, type, length and NOT_NULL_FLAG), then one field
// of type IDX_TYPE and length 0 per index, with UNIQUE_FLAG for a unique
// one. Types and lengths are those a `SELECT *` of the table reports, so
// they match SQLDESCRIBE; a column whose length follows its values (TEXT
// without a size, a column declared without a type) is measured over the
// table's rows.
#include <climits>
#include <string>
#include <vector>

#include "msqlclient/sqlite/field_types.h"
#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sqlite/msqlsql/sqlite_catalog.h"
#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/sqlite_engine.h"
#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/store.h"

namespace msql {
namespace {

// The one field of the list results, as mSQL names it.
FieldSpec CatalogField(const char *name) {
    FieldSpec field;
    field.name = name;
    field.table = "mSQL Catalog";
    field.type = CHAR_TYPE;
    field.length = 35;
    return field;
}

// A one-field result holding `values` as its rows; false when out of memory.
bool ListResult(const char *name, const std::vector<std::string> &values, ResultPtr &result) {
    ResultBuilder builder;
    for (const std::string &value : values) {
        if (!builder.AppendValue(value.data(), value.size())) return false;
        builder.EndRow();
    }
    result.reset(builder.Finish({CatalogField(name)}));
    return result != nullptr;
}

int Clamp(sqlite3_int64 value) {
    return value > INT_MAX ? INT_MAX : value < 0 ? 0 : static_cast<int>(value);
}

// One column of a table, as PRAGMA table_info tells it.
struct Column {
    std::string name;
    DeclaredType declared;
    bool notNull;
};

}  // namespace

sqlite3 *SqliteEngine::Selected() {
    if (!db_) Fail("No database selected");
    StartWaits();
    if (!dropped_.empty()) {
        Fail(dropped_);
        return nullptr;
    }
    return db_.get();
}

bool SqliteEngine::FailWith(int code) {
    FailFromEngine(code);
    return false;
}

bool SqliteEngine::ListDatabases(ResultPtr &result) {
    result.reset();
    std::vector<std::string> names;
    std::string error;
    if (!msql::ListDatabases(names, error)) return Fail(error);
    return ListResult("Database", names, result) || Fail("out of memory");
}

bool SqliteEngine::ListTables(ResultPtr &result) {
    result.reset();
    sqlite3 *db = Selected();
    if (!db) return false;
    sqlite3_stmt *raw = nullptr;
    int code = sqlite3_prepare_v2(db,
                                  // Without SQLite's own tables and the front end's.
                                  "SELECT name FROM sqlite_schema WHERE type = 'table'"
                                  " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                  " AND name NOT LIKE '\\_msql\\_%' ESCAPE '\\' ORDER BY name",
                                  -1, &raw, nullptr);
    SqliteStatement statement(raw);
    if (code != SQLITE_OK) return FailWith(code);
    std::vector<std::string> names;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW)
        names.emplace_back(lang::ShownName(lang::ColumnString(raw, 0)));
    if (code != SQLITE_DONE) return FailWith(code);
    return ListResult("Table", names, result) || Fail("out of memory");
}

bool SqliteEngine::ListFields(std::string_view table, ResultPtr &result) {
    result.reset();
    sqlite3 *db = Selected();
    if (!db) return false;
    const std::string name(table);
    // Names are case-sensitive, as in mSQL's statements.
    const std::string stored = lang::StoredTableName(db, name);
    if (stored.empty()) return Fail("Unknown table \"" + name + "\"");
    // The columns, in table order.
    sqlite3_stmt *raw = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1)",
                                  -1, &raw, nullptr);
    SqliteStatement columnsQuery(raw);
    if (code != SQLITE_OK) return FailWith(code);
    sqlite3_bind_text(raw, 1, stored.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<Column> columns;
    bool any = false;  // a column, also one of the front end's own
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string declared = lang::ColumnString(raw, 1);
        any = true;
        if (lang::IsDecimalsColumn(declared.c_str())) continue;  // kept beside a REAL
        columns.push_back({lang::ColumnString(raw, 0),
                           MapDeclaredType(declared.empty() ? nullptr : declared.c_str()),
                           sqlite3_column_int(raw, 2) != 0});
    }
    if (code != SQLITE_DONE) return FailWith(code);
    if (!any) return Fail("Unknown table \"" + name + "\"");

    // One scan measures every column whose type or length follows its values.
    std::string measure = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string quoted = lang::SqlIdentifier(columns[i].name);
        if (i > 0) measure += ", ";
        measure += "max(typeof(" + quoted + ") = 'integer'), max(typeof(" + quoted +
                   ") = 'real'), max(typeof(" + quoted +
                   ") IN ('text', 'blob')), max(length(CAST(" + quoted + " AS BLOB)))";
    }
    measure += " FROM " + lang::SqlIdentifier(stored);
    bool needed = false;
    for (const Column &column : columns)
        needed = needed || column.declared.fromValues || column.declared.lengthFromValues;
    std::vector<FieldSpec> fields;
    SqliteStatement measured;
    if (needed) {
        code = sqlite3_prepare_v2(db, measure.c_str(), -1, &raw, nullptr);
        measured.reset(raw);
        if (code != SQLITE_OK) return FailWith(code);
        code = sqlite3_step(raw);
        if (code != SQLITE_ROW) return FailWith(code);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column &column = columns[i];
        FieldSpec field;
        field.name = lang::ShownName(column.name);  // SQLite's name beside another case
        field.table = name;
        field.flags = column.notNull ? NOT_NULL_FLAG : 0;
        field.type = column.declared.type;
        field.length = column.declared.length;
        if (needed) {
            int at = static_cast<int>(i) * 4;
            ValueSummary values;
            values.sawInteger = sqlite3_column_int(raw, at) != 0;
            values.sawReal = sqlite3_column_int(raw, at + 1) != 0;
            values.sawText = sqlite3_column_int(raw, at + 2) != 0;
            values.longest = static_cast<std::size_t>(Clamp(sqlite3_column_int64(raw, at + 3)));
            if (column.declared.fromValues)
                TypeFromValues(values, field.type, field.length);
            else if (column.declared.lengthFromValues)
                field.length = static_cast<int>(values.longest);
        }
        fields.push_back(std::move(field));
    }
    measured.reset();

    // Then the indexes, oldest first.
    code = sqlite3_prepare_v2(
        db, "SELECT name, \"unique\" FROM pragma_index_list(?1) ORDER BY seq DESC", -1, &raw,
        nullptr);
    SqliteStatement indexes(raw);
    if (code != SQLITE_OK) return FailWith(code);
    sqlite3_bind_text(raw, 1, stored.c_str(), -1, SQLITE_TRANSIENT);
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        FieldSpec index;
        index.name = lang::IndexShownName(stored, lang::ColumnString(raw, 0));
        index.table = name;
        index.type = IDX_TYPE;
        index.length = 0;
        index.flags = sqlite3_column_int(raw, 1) ? UNIQUE_FLAG : 0;
        fields.push_back(std::move(index));
    }
    if (code != SQLITE_DONE) return FailWith(code);
    ResultBuilder builder;
    result.reset(builder.Finish(fields));
    return result != nullptr || Fail("out of memory");
}

// Rows as mSQL's INDEX_LIST gives them: the index's type ("btree": every
// SQLite index is one), its entry count, its key count, then its fields.
// An unknown index gives no rows.
bool SqliteEngine::ListIndex(std::string_view table, std::string_view index, ResultPtr &result) {
    result.reset();
    sqlite3 *db = Selected();
    if (!db) return false;
    // SQLite's name of the table; an unknown one has no index.
    const std::string tableName = lang::StoredTableName(db, table);
    const std::string indexName(index);
    if (tableName.empty()) return ListResult("Index", {}, result) || Fail("out of memory");
    sqlite3_stmt *raw = nullptr;
    int code = sqlite3_prepare_v2(
        db,
        "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii"
        " WHERE il.name IN (?2, ?3) ORDER BY ii.seqno",
        -1, &raw, nullptr);
    SqliteStatement keys(raw);
    if (code != SQLITE_OK) return FailWith(code);
    sqlite3_bind_text(raw, 1, tableName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, indexName.c_str(), -1, SQLITE_TRANSIENT);
    const std::string stored = lang::IndexStoredName(tableName, index);
    sqlite3_bind_text(raw, 3, stored.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> fields;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        // An expression in the key has no column name.
        fields.emplace_back(sqlite3_column_type(raw, 0) == SQLITE_NULL
                                ? "(expression)"
                                : lang::ShownName(lang::ColumnString(raw, 0)));
    }
    if (code != SQLITE_DONE) return FailWith(code);
    std::vector<std::string> rows;
    if (!fields.empty()) {
        code = sqlite3_prepare_v2(
            db, ("SELECT count(*) FROM " + lang::SqlIdentifier(tableName)).c_str(), -1, &raw,
            nullptr);
        SqliteStatement count(raw);
        if (code != SQLITE_OK) return FailWith(code);
        if ((code = sqlite3_step(raw)) != SQLITE_ROW) return FailWith(code);
        rows = {"btree", std::to_string(sqlite3_column_int64(raw, 0)),
                std::to_string(fields.size())};
        rows.insert(rows.end(), fields.begin(), fields.end());
    }
    return ListResult("Index", rows, result) || Fail("out of memory");
}

}  // namespace msql
