// Access counting for Regina's stem tables; see tail_table.h for why.
#include "rxpack/tail_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rxpack/rexx_api.h"

namespace {
// Tails already set per hash value: small hashes (letters plus row numbers)
// in a flat array, the rare huge ones in a map.
constexpr std::uint32_t kFlatHashes = 1u << 21;

struct StemCounts {
    std::string stem;
    std::string stemZero;  // STEM.0, the variable fetched
    std::vector<std::uint32_t> flat;
    std::unordered_map<std::uint32_t, std::uint32_t> large;

    std::uint32_t &CountOf(std::uint32_t hash) {
        if (hash >= kFlatHashes) return large[hash];
        if (hash >= flat.size()) flat.resize(std::max<std::size_t>(hash + 1, flat.size() * 2), 0);
        return flat[hash];
    }
    void Clear() {
        stem.clear();
        stemZero.clear();
        flat.clear();
        large.clear();
    }
};

// A few stems at once: a fill interleaves its stem with SQLCA. and the ".0" tails.
constexpr std::size_t kTrackedStems = 4;
StemCounts g_stems[kTrackedStems];
std::size_t g_nextSlot = 0;

std::uint32_t TailHash(std::string_view tail) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < tail.size();) {
        unsigned char c = static_cast<unsigned char>(tail[i]);
        if (c >= '0' && c <= '9') {
            std::uint32_t run = 0;
            for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i)
                run = run * 10u + static_cast<std::uint32_t>(tail[i] - '0');
            sum += run;
        } else {
            sum += (c >= 'A' && c <= 'Z') ? c + 32u : c;
            ++i;
        }
    }
    return sum;
}

StemCounts &CountsFor(std::string_view stem) {
    for (StemCounts &counts : g_stems)
        if (counts.stem == stem) return counts;
    StemCounts &slot = g_stems[g_nextSlot];
    g_nextSlot = (g_nextSlot + 1) % kTrackedStems;
    slot.Clear();
    slot.stem.assign(stem);
    slot.stemZero.assign(stem);
    slot.stemZero += ".0";
    return slot;
}

void FetchStemZero(const std::string &stemZero) {
    char buffer[64];
    SHVBLOCK block{};
    block.shvcode = RXSHV_FETCH;
    block.shvname.strptr = const_cast<char *>(stemZero.data());
    block.shvname.strlength = stemZero.size();
    block.shvnamelen = stemZero.size();
    block.shvvalue.strptr = buffer;
    block.shvvalue.strlength = sizeof buffer;
    block.shvvaluelen = sizeof buffer;
    RexxVariablePool(&block);  // only its counting matters; the value is not used
}
}  // namespace

void PrepareTailSet(const char *name, std::size_t nameLength) {
    std::string_view whole(name, nameLength);
    std::size_t dot = whole.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == nameLength)
        return;  // not a compound with a tail
    std::string_view stem = whole.substr(0, dot);
    StemCounts &counts = CountsFor(stem);
    std::uint32_t &alreadySet = counts.CountOf(TailHash(whole.substr(dot + 1)));
    std::uint32_t fetches = alreadySet / 2 + 1;
    ++alreadySet;
    for (std::uint32_t i = 0; i < fetches; ++i) FetchStemZero(counts.stemZero);
}

void ResetTailCounts() {
    for (StemCounts &counts : g_stems) counts.Clear();
}
