// single_row_feed.cpp - reading a PostgreSQL query's rows batch by batch.
#include "msqlclient/postgres/single_row_feed.h"

#include <new>

namespace msql {

// Hands out a running query's rows in batches: Fill resumes the engine's read and pauses it again
// when the batch is full. `engine_` stays set while the engine still has to be told that the feed
// is going, and is cleared once the answer ends or Abandon is called.
PgRows::~PgRows() {
    if (engine_) engine_->EndRows(*this);
}

void PgRows::Abandon() {
    engine_ = nullptr;
    running_ = false;
    error_ = "The connection of this result was closed";
}

void PgRows::Take(const PGresult *result, ResultBuilder &builder) {
    if (!columns_.Described()) columns_.Describe(result);
    // Thrown rather than returned, since a false from the callback in Fill would only pause the
    // read.
    if (!columns_.Append(result, builder)) throw std::bad_alloc();
}

RowFeed::Status PgRows::Fill(ResultBuilder &builder) {
    if (!running_) return error_.empty() ? kEnd : kFailed;
    BatchLimit limit(builder);
    const std::size_t before = builder.Rows();
    if (first_) {
        Take(first_.get(), builder);
        first_.reset();
    }
    PgEngine::Reading reading = engine_->Read(call_, [&](PgResultPtr &row) {
        Take(row.get(), builder);
        return !limit.Full();
    });
    if (reading == PgEngine::Reading::kPaused) return kRows;
    // The query's answer is read whole: the connection is free again.
    running_ = false;
    PgEngine &engine = *engine_;
    engine.EndRows(*this);
    engine_ = nullptr;
    if (reading == PgEngine::Reading::kFailed || !engine.Settle(call_, text_))
        return Failed(engine.LastError(), engine.LastSqlState());
    // The read that ends the query may still have added rows, so they go out as kRows and the next
    // call gives kEnd.
    return builder.Rows() > before ? kRows : kEnd;
}

}  // namespace msql
