// row_feed.h - results read from their engine as they are fetched.
//
// A RowFeed hands out the rows of a query still running in its engine, a
// bounded batch at a time. A streamed result holds the feed and one batch,
// and the fetch that finds the batch read asks the feed for the next one,
// so its memory does not grow with the rows.
#ifndef MSQLCLIENT_ROW_FEED_H
#define MSQLCLIENT_ROW_FEED_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "msqlclient/result_set.h"

namespace msql {

class RowFeed {
public:
    enum Status {
        kRows,    // rows were added
        kEnd,     // the result is read to its end: none added
        kFailed,  // the reason is in Error() (and SqlState())
    };
    virtual ~RowFeed() = default;

    // The descriptions of the result's columns as far as the rows read so
    // far tell them (an engine that learns a computed column's type from
    // its values knows it from the first batch on).
    virtual std::vector<FieldSpec> Fields() const = 0;

    // Adds the next batch of rows to `builder` (BatchLimit says when it is
    // full). After kEnd or kFailed the feed is spent. May throw
    // std::bad_alloc, which spends it too.
    virtual Status Fill(ResultBuilder &builder) = 0;

    const std::string &Error() const { return error_; }
    const std::string &SqlState() const { return state_; }

protected:
    Status Failed(std::string error, std::string state = {}) {
        error_ = std::move(error);
        state_ = std::move(state);
        return kFailed;
    }

    std::string error_;
    std::string state_;
};

// The end of one batch: so many rows, or so many bytes of values, added
// since it began, whichever comes first.
class BatchLimit {
public:
    static constexpr std::size_t kRows = 1024;
    static constexpr std::size_t kBytes = 256 * 1024;

    explicit BatchLimit(const ResultBuilder &builder)
        : builder_(builder), rows_(builder.Rows()), bytes_(builder.Bytes()) {}
    bool Full() const {
        return builder_.Rows() - rows_ >= kRows || builder_.Bytes() - bytes_ >= kBytes;
    }

private:
    const ResultBuilder &builder_;
    std::size_t rows_, bytes_;
};

// A streamed result of `feed`'s rows, its first batch read, so that a
// query failing at once fails here. Null, with `status` kFailed and the
// reason in the feed (or "out of memory" thrown as std::bad_alloc), when
// it cannot be made.
m_result *StartStream(std::unique_ptr<RowFeed> &feed, RowFeed::Status &status);

// What a streamed result keeps: its feed while rows may follow, the batch
// being read, and why it ended early, if it did. The rows a failing batch
// had read are handed out first; the fetch after them fails.
struct StreamState {
    std::unique_ptr<RowFeed> feed;
    ResultBuilder batch;
    bool failed = false;       // the fetches from now on fail
    std::string error, state;  // why the feed failed, once it has
};

// The next batch of a streamed result into its rows; false at its end or
// when the feed failed (the result then says so: StreamFailed).
bool NextBatch(m_result &result);

// Lets go of a streamed result's feed and batch.
void EndStream(m_result &result);

// The rows a result has read from its engine so far: all of a stored
// result's, and of a streamed one those of the batches read until now.
std::size_t RowsRead(const m_result *result);

// The rows FetchRow has handed out.
std::size_t RowsFetched(const m_result *result);

// The reason a streamed result ended early, or null when it did not.
const StreamState *StreamFailure(const m_result *result);

}  // namespace msql

#endif
