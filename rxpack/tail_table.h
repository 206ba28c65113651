/*
 * tail_table.h - keeping Regina's compound-variable tables from being rebuilt
 * over and over while the package sets many tails of one stem.
 *
 * Regina keeps the tails of a stem in a hash table. It rebuilds the table
 * when the collisions it meets outgrow the accesses it has seen; a set
 * through the variable pool counts the collisions of its chain walk but not
 * itself as an access, so a long run of sets rebuilds the table every few
 * sets and filling a stem becomes quadratic (6 s for 8,000 rows of 4
 * columns, against milliseconds in plain REXX). A fetch through the variable
 * pool does count as an access. Before each set the package therefore
 * fetches STEM.0 (never creating or changing anything) as often as the set
 * is expected to collide: half the tails already set under that stem with
 * the same hash, plus one (a third of them is already too few: the fill
 * turns quadratic again). A tail first of its hash still meets the tails
 * that the table's size puts in its chain; with no fetch for those, a wide
 * result of distinct hashes (C1 .. C500) had its table rebuilt at the same
 * size 140 times in 250,000 sets, which cost it half its time. One fetch
 * for every eighth such tail keeps the rebuilds near the table's growth
 * (measured from 20,000 x 20 to 1,000 x 1,000; every second one costs more
 * than the rebuilds it saves on long fills, every 32nd is too few).
 *
 * The hash, as measured on Regina 3.6 (which of several tail families stay
 * linear with exactly one fetch per set, and which need more): the sum of
 * the tail's characters other than digits and dots, letters counted in lower
 * case, plus the value of each run of digits. Dots count for nothing and do
 * not end a run, so C1.5 reads as C15 and C5.1 as C51, while ID.212 and
 * NAME.0 land together, as do anagrams (ABCD.7, DCBA.7), names with equal
 * letter sums (AZ.7, BY.7) and letter-only names whose sums differ by less
 * than the row count (COLAA.8, COLAB.7). The counts live for one external
 * function call, which is what a fill from one result set is.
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
