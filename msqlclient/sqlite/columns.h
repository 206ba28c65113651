// columns.h - turning the columns of an SQLite statement into mSQL
// fields: their descriptions (name, table, type, length, flags) and the text
// of their values, row by row, into a ResultBuilder.
#ifndef MSQLCLIENT_SQLITE_COLUMNS_H
#define MSQLCLIENT_SQLITE_COLUMNS_H

#include <sqlite3.h>

#include <string>
#include <vector>

#include "msqlclient/sqlite/field_types.h"
#include "msqlclient/result_set.h"

namespace msql {

class ColumnReader {
public:
    // Reads what the prepared `statement` tells about its columns, looking
    // up NOT NULL and unique constraints of the tables they come from.
    ColumnReader(sqlite3 *db, sqlite3_stmt *statement);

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
    std::vector<Column> columns_;
    std::string formed_;  // the text form of the value at hand
};

}  // namespace msql

#endif
