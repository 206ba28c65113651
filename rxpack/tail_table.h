/*
 * tail_table.h - keeping Regina's compound-variable tables from being
 * rebuilt over and over while the package sets many tails of one stem.
 *
 * Regina rebuilds a stem's tail table when the chain steps its lookups walk
 * outgrow twice the accesses it has counted (plus one) since it last built
 * or reset the table, and a set through the variable pool walks the chain of
 * its hash but counts no access, so a long run of sets would make a fill
 * quadratic. A fetch does count as an access. Contract: before each set of
 * STEM.TAIL the package fetches STEM.0 (which creates and changes nothing)
 * PrepareTailSet's count of times: as many as keep the steps the package's
 * sets have walked under the stem within twice the fetches plus one (a fill
 * of many rows holds STEM.0 set meanwhile, which Regina fetches faster:
 * StemZeroHold in variables.h). A set
 * is counted as walking every tail of its hash set there before, and half a
 * step more when its hash is beyond the number of tails the stem holds (the
 * table's size may then give its chain to other hashes too). There are none
 * while the stem holds fewer than 32 of the package's tails, whose table is
 * rebuilt for less than the fetches cost, and none after a group of sets
 * that created no tail (a stem filled again with the same names: its table
 * keeps its size, so Regina rebuilds it at most once and then only resets
 * its counts).
 *
 * The counts of a stem last from call to call: a stem filled again, or
 * filled with other columns, still meets the tails set before. A set that
 * finds its variable there already leaves the count as it was
 * (NoteTailExisted), and at its first set in a call the package fetches the
 * last tail it created under the stem: when the script has dropped it, the
 * counts of that stem start again from none.
 *
 * The hash is Regina 3.6's (kMeasuredInterpreter; a test checks the
 * interpreter linked is that one): the sum of the tail's characters other
 * than digits and dots, letters counted in lower case, plus the value of
 * each run of digits; a dot counts for nothing and does not end a run.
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
    const std::string *stemZero = nullptr; /* STEM.0, kept by the tail table until
                                              it tracks other stems in its place
                                              (a few); a group of sets sets one */
    void *stem = nullptr;                  /* the stem's counts, for the Note calls */
    std::uint32_t hash = 0;                /* the tail's hash */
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

/* After the set prepared as fetches: the variable was there already. */
void NoteTailExisted(const TailFetches &fetches);
/* After the sets of one call of the variable pool, for the last of them
 * prepared with fetches that created its variable (created true; name is its
 * name, the stem's newest tail) or, when none did, for the last so prepared. */
void NoteTailGroup(const TailFetches &fetches, bool created, std::string_view name);

/* A new external function call: the script ran since the last one. */
void BeginTailCall();
/* Forgets every count, as for stems never used. */
void ResetTailCounts();

/*
 * The counts of the package's sets, kept in the package's state
 * (package_state.h): tails already set per hash value for a few stems at
 * once, since a fill interleaves its stem with SQLCA. and the ".0" tails.
 * Small hashes (letters plus row numbers) are counted in a flat array, the
 * large ones (a column name with digits reads as the digits followed by the
 * row number) in an open-addressed table.
 */
class TailCounts {
public:
    /* Below this many tails a stem's table is rebuilt for less than fetches cost. */
    static constexpr std::uint64_t kSmallTable = 32;
    struct Stem;
    /* The counts of stem, taking over the slot used longest ago when it has none. */
    Stem &For(std::string_view stem);
    Stem &Find(std::string_view stem);
    void Reset();
    void BeginCall() { ++call_; }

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
        std::uint32_t beyond = 0;  /* tails set with a hash beyond the tails held */
        std::uint64_t tails = 0;   /* tails set under the stem that are there still */
        std::uint64_t steps = 0;   /* the chain steps the sets have walked */
        std::uint64_t fetches = 0; /* the fetches made before them */
        std::string lastNew;       /* the last tail the package created under the stem */
        bool refilling = false;    /* the last group of sets under the stem created no tail */
        std::uint64_t checkedCall = 0;

        std::uint32_t &CountOf(std::uint32_t hash);
        /* Forgets the tails (the stem is taken to have none), keeping its name. */
        void Forget();
        void Clear();
    };

private:
    static constexpr std::uint32_t kFlatHashes = 1u << 21;
    void Recheck(Stem &counts);
    static constexpr std::size_t kTrackedStems = 4;
    Stem stems_[kTrackedStems];
    std::size_t nextSlot_ = 0;
    Stem *lastUsed_ = nullptr; /* the stem of the last set, which the next one usually shares */
    std::uint64_t call_ = 1;   /* the external function call running */
};

inline TailCounts::Stem &TailCounts::For(std::string_view stem) {
    Stem &found = lastUsed_ != nullptr && lastUsed_->stem == stem ? *lastUsed_ : Find(stem);
    // A small stem (SQLCA., one row's names) gets no fetches, whatever its
    // counts: it is not worth a look every call.
    if (found.checkedCall != call_ && found.tails >= kSmallTable) Recheck(found);
    return found;
}

#endif
