// Settings lists: installing, finding and releasing SQLVariable nodes.
#include "sqlcommon/settings.h"

#include <cstring>

#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

SQLVariable *g_GlobalSettings = nullptr;

SQLVariable *InstallSQLVariable(int *rc, const char *name, SQLVariable *head, int settable,
                                int kind, int flags, void *value, int source) {
    TraceInternalCall("InstallSQLVariable", "%lx,%s,%lx,%d,%d,%d,%lx,%d", TraceAddr(rc), name,
                      TraceAddr(head), settable, kind, flags, TraceAddr(value), source);
    auto *node = static_cast<SQLVariable *>(MemAllocZero(sizeof(SQLVariable)));
    if (node == nullptr) {
        *rc = SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        return nullptr;
    }
    CopyCountedString(node->name, sizeof node->name, name, std::strlen(name));
    node->settable = static_cast<unsigned char>(settable);
    node->kind = static_cast<unsigned char>(kind);
    node->flags = flags;
    node->value = value;
    node->source = source;
    if (head != nullptr) {  // behind the head: the list reads first, then the rest newest first
        node->next = head->next;
        node->previous = head;
        if (head->next != nullptr) head->next->previous = node;
        head->next = node;
    }
    *rc = 0;
    return node;
}

SQLVariable *FindSQLVariable(SQLVariable *head, const char *name) {
    for (SQLVariable *node = head; node != nullptr; node = node->next)
        if (std::strcmp(node->name, name) == 0) return node;
    return nullptr;
}

void FreeSettingValue(int kind, void *value) {
    if (value == nullptr) return;
    switch (kind) {
        case kKindString:
            MemFree(static_cast<RXSTRING *>(value)->strptr);
            break;
        case kKindStringList:
            for (auto *entry = static_cast<RXSTRING *>(value); entry->strptr != nullptr; ++entry)
                MemFree(entry->strptr);
            break;
        case kKindDatatypeList:
            for (auto *entry = static_cast<DatatypeEntry *>(value); entry->name.strptr != nullptr;
                 ++entry)
                MemFree(entry->name.strptr);
            break;
        default:
            break;
    }
    MemFree(value);
}

SQLVariable *ReleaseSQLVariables(SQLVariable *head) {
    while (head != nullptr) {
        SQLVariable *next = head->next;
        if (head->flags & kOwnsValue) FreeSettingValue(head->kind, head->value);
        MemFree(head);
        head = next;
    }
    return nullptr;
}
