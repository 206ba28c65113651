// system_fields.cpp - the SQL that keeps mSQL's row numbers, row times and
// sequences on SQLite (see system_fields.h).
#include "msqlclient/sqlite/msqlsql/system_fields.h"

#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/msqlsql/values.h"
#include "support/ascii.h"

namespace msql::lang {
namespace {

// The number past every row `table` (mSQL's name; SQLite's `stored`) has
// or ever had, its rowid being `rowid`.
std::string RowidPastDeleted(std::string_view rowid, std::string_view table,
                             std::string_view stored) {
    std::string sql = "(SELECT max(coalesce(max(";
    sql += rowid;
    sql += "), 0), coalesce((SELECT last FROM ";
    sql += kRowidTable;
    sql += " WHERE tbl = " + SqlTextLiteral(table) + "), 0)) + 1 FROM ";
    sql += stored;
    sql += ")";
    return sql;
}

// `insert` with `rowid` heading the columns and `first` and then NULL
// heading the values of its rows ("" for no such column).
std::string InsertSql(const InsertRows &insert, std::string_view rowid, std::string_view first) {
    std::string_view comma = insert.columns.empty() ? "" : ", ";
    // Made at its size: a long row is not copied as the text grows.
    std::size_t size =
        insert.table.size() + insert.columns.size() + rowid.size() + first.size() + 32;
    for (const std::string &row : insert.rows) size += row.size() + comma.size() + 8;
    std::string sql;
    sql.reserve(size);
    sql += "INSERT INTO " + insert.table + " (";
    if (!rowid.empty()) (sql += rowid) += comma;
    sql += insert.columns;
    sql += ") VALUES ";
    for (std::size_t i = 0; i < insert.rows.size(); ++i) {
        sql += i ? ", (" : "(";
        if (!rowid.empty()) (sql += i ? std::string_view("NULL") : first) += comma;
        sql += insert.rows[i];
        sql += ")";
    }
    return sql;
}

}  // namespace

std::string RowidName(const TableInfo &table) {
    for (std::string_view name : {"rowid", "_rowid_", "oid"}) {
        bool taken = false;
        for (const FieldInfo &field : table.fields)
            taken = taken || SameAsciiNoCase(field.name, name);
        if (!taken) return std::string(name);
    }
    return "";
}

std::string RowNumberValue(std::string_view prefix) {
    return std::string("(").append(prefix).append("rowid - 1)");
}

void NoteHighestRowid(const TableInfo &info, std::string_view table, bool triggered,
                      std::vector<std::string> &before) {
    if (info.keyed) return;
    std::string rowid = RowidName(info);
    if (rowid.empty()) return;
    std::string stored = SqlIdentifier(info.Stored());
    before.push_back("CREATE TABLE IF NOT EXISTS " + std::string(kRowidTable) +
                     " (tbl TEXT PRIMARY KEY, last INTEGER NOT NULL)");
    // A row deleted while the highest is noted, in whatever order the rows
    // of a statement go (one with a higher number left is not the last).
    if (triggered) {
        std::string old = "old." + rowid;
        before.push_back("CREATE TRIGGER IF NOT EXISTS " +
                         SqlIdentifier(std::string(kStampTrigger) + "rowid_" + info.Stored()) +
                         " AFTER DELETE ON " + stored + " BEGIN INSERT INTO " +
                         std::string(kRowidTable) + " SELECT " + SqlTextLiteral(table) + ", " +
                         old + " WHERE " + old + " > coalesce((SELECT max(" + rowid + ") FROM " +
                         stored +
                         "), 0) ON CONFLICT (tbl) DO UPDATE SET last = max(last, excluded.last);"
                         " END");
    }
    before.push_back("INSERT INTO " + std::string(kRowidTable) + " SELECT tbl, last FROM (SELECT " +
                     SqlTextLiteral(table) + " AS tbl, max(" + rowid + ") AS last FROM " + stored +
                     ") WHERE last IS NOT NULL ON CONFLICT (tbl) DO UPDATE SET last ="
                     " max(last, excluded.last)");
}

void NumberInsert(const InsertRows &insert, const TableInfo &info, std::string_view table,
                  Catalog &catalog, std::string &sql, std::string &numbered) {
    std::string rowid = info.keyed || !catalog.Table(kRowidTable) ? "" : RowidName(info);
    if (rowid.empty()) {
        sql = InsertSql(insert, "", "");
        return;
    }
    sql = InsertSql(insert, rowid, RowidPastDeleted(rowid, table, insert.table));
    // A trigger of plain SQL might delete the row numbered last.
    if (!catalog.HasPlainTriggers() && sql.size() <= kLongestTwin)
        numbered = InsertSql(insert, "", "");
}

void ForgetRowids(Catalog &catalog, std::string_view table, std::vector<std::string> &steps) {
    if (catalog.Table(kRowidTable))
        steps.push_back("DELETE FROM " + std::string(kRowidTable) +
                        " WHERE tbl = " + SqlTextLiteral(table));
}

std::string StampTable(std::string_view table) {
    return std::string(kStampTable) + std::string(table);
}

// A table of its own keyed by the row number costs an insert least.
void AddStamps(const std::string &table, std::vector<std::string> &steps) {
    std::string stamps = SqlIdentifier(StampTable(table));
    steps.push_back(ForgetStamps(table));
    steps.push_back("CREATE TABLE " + stamps +
                    " (row INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)");
    // An upsert rather than INSERT OR REPLACE: the conflict rule of the
    // statement that fired the trigger overrides a trigger's own (an
    // outer upsert's made a stamp already there fail as a duplicate).
    std::string write = "INSERT INTO " + stamps +
                        " VALUES (new.rowid, CAST(strftime('%s', 'now') AS INTEGER))"
                        " ON CONFLICT (row) DO UPDATE SET stamp = excluded.stamp; END";
    for (std::string_view when : {"INSERT", "UPDATE"})
        steps.push_back("CREATE TRIGGER " +
                        SqlIdentifier(std::string(kStampTrigger) + AsciiLower(when) + "_" + table) +
                        " AFTER " + std::string(when) + " ON " + SqlIdentifier(table) + " BEGIN " +
                        write);
    steps.push_back("CREATE TRIGGER " +
                    SqlIdentifier(std::string(kStampTrigger) + "delete_" + table) +
                    " AFTER DELETE ON " + SqlIdentifier(table) + " BEGIN DELETE FROM " + stamps +
                    " WHERE row = old.rowid; END");
}

std::string ForgetStamps(std::string_view table) {
    return "DROP TABLE IF EXISTS " + SqlIdentifier(StampTable(table));
}

// The row is named by its table: a bare rowid in the subquery would be the
// number of the time's own row.
std::string TimestampValue(const TableInfo &info, std::string_view reference, Catalog &catalog) {
    std::string stamps = StampTable(info.Stored());
    if (!catalog.Table(stamps)) return "NULL";
    return "(SELECT stamp FROM " + SqlIdentifier(stamps) +
           " WHERE row = " + SqlIdentifier(reference) + ".rowid)";
}

void AddSequence(std::string_view table, long long step, long long value,
                 std::vector<std::string> &steps) {
    steps.push_back("CREATE TABLE IF NOT EXISTS " + std::string(kSequenceTable) +
                    " (tbl TEXT PRIMARY KEY, step INTEGER NOT NULL, value INTEGER NOT NULL)");
    steps.push_back("INSERT INTO " + std::string(kSequenceTable) + " VALUES (" +
                    SqlTextLiteral(table) + ", " + std::to_string(step) + ", " +
                    std::to_string(value) + ")");
}

std::string ForgetSequence(std::string_view table) {
    return "DELETE FROM " + std::string(kSequenceTable) + " WHERE tbl = " + SqlTextLiteral(table);
}

std::string NextSequenceValue(std::string_view table) {
    return "msql_next_sequence(" + SqlTextLiteral(table) + ")";
}

}  // namespace msql::lang
