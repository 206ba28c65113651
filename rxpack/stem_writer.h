/*
 * stem_writer.h - rows of values into STEM.TAIL.n, one call of the variable
 * pool a row, at a cost linear in the rows however the tails hash.
 *
 * The caller hands over a stem, the tails of its columns and, row by row,
 * the values; the writer forms the names once for a stem and set of tails,
 * continues their tail hash with each row number, and chains the fetches
 * that keep Regina's stem table from being rebuilt (tail_table.h) with the
 * sets. One writer serves one fill at a time; everything runs on the
 * interpreter's one thread.
 */
#ifndef RXPACK_STEM_WRITER_H
#define RXPACK_STEM_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/tail_table.h"
#include "rxpack/variables.h"

class StemWriter {
public:
    /*
     * Makes STEM.TAIL the names of the row, one per element of tails(),
     * unless stem and tailsId are those of the names already made: then
     * tails() is not called and true is returned. tailsId is the caller's
     * number for one set of tails, never given to another set (0: none).
     */
    template <typename Tails>
    bool UseNames(std::string_view stem, std::uint64_t tailsId, Tails tails) {
        reused_ = whole_ && tailsId_ == tailsId && stem_ == stem;
        if (!reused_) MakeNames(stem, tailsId, tails());
        return reused_;
    }

    /* Starts a row: STEM.TAIL.number for each name (number 0 for the counts). */
    void BeginRow(std::uint32_t number);
    /* Starts the row of the names STEM.TAIL themselves (one row a call). */
    void BeginUnnumberedRow();
    /* The value of the next name of the row, borrowed until EndRow. */
    void Add(const char *value, std::size_t length);
    /* Sets the row's variables: 0, or 1 when the interpreter refused any. */
    int EndRow();

private:
    void MakeNames(std::string_view stem, std::uint64_t tailsId, std::vector<std::string> tails);
    TailFetches FetchesOf(std::size_t column) const;

    std::string stem_;
    std::uint64_t tailsId_ = 0;
    std::vector<std::string> names_;  // STEM.TAIL per column
    std::vector<std::size_t> dots_;   // where each name's stem ends
    std::vector<TailHash> hashes_;    // of what follows, which the row number continues
    bool whole_ = false;              // false while names are made: a shortage leaves none
    bool reused_ = false;             // the last UseNames found its names made
    bool allExisted_ = false;         // the last unnumbered row created no variable

    // The row being written.
    char digits_[16];
    std::string_view rowText_;  // the row number in decimal, empty for none
    std::uint32_t rowNumber_ = 0;
    std::uint32_t rowScale_ = 1;  // 10 to the power of the row number's digits
    bool keepTable_ = true;
    bool unnumbered_ = false;
    std::size_t column_ = 0;
    VariableBatch batch_;
};

#endif
