/*
 * tail_table.h - keeping Regina's compound-variable tables from being
 * rebuilt over and over while the package sets many tails of one stem.
 *
 * Regina rebuilds a stem's tail table when the collisions it meets outgrow
 * the accesses it has counted, and a set through the variable pool counts
 * collisions but no access, so a long run of sets would make a fill
 * quadratic. A fetch does count as an access. Contract: before each set of
 * STEM.TAIL the package fetches STEM.0 (which creates and changes nothing)
 * PrepareTailSet's count of times: half the tails already set under the stem
 * with the same hash, plus one; for a tail first of its hash, one fetch every
 * eighth such tail. With that, filling a stem stays linear in the rows for
 * every family of tails the stem-fill tests drive, and the fetches cost less
 * than the rebuilds they save.
 *
 * The hash is Regina 3.6's (kMeasuredInterpreter; a test checks the
 * interpreter linked is that one): the sum of the tail's characters other
 * than digits and dots, letters counted in lower case, plus the value of
 * each run of digits; a dot counts for nothing and does not end a run. The
 * counts live for one external function call, which is what a fill from one
 * result set is.
 */
#ifndef RXPACK_TAIL_TABLE_H
#define RXPACK_TAIL_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/* The interpreter this hash was measured on, as its version text starts. */
constexpr std::string_view kMeasuredInterpreter = "REXX-Regina_3.6";

/* The fetches of STEM.0 that keep a stem's table from being rebuilt by one set. */
struct TailFetches {
    std::uint32_t count = 0;               /* 0 for a name without a tail */
    const std::string *stemZero = nullptr; /* STEM.0; valid until the next call */
};

/*
 * The fetches to make before setting name (counted as set from then on).
 * The package makes them itself, chained with the set.
 */
TailFetches PrepareTailSet(std::string_view name);

/*
 * The hash read character by character: a fill that sets COLUMN.1,
 * COLUMN.2 ... reads "COLUMN." once and only the row number for each name.
 */
class TailHash {
public:
    void Read(std::string_view characters);
    std::uint32_t Value() const { return sum_ + run_; }
    /* Value() after reading the decimal digits of number, which are as many
     * as scale has zeros (scale 1 for none): one sum for each name of a row. */
    std::uint32_t ValueAfter(std::uint32_t number, std::uint32_t scale) const {
        return sum_ + run_ * scale + number;
    }

private:
    std::uint32_t sum_ = 0;
    std::uint32_t run_ = 0;  // the digits read since the last character that ends a run
};

/* PrepareTailSet for STEM.TAIL given as the stem and the tail's hash. */
TailFetches PrepareTailSet(std::string_view stem, std::uint32_t tailHash);

/* Forgets the counts: called at the start of every external function. */
void ResetTailCounts();

#endif
