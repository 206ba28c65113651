// row_feed.cpp - streamed results: their first batch, the next ones, their end.
#include "msqlclient/row_feed.h"

#include <new>

#include "support/memory.h"

namespace msql {

// Feeds a result batch by batch through the StreamState it owns. StartStream reads the first batch
// before it builds the result, and FetchRow calls NextBatch once the held rows are used up. Each
// refill empties the batch, fills it from the feed and lends it to the result again, because
// filling can move its buffers.
m_result *StartStream(std::unique_ptr<RowFeed> &feed, RowFeed::Status &status) {
    auto state = std::make_unique<StreamState>();
    status = feed->Fill(state->batch);
    // The feed stays with the caller, who can still read its error.
    if (status == RowFeed::kFailed) return nullptr;
    ResultBuilder none;
    m_result *result = none.Finish(feed->Fields());
    if (!result) throw std::bad_alloc();
    MemFree(result->values);
    MemFree(result->nulls);
    if (status == RowFeed::kRows)
        state->feed = std::move(feed);
    else
        feed.reset();
    state->batch.LendTo(*result);
    result->stream = state.release();
    return result;
}

bool NextBatch(m_result &result) {
    StreamState &state = *result.stream;
    // Counted before the next LendTo overwrites rowCount.
    result.rowsBefore += result.rowCount;
    state.batch.Restart();
    state.batch.LendTo(result);
    result.nextRow = 0;
    result.nextOffset = 0;
    if (!state.feed) {
        // The rows read before a failure have been handed out: now it shows.
        state.failed = !state.error.empty();
        return false;
    }
    RowFeed::Status status;
    try {
        // An empty batch with kRows is asked for again, as returning it would look like the end.
        do status = state.feed->Fill(state.batch);
        while (status == RowFeed::kRows && state.batch.Rows() == 0);
        if (status == RowFeed::kFailed) {
            state.error = state.feed->Error();
            state.state = state.feed->SqlState();
        }
    } catch (const std::bad_alloc &) {
        status = RowFeed::kFailed;
        state.error = "out of memory";
        state.state.clear();
        state.batch.Restart();
    }
    state.batch.LendTo(result);
    // Spent: the engine is free for other statements from here on.
    if (status != RowFeed::kRows) state.feed.reset();
    if (result.rowCount > 0) return true;
    state.failed = status == RowFeed::kFailed;
    return false;
}

// Deleting the state frees the batch's buffers, so the pointers lent to the result are cleared.
void EndStream(m_result &result) {
    delete result.stream;
    result.stream = nullptr;
    result.values = nullptr;
    result.nulls = nullptr;
}

std::size_t RowsRead(const m_result *result) {
    return result ? result->rowsBefore + result->rowCount : 0;
}

std::size_t RowsFetched(const m_result *result) {
    return result ? result->rowsBefore + result->nextRow : 0;
}

const StreamState *StreamFailure(const m_result *result) {
    return result && result->stream && result->stream->failed ? result->stream : nullptr;
}

}  // namespace msql
