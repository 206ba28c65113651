/*
 * settings.h - installed settings variables: the nodes of the global settings
 * list and of each connection's list, and the value each designates, which
 * knows how to show, list, change and free itself. The table the lists are
 * installed from belongs to the driver.
 */
#ifndef SQLCOMMON_SETTINGS_H
#define SQLCOMMON_SETTINGS_H

#include <cstddef>
#include <string>

#include "rxpack/rexx_api.h"

enum SettingKind : unsigned char {
    kKindInteger = 0,      /* int */
    kKindString = 1,       /* RXSTRING over a buffer of the setting's own */
    kKindStringList = 2,   /* RXSTRING array ended by {0, null} */
    kKindBoolean = 3,      /* int holding 0 or 1 */
    kKindDatatypeList = 4, /* DatatypeEntry array ended by an all-zero entry */
    kKindValue = 5,        /* ValueSetting: a value, not a name */
};

constexpr int kSettingNameSize = 31;

/* The longest text a string setting takes; its buffer holds one character more. */
constexpr int kMaxSettableString = 30;

/* A setting that holds a value (NULLSTRINGIN, NULLSTRINGOUT), not a name:
 * of any length up to *limit bytes (LONGLIMIT), in storage of its own, read
 * through rx. */
struct ValueSetting {
    RXSTRING rx{0, nullptr};
    std::string text;
    const int *limit = nullptr;

    void Assign(const char *value, std::size_t length) {
        text.assign(value ? value : "", length);
        rx.strptr = text.data();
        rx.strlength = text.size();
    }
};

struct DatatypeEntry {
    RXSTRING name;
    int typeCode;
};

/*
 * A setting's value: its kind and its storage (none for a setting that stands
 * for something else, as DEBUG for the run flags, or for a list that is not
 * there). An owned value was allocated with MemAlloc for its node alone and
 * goes with it; other storage outlives the lists.
 */
struct SettingValue {
    SettingKind kind;
    bool owned;
    void *storage;

    /* Integers and booleans: read as numbers. */
    bool IsNumber() const { return kind == kKindInteger || kind == kKindBoolean; }
    int Number() const { return storage ? *static_cast<const int *>(storage) : 0; }

    /* The value as one text: a string's characters, a list's texts joined by single blanks
     * (numbers are read with Number). */
    std::string Text() const;

    /* Calls visit(text, length) for each element a stem receives: a number in unsigned decimal,
     * a string, each text of a list; a datatype list that is not there reads as not supported. */
    template <typename Visit>
    void ForEachElement(Visit visit) const;

    /*
     * Changes the value to text: a string of at most 30 characters (omitted: empty), a value of
     * at most its limit, an integer of decimal digits, a boolean word. 0, or minus the code after
     * reporting 6, 7 or 97 (the value is then unchanged). Lists do not change.
     */
    int ChangeOrReport(const RXSTRING &text);

    /* Frees the storage when the value owns it. */
    void Release();
};

struct SQLVariable {
    SQLVariable *next;
    SQLVariable *previous;
    char name[kSettingNameSize];
    unsigned char settable;
    SettingValue value;
    int source; /* where the value came from, in the driver's terms */
};

/*
 * Creates a node and links it into the list: as its head when the list is
 * empty (the caller stores the head), else directly behind the head. Returns
 * the node, or null after reporting "out of memory" with *rc = -10 (an owned
 * value is then freed).
 */
SQLVariable *InstallSQLVariableOrReport(int *rc, const char *name, SQLVariable *head, int settable,
                                        const SettingValue &value, int source);

/* The first node named exactly name, or null. */
SQLVariable *FindSQLVariable(SQLVariable *head, const char *name);

/* Frees the list (and the values its nodes own); returns the empty head. */
SQLVariable *ReleaseSQLVariables(SQLVariable *head);

/* Sets the result to the value: a number, or its text. 0; an out-of-memory reply when the text
 * cannot be returned. */
APIRET ReturnSettingValue(const SettingValue &value, PRXSTRING result);

/* Reads the decimal number `text` (at most kUnsignedLimit) into value: 0; else reports internal
 * error `code`, kErrNotInteger or kErrBadRowCount, in its words for no number or for a number out
 * of range (naming it), and returns minus the code. */
int ParseNumberOrReport(const RXSTRING &text, std::uint32_t *value, int code);

template <typename Visit>
void SettingValue::ForEachElement(Visit visit) const {
    switch (kind) {
        case kKindInteger:
        case kKindBoolean: {
            std::string text =
                std::to_string(static_cast<unsigned long>(static_cast<unsigned>(Number())));
            visit(text.data(), text.size());
            break;
        }
        case kKindString:
        case kKindValue: {
            auto *text = kind == kKindValue ? &static_cast<const ValueSetting *>(storage)->rx
                                            : static_cast<const RXSTRING *>(storage);
            if (storage != nullptr) visit(text->strptr ? text->strptr : "", text->strlength);
            break;
        }
        case kKindStringList:
            if (storage == nullptr) break;
            for (auto *entry = static_cast<const RXSTRING *>(storage); entry->strptr != nullptr;
                 ++entry)
                visit(entry->strptr, entry->strlength);
            break;
        case kKindDatatypeList:
            if (storage == nullptr) {
                static constexpr char kNotSupported[] = "*** not supported ***";
                visit(kNotSupported, sizeof kNotSupported - 1);
                break;
            }
            for (auto *entry = static_cast<const DatatypeEntry *>(storage);
                 entry->name.strptr != nullptr; ++entry)
                visit(entry->name.strptr, entry->name.strlength);
            break;
    }
}

#endif
