// columns.h - turning the columns of an SQLite statement into mSQL
// fields: their descriptions (name, table, type, length, flags) and the text
// of their values, row by row, into a ResultBuilder.
#ifndef MSQLCLIENT_SQLITE_COLUMNS_H
#define MSQLCLIENT_SQLITE_COLUMNS_H

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "msqlclient/sqlite/field_types.h"
#include "msqlclient/sqlite/msqlsql/types.h"
#include "msqlclient/result_set.h"

namespace msql {

// What the columns of queries are described with, kept from one query to
// the next: per table the columns that are part of a unique index (which
// includes UNIQUE constraints and a primary key that is not the rowid),
// whose reading runs a query over the table's indexes that would cost a
// point SELECT several times what the SELECT itself does, and the flags of
// its columns; and what each declared type means. The main database's
// tables are read once per schema version, the others' once per statement.
class ColumnFacts {
public:
    // What a column's declared type says.
    struct Declared {
        DeclaredType type;
        int form;       // mSQL type whose stored form differs from its text form, or 0
        bool decimals;  // a REAL's decimals column
    };

    // Starts a statement run against the main schema at `schemaVersion`
    // (negative when unknown: no table is kept from before).
    void Begin(long long schemaVersion);
    // The NOT_NULL_FLAG and UNIQUE_FLAG of `column` of `table` in `schema`.
    int Flags(sqlite3 *db, const char *schema, const char *table, const char *column);
    // What the declared type `declared` (null for none) says.
    const Declared &Of(const char *declared);
    void Clear();

private:
    long long version_ = -1;
    struct Table {
        std::set<std::string> unique;                   // the columns in a unique index
        std::map<std::string, int, std::less<>> flags;  // each column's, once asked for
    };
    std::map<std::pair<std::string, std::string>, Table> tables_;
    static constexpr std::size_t kMostDeclared = 256;  // types kept; a schema seldom has more
    std::map<std::string, Declared, std::less<>> declared_;
    Declared undeclared_{};
    bool undeclaredRead_ = false;
};

class ColumnReader {
public:
    // Reads what the prepared `statement` tells about its columns, looking
    // up NOT NULL and unique constraints of the tables they come from (the
    // unique ones and the declared types through `facts`, begun for this
    // statement), and how mSQL reports them where SQLite cannot tell
    // (lang::Prepared::columns of the statement's translation).
    ColumnReader(sqlite3 *db, sqlite3_stmt *statement, ColumnFacts &facts,
                 const std::vector<lang::ResultColumn> &reported);

    // Whether the reader may serve every run of its statement while the
    // schema's version stays: its columns come from the main database's
    // tables or from none (the facts of other schemas are read per run).
    bool Reusable() const { return reusable_; }
    // Ready for the statement's next run: what the values told is forgotten.
    void Restart();

    // Adds the current row of the statement to `builder`; false when out of
    // memory.
    bool StoreRow(ResultBuilder &builder);

    // The field descriptions, once every row is stored (lengths and types
    // of undeclared columns come from the values).
    std::vector<FieldSpec> Fields() const;

private:
    struct Column {
        FieldSpec field;
        DeclaredType declared;
        bool money;           // MONEY values are shown with two decimals
        int form;             // mSQL type whose stored form differs from its text form, or 0
        int decimalsAt = -1;  // a REAL's: the statement's column of its decimals, if kept
        bool hidden = false;  // such decimals: not one of the fields
        ValueSummary values;
    };

    // The REAL value at `index` of `column` with `decimals` decimals into
    // `builder`; false when out of memory.
    bool StoreDecimals(int index, int decimals, Column &column, ResultBuilder &builder);

    bool StoreValue(int index, Column &column, ResultBuilder &builder);

    sqlite3_stmt *statement_;
    bool reusable_ = true;
    std::vector<Column> columns_;
    std::string formed_;  // the text form of the value at hand
};

}  // namespace msql

#endif
