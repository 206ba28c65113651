// result_set.h - the stored result of a query: its compact layout, the
// builder the engines fill row by row, and the cursor functions behind
// msqlFetchRow/msqlFetchField.
//
// Layout: all non-null values of the result sit in one buffer, row after
// row, each as its length (a base-128 varint: one byte below 128) followed
// by its bytes and a terminating NUL, so a value holding a NUL byte keeps its
// whole length. An SQL NULL takes no space there and is marked in a bitmap of
// one bit per cell (allocated only once a NULL occurs). Rows are read
// forwards, so no per-row index is kept: the fetch cursor remembers where the
// next row starts, and msqlFetchRow fills one row array of char pointers and
// one of lengths for the current row. The stored size stays close to the
// size of the values' text, plus two bytes per short value.
//
// A streamed result (see row_feed.h) has the same layout for one batch of
// rows at a time: when the batch is read, the fetch refills it from the
// engine, so the result never holds more than one batch.
#ifndef MSQLCLIENT_RESULT_SET_H
#define MSQLCLIENT_RESULT_SET_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "msqlclient/msql.h"

namespace msql {
struct StreamState;
}

// Completes the declaration of msql.h. Every block is from MemAlloc.
struct m_result {
    char *values;            // NUL-terminated values of all rows
    std::size_t valuesSize;  // bytes used in `values`
    unsigned char *nulls;    // one bit per cell, set for SQL NULL; null when there is none
    std::size_t rowCount;
    int fieldCount;
    m_field *fields;            // fieldCount descriptions
    char *fieldText;            // the names and tables the descriptions point into
    char **row;                 // the row array handed out by msqlFetchRow
    std::size_t *lengths;       // the lengths of that row's values
    std::size_t nextRow;        // index of the row the next fetch returns
    std::size_t nextOffset;     // where that row starts in `values`
    int fieldCursor;            // index of the field the next msqlFetchField returns
    std::size_t textBytes;      // length of all values' text, terminators not counted
    std::size_t storedBytes;    // bytes allocated for the whole result
    msql::StreamState *stream;  // a streamed result's feed and batch, else null
    std::size_t rowsBefore;     // rows of the batches before the one held
};

namespace msql {

void FreeResult(m_result *result);

struct ResultDeleter {
    void operator()(m_result *result) const { FreeResult(result); }
};
using ResultPtr = std::unique_ptr<m_result, ResultDeleter>;

// A field description before it is stored.
struct FieldSpec {
    std::string name;
    std::string table;
    int type = CHAR_TYPE;
    int length = 0;
    int flags = 0;
};

// Collects values cell by cell (row-major) and hands out the finished
// result. Every method reporting false (or null) ran out of memory; the
// builder then still owns and frees what it had.
class ResultBuilder {
public:
    ResultBuilder() = default;
    ~ResultBuilder();
    ResultBuilder(const ResultBuilder &) = delete;
    ResultBuilder &operator=(const ResultBuilder &) = delete;

    // Room for a value of at most `maxLength` bytes at the end of the
    // buffer, to be written in place and closed with CommitValue. The
    // pointer is good until the next call on the builder.
    char *ReserveValue(std::size_t maxLength);
    // Closes the value written at the ReserveValue pointer.
    void CommitValue(std::size_t length);
    bool AppendValue(const char *text, std::size_t length);
    bool AppendNull();
    void EndRow() { ++rowCount_; }

    std::size_t Rows() const { return rowCount_; }
    std::size_t Bytes() const { return size_; }
    // Empties the builder for the next batch, keeping its memory.
    void Restart();
    // Lends the batch built to `result` (the builder keeps owning it).
    void LendTo(m_result &result) const;

    // The finished result, or null when out of memory.
    m_result *Finish(const std::vector<FieldSpec> &fields);

private:
    bool Grow(std::size_t needed);

    char *values_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    unsigned char *nulls_ = nullptr;
    std::size_t nullsCapacity_ = 0;
    std::size_t cellCount_ = 0;
    std::size_t rowCount_ = 0;
    std::size_t textBytes_ = 0;
};

// The cursors, for the C functions.
m_row FetchRow(m_result *result);
const std::size_t *FetchLengths(const m_result *result);
void SeekRow(m_result *result, int position);
m_field *FetchField(m_result *result);
void SeekField(m_result *result, int position);

}  // namespace msql

#endif
