// Compiled statements kept by their text; see statement_cache.h.
#include "msqlclient/sqlite/statement_cache.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace msql {

// Any difference in version, higher or lower, empties the list; the hashes in seen_ and the serial
// counter survive it.
void SqliteStatementCache::Forget(long long schemaVersion) {
    if (schemaVersion == version_) return;
    entries_.clear();
    version_ = schemaVersion;
}

SqliteStatementCache::Kept *SqliteStatementCache::Find(std::string_view text,
                                                       std::span<const std::string_view> written,
                                                       long long schemaVersion) {
    Forget(schemaVersion);
    // A literal must match as written unless it was lifted: with only the second of two lifted, a
    // kept (1, 2) serves (1, 7) but not (3, 2).
    auto matches = [&](const std::unique_ptr<Kept> &entry) {
        if (entry->text != text || entry->literals.size() != written.size()) return false;
        for (std::size_t i = 0; i < written.size(); ++i)
            if (!entry->liftedAt[i] && entry->literals[i] != written[i]) return false;
        return true;
    };
    // Searched from the most recently used end. With A B C D kept and B found, found.base() - 1
    // points at B and the rotation leaves A C D B.
    auto found = std::find_if(entries_.rbegin(), entries_.rend(), matches);
    if (found == entries_.rend()) return nullptr;
    // Moved to the end, as the one used last.
    std::rotate(found.base() - 1, found.base(), entries_.end());
    return entries_.back().get();
}

bool SqliteStatementCache::SeenBefore(std::string_view text) {
    // A collision of hashes only keeps a query one run early.
    std::size_t hash = std::hash<std::string_view>{}(text);
    if (std::find(seen_.begin(), seen_.end(), hash) != seen_.end()) return true;
    // A ring: the oldest hash is overwritten, and a hit above does not renew its slot.
    seen_[nextSeen_] = hash;
    nextSeen_ = (nextSeen_ + 1) % seen_.size();
    return false;
}

void SqliteStatementCache::Keep(long long schemaVersion, Kept kept) {
    Forget(schemaVersion);
    if (entries_.size() == kCapacity) entries_.erase(entries_.begin());
    // Counted from 1, so that 0 can mean no statement.
    kept.serial = ++serials_;
    kept.liftedAt.assign(kept.literals.size(), 0);
    for (const lang::LiftedLiteral &literal : kept.lifted) kept.liftedAt[literal.literal] = 1;
    entries_.push_back(std::make_unique<Kept>(std::move(kept)));
}

}  // namespace msql
