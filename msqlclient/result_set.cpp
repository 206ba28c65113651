// result_set.cpp - building, reading and freeing stored results.
#include "msqlclient/result_set.h"

#include <cstdint>
#include <cstring>

#include "msqlclient/row_feed.h"
#include "support/memory.h"

namespace msql {

// Packs result cells into one growing buffer and reads them back row by row. Cells arrive in row
// order through AppendValue, AppendNull or the ReserveValue and CommitValue pair, with EndRow
// closing each row. Finish then moves the buffers into an m_result and clears the builder's
// pointers, so the destructor frees just what was not handed over, while LendTo shares them and
// leaves ownership here. On the reading side FetchRow decodes from nextOffset and advances it with
// nextRow, and SeekRow moves by calling FetchRow.
ResultBuilder::~ResultBuilder() {
    MemFree(values_);
    MemFree(nulls_);
}

bool ResultBuilder::Grow(std::size_t needed) {
    // Doubling keeps appends amortised constant; Finish gives the slack back.
    std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
    // For example, 10000 needed bytes take the capacity from 4096 through 8192 to 16384. The check
    // before doubling keeps it from wrapping round to a small number.
    while (capacity < needed) {
        if (capacity > SIZE_MAX / 2) return false;
        capacity *= 2;
    }
    void *grown = MemRealloc(values_, capacity);
    // The old block is still in values_, so the builder stays usable and frees it later.
    if (!grown) return false;
    values_ = static_cast<char *>(grown);
    capacity_ = capacity;
    return true;
}

namespace {

// Bytes of the varint that holds `length`.
std::size_t PrefixSize(std::size_t length) {
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// The longest prefix a length can need, at 7 bits per byte rounded up: 10 bytes for a 64-bit
// size_t.
constexpr std::size_t kMaxPrefix = (sizeof(std::size_t) * 8 + 6) / 7;

}  // namespace

char *ResultBuilder::ReserveValue(std::size_t maxLength) {
    // Tested by subtraction, because the sum on the next line could overflow for a huge maxLength.
    if (maxLength >= SIZE_MAX - size_ - kMaxPrefix - 1) return nullptr;
    std::size_t needed = size_ + kMaxPrefix + maxLength + 1;
    if (needed > capacity_ && !Grow(needed)) return nullptr;
    return values_ + size_ + 1;  // after a one-byte prefix, moved on if longer
}

// The length must not exceed the one reserved. The prefix size is known only now: for 300 bytes it
// is 2, so the value moves up by one, and the prefix becomes 0xAC (the low seven bits, 44, with
// the continuation bit) and 0x02 (300 >> 7).
void ResultBuilder::CommitValue(std::size_t length) {
    char *start = values_ + size_;
    std::size_t prefix = PrefixSize(length);
    // Must come before the prefix is written, which would overwrite the value's first bytes.
    if (prefix > 1) std::memmove(start + prefix, start + 1, length);
    std::size_t rest = length;
    for (std::size_t i = 0; i + 1 < prefix; ++i, rest >>= 7)
        start[i] = static_cast<char>(0x80 | (rest & 0x7f));
    start[prefix - 1] = static_cast<char>(rest);
    start[prefix + length] = '\0';
    size_ += prefix + length + 1;
    textBytes_ += length;
    ++cellCount_;
}

// A length of zero stores an empty string, which stays distinct from NULL because no bit is set
// for it; `text` is then not read.
bool ResultBuilder::AppendValue(const char *text, std::size_t length) {
    char *place = ReserveValue(length);
    if (!place) return false;
    if (length) std::memcpy(place, text, length);
    CommitValue(length);
    return true;
}

bool ResultBuilder::AppendNull() {
    std::size_t byte = cellCount_ / 8;
    if (byte >= nullsCapacity_) {
        // Sized for all cells so far, so a NULL late in a large result costs
        // one allocation; then doubled like the values.
        std::size_t capacity = nullsCapacity_ ? nullsCapacity_ * 2 : byte + 64;
        // Doubling may fall short when many non-null cells came since the last NULL: 64 bytes
        // cover 512 cells, so a NULL in cell 8000 needs byte 1000 and gets 1064 instead of 128.
        if (capacity <= byte) capacity = byte + 64;
        void *grown = MemRealloc(nulls_, capacity);
        if (!grown) return false;
        nulls_ = static_cast<unsigned char *>(grown);
        // New bytes must start as zero, since a set bit would make FetchRow take a stored value
        // for NULL and lose its place in the buffer.
        std::memset(nulls_ + nullsCapacity_, 0, capacity - nullsCapacity_);
        nullsCapacity_ = capacity;
    }
    // Cell 10, for example, is bit 2 of byte 1.
    nulls_[byte] |= static_cast<unsigned char>(1u << (cellCount_ % 8));
    ++cellCount_;
    return true;
}

// The bitmap has to be cleared because AppendNull only sets bits, and old ones would mark cells of
// the next batch as NULL.
void ResultBuilder::Restart() {
    if (nulls_) std::memset(nulls_, 0, nullsCapacity_);
    size_ = 0;
    cellCount_ = 0;
    rowCount_ = 0;
    textBytes_ = 0;
}

// Copies the pointers and counts as they are now. Later appends may move the buffers, so the batch
// must be lent again after it is filled.
void ResultBuilder::LendTo(m_result &result) const {
    result.values = values_;
    result.valuesSize = size_;
    result.nulls = nulls_;
    result.rowCount = rowCount_;
    result.textBytes = textBytes_;
    result.storedBytes = capacity_ + nullsCapacity_;
}

m_result *ResultBuilder::Finish(const std::vector<FieldSpec> &fields) {
    std::size_t textSize = 0;
    // The two extra bytes are the terminators of the name and the table.
    for (const FieldSpec &field : fields) textSize += field.name.size() + field.table.size() + 2;
    std::size_t count = fields.size();

    auto *result = static_cast<m_result *>(MemAllocZero(sizeof(m_result)));
    if (!result) return nullptr;
    result->fields = static_cast<m_field *>(MemAllocZero(count * sizeof(m_field)));
    result->fieldText = static_cast<char *>(MemAlloc(textSize));
    result->row = static_cast<char **>(MemAllocZero(count * sizeof(char *)));
    result->lengths = static_cast<std::size_t *>(MemAllocZero(count * sizeof(std::size_t)));
    // The zeroed struct lets FreeResult take a half-built result. The value buffers are not in it
    // yet, so the builder keeps them.
    if (!result->fields || !result->fieldText || !result->row || !result->lengths) {
        FreeResult(result);
        return nullptr;
    }
    char *text = result->fieldText;
    for (std::size_t i = 0; i < count; ++i) {
        const FieldSpec &wanted = fields[i];
        m_field &field = result->fields[i];
        field.name = text;
        std::memcpy(text, wanted.name.c_str(), wanted.name.size() + 1);
        text += wanted.name.size() + 1;
        field.table = text;
        std::memcpy(text, wanted.table.c_str(), wanted.table.size() + 1);
        text += wanted.table.size() + 1;
        field.type = wanted.type;
        field.length = wanted.length;
        field.flags = wanted.flags;
    }

    // Hand back the growth slack; a failed shrink leaves the block as it was.
    if (values_ && size_ < capacity_) {
        // At least one byte is requested, so the reallocation is never asked for size zero.
        if (void *shrunk = MemRealloc(values_, size_ ? size_ : 1)) {
            values_ = static_cast<char *>(shrunk);
            capacity_ = size_;
        }
    }
    // The bitmap must cover every cell, also those after the last NULL.
    std::size_t nullsSize = (cellCount_ + 7) / 8;
    // 100 cells need 13 bytes. FetchRow indexes the bitmap without a bounds check, so a failed
    // enlargement fails the whole result, while after a failed shrink the larger block still
    // serves.
    if (nulls_ && nullsSize != nullsCapacity_) {
        void *resized = MemRealloc(nulls_, nullsSize);
        if (resized) {
            nulls_ = static_cast<unsigned char *>(resized);
            if (nullsSize > nullsCapacity_)
                std::memset(nulls_ + nullsCapacity_, 0, nullsSize - nullsCapacity_);
            nullsCapacity_ = nullsSize;
        } else if (nullsSize > nullsCapacity_) {
            FreeResult(result);
            return nullptr;
        }
    }

    // Ownership passes only here, after the last step that can fail.
    result->values = values_;
    result->valuesSize = size_;
    result->nulls = nulls_;
    values_ = nullptr;
    nulls_ = nullptr;
    result->rowCount = rowCount_;
    result->fieldCount = static_cast<int>(count);
    result->textBytes = textBytes_;
    result->storedBytes = sizeof(m_result) +
                          count * (sizeof(m_field) + sizeof(char *) + sizeof(std::size_t)) +
                          textSize + capacity_ + nullsCapacity_;
    return result;
}

void FreeResult(m_result *result) {
    if (!result) return;
    if (result->stream) {
        EndStream(*result);  // its batch holds the values
    } else {
        MemFree(result->values);
        MemFree(result->nulls);
    }
    MemFree(result->fields);
    MemFree(result->fieldText);
    MemFree(result->row);
    MemFree(result->lengths);
    MemFree(result);
}

// Fills the result's one row array, so the next fetch overwrites the pointers of this row. They
// point into `values` itself; nothing is copied.
m_row FetchRow(m_result *result) {
    if (!result) return nullptr;
    if (result->nextRow >= result->rowCount && (!result->stream || !NextBatch(*result)))
        return nullptr;
    // Read only after NextBatch, which may have replaced the buffers and reset the cursor.
    const int fieldCount = result->fieldCount;
    const unsigned char *nulls = result->nulls;
    std::size_t cell = result->nextRow * static_cast<std::size_t>(fieldCount);
    char *value = result->values + result->nextOffset;
    char **row = result->row;
    std::size_t *lengths = result->lengths;
    for (int i = 0; i < fieldCount; ++i, ++cell) {
        if (nulls && (nulls[cell / 8] & (1u << (cell % 8)))) {
            // A NULL has no bytes in the buffer, so `value` stays where it is.
            row[i] = nullptr;
            lengths[i] = 0;
            continue;
        }
        std::size_t length = 0;
        unsigned shift = 0;
        unsigned char byte;
        // Collects seven bits per byte, lowest first, until a byte lacks the high bit: 0xAC 0x02
        // gives 44 + (2 << 7) = 300.
        do {
            byte = static_cast<unsigned char>(*value++);
            length |= static_cast<std::size_t>(byte & 0x7f) << shift;
            shift += 7;
        } while (byte & 0x80);
        row[i] = value;
        lengths[i] = length;
        // The extra byte is the terminating NUL.
        value += length + 1;
    }
    result->nextOffset = static_cast<std::size_t>(value - result->values);
    ++result->nextRow;
    return row;
}

const std::size_t *FetchLengths(const m_result *result) {
    return result && result->nextRow > 0 ? result->lengths : nullptr;
}

// Target 3 fetches rows 0 to 2, so that the next fetch returns row 3. A negative position counts
// as 0, and one past the end stops there.
void SeekRow(m_result *result, int position) {
    if (!result) return;
    if (result->stream) {
        // The rows behind are gone: a streamed result only moves on.
        std::size_t target = position < 0 ? 0 : static_cast<std::size_t>(position);
        while (RowsFetched(result) < target && FetchRow(result)) {
        }
        return;
    }
    // Rows are found by walking from the first, as no row index is kept.
    result->nextRow = 0;
    result->nextOffset = 0;
    std::size_t target = position < 0 ? 0 : static_cast<std::size_t>(position);
    while (result->nextRow < target && result->nextRow < result->rowCount) FetchRow(result);
}

m_field *FetchField(m_result *result) {
    if (!result || result->fieldCursor >= result->fieldCount) return nullptr;
    return &result->fields[result->fieldCursor++];
}

// Clamped to 0 up to fieldCount; at fieldCount the next FetchField returns null.
void SeekField(m_result *result, int position) {
    if (!result) return;
    if (position < 0) position = 0;
    if (position > result->fieldCount) position = result->fieldCount;
    result->fieldCursor = position;
}

}  // namespace msql
