// Settings lists: installing, finding and releasing SQLVariable nodes, and
// what a setting's value does for itself.
#include "sqlcommon/settings.h"

#include <cstdint>
#include <cstring>

#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

// Lets a setting's value show, change and free itself according to its kind, and keeps the
// settings as nodes of doubly linked lists. A list grows by handing its head to
// InstallSQLVariableOrReport, is searched by exact name and is freed whole by ReleaseSQLVariables.
// Storage is an untyped pointer, so the casts rely on kind matching what was allocated. Refused
// changes and failed allocations are reported through SetIntError.
std::string SettingValue::Text() const {
    std::string joined;
    if (IsNumber() || storage == nullptr) return joined;  // an absent list reads as nothing
    ForEachElement([&joined, this](const char *text, std::size_t length) {
        // Blanks go only between list texts: A and B give "A B". The test is on the joined text,
        // so an empty first element adds no leading blank.
        if (kind != kKindString && kind != kKindValue && !joined.empty()) joined += ' ';
        joined.append(text, length);
    });
    return joined;
}

// The code given also chooses the wording, so a row count and a plain integer share this parser
// but are reported differently.
int ParseNumberOrReport(const RXSTRING &text, std::uint32_t *value, int code) {
    bool rows = code == kErrBadRowCount;
    switch (ParseUnsignedString(text, value)) {
        case 0:
            return 0;
        case -2:
            // SetIntError formats the text before it returns, so the pointer from c_str() is
            // needed only during the call.
            return SetIntError(DV_HERE, code, rows ? kMsgRowCountRange : kMsgIntegerRange,
                               ShownNumber(text).c_str(), kUnsignedLimit);
        default:
            return SetIntError(DV_HERE, code, rows ? kMsgBadRowCount : kMsgNotInteger);
    }
}

// Each case checks the text in full before it writes, which is what leaves the old value standing
// after a refusal.
int SettingValue::ChangeOrReport(const RXSTRING &text) {
    switch (kind) {
        case kKindString: {
            // A null strptr is an omitted argument and counts as empty, whatever strlength says.
            std::size_t length = text.strptr ? text.strlength : 0;
            if (int rc = RefuseNulOrReport(text, "the value"); rc != 0) return rc;
            // 30 characters pass, 31 are refused; the copy below then has room for the text and
            // its NUL.
            if (length > kMaxSettableString)
                return SetIntError(DV_HERE, kErrIdentifierTooLong, kMsgIdentifierTooLong,
                                   kMaxSettableString);
            auto *value = static_cast<RXSTRING *>(storage);
            CopyCountedString(value->strptr, kMaxSettableString + 1, text.strptr, length);
            value->strlength = length;
            return 0;
        }
        case kKindValue: {
            auto *value = static_cast<ValueSetting *>(storage);
            std::size_t length = text.strptr ? text.strlength : 0;
            if (int rc = RefuseNulOrReport(text, "the value"); rc != 0) return rc;
            // The limit is read through the pointer at each change, so a new limit applies from
            // the next change on and does not cut a value already held.
            long limit = value->limit ? *value->limit : kMaxSettableString;
            if (static_cast<long>(length) > limit)
                return SetIntError(DV_HERE, kErrIdentifierTooLong, kMsgValueTooLong,
                                   static_cast<int>(limit));
            // Assign also points rx at the text again, since the string may have moved its buffer.
            value->Assign(text.strptr, length);
            return 0;
        }
        case kKindInteger: {
            // Parsed into a local so that a refused text never reaches the setting.
            std::uint32_t number = 0;
            if (int rc = ParseNumberOrReport(text, &number, kErrNotInteger); rc != 0) return rc;
            *static_cast<int *>(storage) = static_cast<int>(number);
            return 0;
        }
        case kKindBoolean: {
            int flag = 0;
            if (ParseBoolString(text, &flag) != 0)
                return SetIntError(DV_HERE, kErrNotBoolean, kMsgNotBoolean);
            *static_cast<int *>(storage) = flag;
            return 0;
        }
        // Lists take no change, yet this reports success.
        default:
            return 0;
    }
}

void SettingValue::Release() {
    // Copies of a SettingValue share one storage pointer, and only the copy released here has it
    // cleared: release just one of them.
    if (!owned || storage == nullptr) return;
    switch (kind) {
        case kKindString:
            MemFree(static_cast<RXSTRING *>(storage)->strptr);
            break;
        case kKindStringList:
            // A null strptr ends the array; an empty text with a non-null pointer does not.
            for (auto *entry = static_cast<RXSTRING *>(storage); entry->strptr != nullptr; ++entry)
                MemFree(entry->strptr);
            break;
        case kKindDatatypeList:
            for (auto *entry = static_cast<DatatypeEntry *>(storage); entry->name.strptr != nullptr;
                 ++entry)
                MemFree(entry->name.strptr);
            break;
        default:
            break;
    }
    // Last, because the loops above read the texts' pointers from this block.
    MemFree(storage);
    storage = nullptr;
}

APIRET ReturnSettingValue(const SettingValue &value, PRXSTRING result) {
    if (value.IsNumber()) return RxReturnNumber(result, value.Number());
    std::string text = value.Text();
    // A failed return leaves the result untouched, so the error reply can still be put there.
    if (RxReturnCounted(result, text.data(), text.size()) != 0)
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
    return 0;
}

SQLVariable *InstallSQLVariableOrReport(int *rc, const char *name, SQLVariable *head, int settable,
                                        const SettingValue &value, int source) {
    TraceInternalCall("InstallSQLVariable", "%lx,%s,%lx,%d,%d,%d,%lx,%d", TraceAddr(rc), name,
                      TraceAddr(head), settable, value.kind, value.owned ? 1 : 0,
                      TraceAddr(value.storage), source);
    // Zeroed memory leaves both links null, as the head of a new list needs.
    auto *node = static_cast<SQLVariable *>(MemAllocZero(sizeof(SQLVariable)));
    if (node == nullptr) {
        // An owned value passes to this function even on failure, so the caller must not free it
        // again. The copy is there because value is const.
        SettingValue unplaced = value;
        unplaced.Release();
        *rc = SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        return nullptr;
    }
    CopyCountedString(node->name, sizeof node->name, name, std::strlen(name));
    node->settable = static_cast<unsigned char>(settable);
    node->value = value;
    node->source = source;
    // Installing A, B and C in turn gives A, C, B; the stored head never changes.
    if (head != nullptr) {  // behind the head: the list reads first, then the rest newest first
        node->next = head->next;
        node->previous = head;
        // Must come before head->next is overwritten, while it still leads to the old second node.
        if (head->next != nullptr) head->next->previous = node;
        head->next = node;
    }
    *rc = 0;
    return node;
}

// Case counts. Among nodes of the same name the head wins, then the newest.
SQLVariable *FindSQLVariable(SQLVariable *head, const char *name) {
    for (SQLVariable *node = head; node != nullptr; node = node->next)
        if (std::strcmp(node->name, name) == 0) return node;
    return nullptr;
}

SQLVariable *ReleaseSQLVariables(SQLVariable *head) {
    while (head != nullptr) {
        // Saved first, since the node is gone after MemFree.
        SQLVariable *next = head->next;
        head->value.Release();
        MemFree(head);
        head = next;
    }
    // Null, so that a caller can assign the result to its head and keep no dangling pointer.
    return nullptr;
}
