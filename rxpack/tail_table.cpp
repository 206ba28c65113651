// Access counting for Regina's stem tables; see tail_table.h for why.
#include "rxpack/tail_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Tails already set per hash value: small hashes (letters plus row numbers)
// in a flat array; the large ones (a column name with digits reads as the
// digits followed by the row number) in an open-addressed table.
constexpr std::uint32_t kFlatHashes = 1u << 21;

class LargeCounts {
public:
    std::uint32_t &operator[](std::uint32_t hash) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Slot &slot = Find(hash);
        if (!slot.taken) {
            slot = Slot{hash, 0, true};
            ++used_;
        }
        return slot.count;
    }
    void clear() {
        slots_.clear();
        used_ = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t count = 0;
        bool taken = false;
    };
    Slot &Find(std::uint32_t hash) {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (hash * 2654435761u) & mask;; i = (i + 1) & mask)
            if (!slots_[i].taken || slots_[i].hash == hash) return slots_[i];
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
        old.swap(slots_);
        for (const Slot &slot : old)
            if (slot.taken) Find(slot.hash) = slot;
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

struct StemCounts {
    std::string stem;
    std::string stemZero;  // STEM.0, the variable fetched
    std::vector<std::uint32_t> flat;
    // The hashes counted in `flat` since it was last cleared: a call that
    // sets a few variables (SQLCA.ROWCOUNT at each one-row fetch) clears
    // only those, not the whole array its largest hash made.
    std::vector<std::uint32_t> touched;
    LargeCounts large;
    std::uint32_t firsts = 0;  // tails set that were the first of their hash

    std::uint32_t &CountOf(std::uint32_t hash) {
        if (hash >= kFlatHashes) return large[hash];
        if (hash >= flat.size()) flat.resize(std::max<std::size_t>(hash + 1, flat.size() * 2), 0);
        if (flat[hash] == 0) touched.push_back(hash);
        return flat[hash];
    }
    void Clear() {
        stem.clear();
        stemZero.clear();
        if (touched.size() > flat.size() / 16) {
            std::fill(flat.begin(), flat.end(), 0);
        } else {
            for (std::uint32_t hash : touched) flat[hash] = 0;
        }
        touched.clear();
        large.clear();
        firsts = 0;
    }
};

// A few stems at once: a fill interleaves its stem with SQLCA. and the ".0" tails.
constexpr std::size_t kTrackedStems = 4;
StemCounts g_stems[kTrackedStems];
std::size_t g_nextSlot = 0;
StemCounts *g_lastUsed = nullptr;  // the stem of the last set, which the next one usually shares

StemCounts &CountsFor(std::string_view stem) {
    if (g_lastUsed != nullptr && g_lastUsed->stem == stem) return *g_lastUsed;
    for (StemCounts &counts : g_stems)
        if (counts.stem == stem) return *(g_lastUsed = &counts);
    StemCounts &slot = g_stems[g_nextSlot];
    g_nextSlot = (g_nextSlot + 1) % kTrackedStems;
    slot.Clear();
    slot.stem.assign(stem);
    slot.stemZero.assign(stem);
    slot.stemZero += ".0";
    return *(g_lastUsed = &slot);
}
}  // namespace

// The hash Regina files a tail under (before its table's size is applied).
void TailHash::Read(std::string_view characters) {
    for (char ch : characters) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= '0' && c <= '9') {
            run_ = run_ * 10u + (c - '0');
        } else if (c != '.') {
            sum_ += run_ + ((c >= 'A' && c <= 'Z') ? c + 32u : c);
            run_ = 0;
        }
    }
}

TailFetches PrepareTailSet(std::string_view stem, std::uint32_t tailHash) {
    StemCounts &counts = CountsFor(stem);
    std::uint32_t &alreadySet = counts.CountOf(tailHash);
    std::uint32_t count = alreadySet != 0 ? alreadySet / 2 + 1 : ++counts.firsts % 8 == 0 ? 1 : 0;
    TailFetches fetches{count, &counts.stemZero};
    ++alreadySet;
    return fetches;
}

TailFetches PrepareTailSet(std::string_view name) {
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return {};  // not a compound with a tail
    TailHash hash;
    hash.Read(name.substr(dot + 1));
    return PrepareTailSet(name.substr(0, dot), hash.Value());
}

void ResetTailCounts() {
    for (StemCounts &counts : g_stems) counts.Clear();
}
