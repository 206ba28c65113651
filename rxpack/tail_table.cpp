// Access counting for Regina's stem tables; see tail_table.h for why.
#include "rxpack/tail_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/package_state.h"
#include "rxpack/rexx_api.h"

TailCounts::Stem &TailCounts::Find(std::string_view stem) {
    for (Stem &counts : stems_)
        if (counts.stem == stem) return *(lastUsed_ = &counts);
    Stem &slot = stems_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % kTrackedStems;
    slot.Clear();
    slot.stem.assign(stem);
    slot.stemZero.assign(stem);
    slot.stemZero += ".0";
    slot.checkedCall = call_;
    return *(lastUsed_ = &slot);
}

// The counts of a stem are the package's own sets since it last found the
// stem without its tails. In a new call the script may have dropped the
// stem: the last tail the package created is fetched once to see.
void TailCounts::Recheck(Stem &counts) {
    counts.checkedCall = call_;
    if (counts.lastNew.empty()) return;
    char value[1];
    SHVBLOCK fetch{};
    fetch.shvcode = RXSHV_FETCH;
    fetch.shvname.strptr = counts.lastNew.data();
    fetch.shvname.strlength = counts.lastNew.size();
    fetch.shvnamelen = counts.lastNew.size();
    fetch.shvvalue.strptr = value;
    fetch.shvvalue.strlength = sizeof value;
    fetch.shvvaluelen = sizeof value;
    RexxVariablePool(&fetch);
    if (fetch.shvret & (RXSHV_NEWV | RXSHV_BADN | RXSHV_MEMFL)) counts.Forget();
}

void TailCounts::Reset() {
    for (Stem &counts : stems_) counts.Clear();
    lastUsed_ = nullptr;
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

void TailCounts::Stem::Forget() {
    flat.clear();
    large.clear();
    beyond = 0;
    tails = 0;
    steps = 0;
    fetches = 0;
    lastNew.clear();
    refilling = false;
}

void TailCounts::Stem::Clear() {
    Forget();
    stem.clear();
    stemZero.clear();
    checkedCall = 0;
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
    // The set walks past the tails of its hash (all of them when its own is
    // new); the table is rebuilt once the steps walked outgrow twice the
    // accesses plus one, and only the fetches count as accesses. A small
    // table is rebuilt for less than the fetches would cost.
    std::uint32_t count = 0;
    // Setting tails that are there already adds none: the table's size
    // stays, so after at most one rebuild Regina only resets its counts.
    if (counts.tails >= TailCounts::kSmallTable && !counts.refilling) {
        counts.steps += alreadySet;
        // A hash beyond the tails the table holds may share its chain with
        // other hashes (the table has at least as many chains as tails):
        // half a step each, on the average.
        if (tailHash >= counts.tails && ++counts.beyond % 2 == 0) ++counts.steps;
        if (counts.steps > 2 * counts.fetches + 1) {
            count = static_cast<std::uint32_t>((counts.steps - 2 * counts.fetches) / 2);
            counts.fetches += count;
        }
    }
    ++alreadySet;
    ++counts.tails;
    return TailFetches{count, &counts.stemZero, &counts, tailHash};
}

void NoteTailExisted(const TailFetches &fetches) {
    auto *counts = static_cast<TailCounts::Stem *>(fetches.stem);
    if (counts == nullptr) return;
    // The table holds no more tails than before.
    std::uint32_t &alreadySet = counts->CountOf(fetches.hash);
    if (alreadySet > 0) --alreadySet;
    if (counts->tails > 0) --counts->tails;
}

void NoteTailGroup(const TailFetches &fetches, bool created, std::string_view name) {
    auto *counts = static_cast<TailCounts::Stem *>(fetches.stem);
    if (counts == nullptr) return;
    counts->refilling = !created;
    if (created) counts->lastNew.assign(name);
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

void BeginTailCall() { ThePackageState().tails.BeginCall(); }
