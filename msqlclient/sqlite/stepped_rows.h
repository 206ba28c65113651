// stepped_rows.h - the rows of a query of the embedded engine, stepped from
// its SQLite statement as they are asked for.
//
// While the statement has rows left it holds its read transaction: a
// snapshot of the database that writers of other processes do not change
// (and whose pages the write-ahead log keeps until it ends), and statements
// of the same connection made outside a transaction are committed only
// when it ends. The statement is finished as soon as its last row is read.
#ifndef MSQLCLIENT_SQLITE_STEPPED_ROWS_H
#define MSQLCLIENT_SQLITE_STEPPED_ROWS_H

#include "msqlclient/row_feed.h"
#include "msqlclient/sqlite/columns.h"
#include "msqlclient/sqlite/handles.h"

namespace msql {

class SqliteEngine;

class SqliteRows final : public RowFeed {
public:
    // `statement` is prepared and bound, not yet stepped; its columns are
    // described through `facts`, begun for it, and `reported` (as
    // ColumnReader has them). The engine knows the feed from here until it
    // ends (or the engine ends it: Abandon).
    SqliteRows(SqliteEngine &engine, sqlite3 *db, SqliteStatement statement, ColumnFacts &facts,
               const std::vector<lang::ResultColumn> &reported);
    ~SqliteRows() override;
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    std::vector<FieldSpec> Fields() const override { return columns_.Fields(); }
    Status Fill(ResultBuilder &builder) override;

    // The database closes: the statement goes now, and later fills fail.
    void Abandon();

private:
    // Lets go of the statement (ending its read transaction) and of the engine.
    void Finish();

    SqliteEngine *engine_;
    SqliteStatement statement_;
    ColumnReader columns_;
    bool started_ = false;  // stepped once
};

}  // namespace msql

#endif
