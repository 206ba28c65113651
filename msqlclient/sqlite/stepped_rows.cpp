// stepped_rows.cpp - stepping a query's rows as they are asked for.
#include "msqlclient/sqlite/stepped_rows.h"

#include <new>

#include "msqlclient/sqlite/sqlite_engine.h"

namespace msql {

SqliteRows::SqliteRows(SqliteEngine &engine, sqlite3 *db, SqliteStatement statement,
                       ColumnFacts &facts, const std::vector<lang::ResultColumn> &reported)
    : engine_(&engine),
      statement_(std::move(statement)),
      columns_(db, statement_.get(), facts, reported) {
    engine_->Follow(this);
}

SqliteRows::~SqliteRows() { Finish(); }

void SqliteRows::Finish() {
    statement_.reset();
    if (engine_) engine_->Unfollow(this);
    engine_ = nullptr;
}

void SqliteRows::Abandon() {
    Finish();
    error_ = "The database of this result was closed";
}

RowFeed::Status SqliteRows::Fill(ResultBuilder &builder) {
    if (!statement_) return error_.empty() ? kEnd : kFailed;
    BatchLimit limit(builder);
    const std::size_t before = builder.Rows();
    int code;
    // The first step may wait for a lock as a statement does (DELETE ...
    // RETURNING in a transaction, say); the rows after it hold their own.
    while ((code = started_ ? sqlite3_step(statement_.get())
                            : engine_->StepWaiting(statement_.get())) == SQLITE_ROW) {
        started_ = true;
        if (!columns_.StoreRow(builder)) throw std::bad_alloc();
        if (limit.Full()) return kRows;
    }
    started_ = true;
    if (code != SQLITE_DONE) {
        engine_->FailFromEngine(code);
        Failed(engine_->LastError(), engine_->LastSqlState());
        Finish();
        return kFailed;
    }
    Finish();
    return builder.Rows() > before ? kRows : kEnd;
}

}  // namespace msql
