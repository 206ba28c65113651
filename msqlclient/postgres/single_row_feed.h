// single_row_feed.h - the rows of a PostgreSQL query read as they are asked for.
//
// The query runs in libpq's single-row mode: each row arrives as a result
// of its own, is copied into the batch and freed. While rows are left the
// connection is taken by the query (the protocol has one statement running
// at a time), so the engine refuses other statements until the rows are
// read to their end or the feed is let go, which cancels the query and
// reads its answer away (in a transaction the script began, which a cancel
// would abort, the rest of the rows are read and dropped instead).
#ifndef MSQLCLIENT_POSTGRES_SINGLE_ROW_FEED_H
#define MSQLCLIENT_POSTGRES_SINGLE_ROW_FEED_H

#include "msqlclient/postgres/pg_engine.h"
#include "msqlclient/postgres/results.h"
#include "msqlclient/row_feed.h"

namespace msql {

class PgRows final : public RowFeed {
public:
    explicit PgRows(PgEngine &engine) : engine_(&engine) {}
    ~PgRows() override;
    PgRows(const PgRows &) = delete;
    PgRows &operator=(const PgRows &) = delete;

    std::vector<FieldSpec> Fields() const override { return columns_.Fields(); }
    Status Fill(ResultBuilder &builder) override;

    // The engine goes first: nothing more can be read.
    void Abandon();

private:
    friend class PgEngine;
    // Adds the rows of `result` to `builder`, describing the columns from
    // the first result.
    void Take(const PGresult *result, ResultBuilder &builder);

    PgEngine *engine_;
    PgCall call_;
    std::string text_;   // the statement, which a failure's message quotes
    PgResultPtr first_;  // the row read when the query was opened
    PgColumns columns_;
    bool running_ = false;        // the query's answer is still being read
    bool inTransaction_ = false;  // it runs in a transaction the script began
};

}  // namespace msql

#endif
