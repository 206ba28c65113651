// Named object tables: chained hash buckets with back links for O(1) removal.
#include "msqldriver/object_table.h"

#include <cstring>

#include "support/memory.h"

namespace {
// The header sits directly before the record, so stepping back one ObjHeader is valid only for
// memory that came from ObjAlloc.
ObjHeader *HeaderOf(void *record) { return static_cast<ObjHeader *>(record) - 1; }
void *RecordOf(ObjHeader *node) { return node ? static_cast<void *>(node + 1) : nullptr; }
}  // namespace

// Bytes are read as unsigned so that a character above 127 cannot push the value below zero. With
// 17 buckets "ab" gives 97 mod 17 = 12, then (12 * 3 + 98) mod 17 = 15; an empty name lands in
// bucket 0.
int ObjHash(const char *name, int size) {
    unsigned h = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p)
        h = (h * 3 + *p) % static_cast<unsigned>(size);
    return static_cast<int>(h);
}

void *ObjAlloc(std::size_t size) {
    auto *node = static_cast<ObjHeader *>(MemAllocZero(sizeof(ObjHeader) + size));
    return RecordOf(node);
}

void ObjFree(void *record) {
    if (record != nullptr) MemFree(HeaderOf(record));
}

// Names are not checked for duplicates: a second record of one name goes in front and hides the
// older one from ObjFind until it is removed.
void *ObjInsert(void *record, ObjHeader **table, int size) {
    ObjHeader *node = HeaderOf(record);
    ObjHeader **slot = &table[ObjHash(static_cast<const char *>(record), size)];
    ObjHeader *old = *slot;
    *slot = node;
    node->backLink = slot;
    node->next = old;
    // The old head is now reached through the new node, so its back link moves from the bucket
    // slot to that node's next field.
    if (old != nullptr) old->backLink = &node->next;
    return record;
}

void ObjRemove(void *record) {
    ObjHeader *node = HeaderOf(record);
    if (node->backLink == nullptr) return;
    *node->backLink = node->next;
    if (node->next != nullptr) node->next->backLink = node->backLink;
    node->next = nullptr;
    node->backLink = nullptr;
}

void *ObjFind(const char *name, ObjHeader **table, int size) {
    for (ObjHeader *node = table[ObjHash(name, size)]; node != nullptr; node = node->next)
        if (std::strcmp(static_cast<const char *>(RecordOf(node)), name) == 0)
            return RecordOf(node);
    return nullptr;
}

void *ObjFirst(int index, ObjHeader **table) { return RecordOf(table[index]); }

void *ObjNext(void *record) { return RecordOf(HeaderOf(record)->next); }
