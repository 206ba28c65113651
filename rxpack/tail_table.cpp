// Access counting for Regina's stem tables; see tail_table.h for why.
#include "rxpack/tail_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/package_state.h"

TailCounts::Stem &TailCounts::Find(std::string_view stem) {
    for (Stem &counts : stems_)
        if (counts.stem == stem) return *(lastUsed_ = &counts);
    Stem &slot = stems_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % kTrackedStems;
    slot.Clear();
    slot.stem.assign(stem);
    slot.stemZero.assign(stem);
    slot.stemZero += ".0";
    return *(lastUsed_ = &slot);
}

void TailCounts::Reset() {
    for (Stem &counts : stems_) counts.Clear();
}

std::uint32_t &TailCounts::Large::operator[](std::uint32_t hash) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    Slot &slot = Find(hash);
    if (!slot.taken) {
        slot = Slot{hash, 0, true};
        ++used_;
    }
    return slot.count;
}

TailCounts::Large::Slot &TailCounts::Large::Find(std::uint32_t hash) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (hash * 2654435761u) & mask;; i = (i + 1) & mask)
        if (!slots_[i].taken || slots_[i].hash == hash) return slots_[i];
}

void TailCounts::Large::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
    old.swap(slots_);
    for (const Slot &slot : old)
        if (slot.taken) Find(slot.hash) = slot;
}

std::uint32_t &TailCounts::Stem::CountOf(std::uint32_t hash) {
    if (hash >= kFlatHashes) return large[hash];
    if (hash >= flat.size()) flat.resize(std::max<std::size_t>(hash + 1, flat.size() * 2), 0);
    return flat[hash];
}

void TailCounts::Stem::Clear() {
    stem.clear();
    stemZero.clear();
    flat.clear();
    large.clear();
    firsts = 0;
}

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
    TailCounts::Stem &counts = ThePackageState().tails.For(stem);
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

void ResetTailCounts() { ThePackageState().tails.Reset(); }
