// system_fields.h - mSQL's row numbers (_rowid), row times (_timestamp)
// and sequences (_seq) on SQLite, which has none of them as mSQL means
// them. The parser reads the statements; what they must also do for these
// is written here, as the SQL that goes with the statement.
//
// Row numbers: mSQL never gives a row's number again, SQLite gives the
// highest one again once it is deleted. A DELETE, a statement that deletes
// as written or by REPLACE, and one that fires a user's trigger that
// deletes, first note the table's highest number in kRowidTable; while the
// database has triggers of plain SQL, a trigger of the table's own also
// notes there the number of a row deleted while it was the highest (one
// the same statement made, say). The first row an INSERT writes after that
// is numbered past it, and the rows after it follow by themselves.
// Row times: a table made by CREATE TABLE has a table of stamps by row
// number beside it, kept by triggers. Sequences: one row per table in
// kSequenceTable, advanced by msql_next_sequence.
#ifndef MSQLCLIENT_MSQLSQL_SYSTEM_FIELDS_H
#define MSQLCLIENT_MSQLSQL_SYSTEM_FIELDS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/msqlsql/catalog.h"

namespace msql::lang {

// SQLite's name for the row number of `table`, one that no field of it has
// ("" when its fields take them all).
std::string RowidName(const TableInfo &table);

// The value of _rowid read through `prefix` ("" or a table's reference and
// '.'): mSQL counts rows from 0.
std::string RowNumberValue(std::string_view prefix);

// ---- row numbers past those deleted

// The longest INSERT given a twin: the twin serves a statement kept to run
// again, and a longer one is never kept; its copy would only double the
// memory a long literal takes.
inline constexpr std::size_t kLongestTwin = 64 * 1024;

// An INSERT as the parser wrote it, before its rows are numbered.
struct InsertRows {
    std::string table;              // SQLite's name, quoted
    std::string columns;            // the column list, without parentheses ("" for none)
    std::vector<std::string> rows;  // each row's values, without parentheses
};

// The statements a DELETE from `info` (mSQL's name `table`) runs first, so
// that no row takes a number it had: none for a table keyed otherwise.
// `triggered`: the database has triggers of plain SQL, which may delete
// rows the statement itself makes; the table then gets its trigger that
// notes them.
void NoteHighestRowid(const TableInfo &info, std::string_view table, bool triggered,
                      std::vector<std::string> &before);

// The SQL of `insert` into `info` (mSQL's name `table`), as `sql` and
// `numbered` of Translation: `sql` numbers the first row past every row
// ever deleted from the table when the database has kept such a number;
// `numbered` is then its twin that leaves the number to SQLite, unless a
// trigger of plain SQL might delete the row numbered last, or `sql` is
// longer than kLongestTwin ("").
void NumberInsert(const InsertRows &insert, const TableInfo &info, std::string_view table,
                  Catalog &catalog, std::string &sql, std::string &numbered);

// The step that forgets the row numbers of `table`, made or dropped, when
// the database keeps some.
void ForgetRowids(Catalog &catalog, std::string_view table, std::vector<std::string> &steps);

// ---- row times

// SQLite's name of the table of stamps of the table SQLite calls `table`.
std::string StampTable(std::string_view table);

// The steps that make the stamps and triggers of the new table `table`
// (SQLite's name), first dropping any left by a table dropped by plain SQL.
void AddStamps(const std::string &table, std::vector<std::string> &steps);

// The step that drops the stamps of `table` (SQLite's name).
std::string ForgetStamps(std::string_view table);

// The value of _timestamp of `info`'s rows read as `reference`: NULL for
// the rows of a table made before times were kept.
std::string TimestampValue(const TableInfo &info, std::string_view reference, Catalog &catalog);

// ---- sequences

// The steps that give `table` (mSQL's name) a sequence.
void AddSequence(std::string_view table, long long step, long long value,
                 std::vector<std::string> &steps);

// The step that drops the sequence of `table`.
std::string ForgetSequence(std::string_view table);

// The value of _seq of `table`: the sequence's next value.
std::string NextSequenceValue(std::string_view table);

}  // namespace msql::lang

#endif
