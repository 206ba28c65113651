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
#include <vector>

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
    std::uint32_t run_ = 0; /* the digits read since the last character that ends a run */
};

/* PrepareTailSet for STEM.TAIL given as the stem and the tail's hash. */
TailFetches PrepareTailSet(std::string_view stem, std::uint32_t tailHash);

/* Forgets the counts: called at the start of every external function. */
void ResetTailCounts();

/*
 * The counts of one external function call, kept in the package's state
 * (package_state.h): tails already set per hash value for a few stems at
 * once, since a fill interleaves its stem with SQLCA. and the ".0" tails.
 * Small hashes (letters plus row numbers) are counted in a flat array, the
 * large ones (a column name with digits reads as the digits followed by the
 * row number) in an open-addressed table.
 */
class TailCounts {
public:
    struct Stem;
    /* The counts of stem, taking over the slot used longest ago when it has none. */
    Stem &For(std::string_view stem);
    Stem &Find(std::string_view stem);
    void Reset();

    class Large {
    public:
        std::uint32_t &operator[](std::uint32_t hash);
        void clear() { slots_.clear(), used_ = 0; }

    private:
        struct Slot {
            std::uint32_t hash = 0;
            std::uint32_t count = 0;
            bool taken = false;
        };
        Slot &Find(std::uint32_t hash);
        void Grow();
        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    struct Stem {
        std::string stem;
        std::string stemZero; /* STEM.0, the variable fetched */
        std::vector<std::uint32_t> flat;
        Large large;
        std::uint32_t firsts = 0; /* tails set that were the first of their hash */

        std::uint32_t &CountOf(std::uint32_t hash);
        void Clear();
    };

private:
    static constexpr std::uint32_t kFlatHashes = 1u << 21;
    static constexpr std::size_t kTrackedStems = 4;
    Stem stems_[kTrackedStems];
    std::size_t nextSlot_ = 0;
    Stem *lastUsed_ = nullptr; /* the stem of the last set, which the next one usually shares */
};

inline TailCounts::Stem &TailCounts::For(std::string_view stem) {
    if (lastUsed_ != nullptr && lastUsed_->stem == stem) return *lastUsed_;
    return Find(stem);
}

#endif
