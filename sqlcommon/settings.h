/*
 * settings.h - installed settings variables: the global settings list and
 * each connection's, and the value each holds, which knows how to show,
 * list and change itself. The table the lists are installed from belongs to
 * the driver.
 */
#ifndef SQLCOMMON_SETTINGS_H
#define SQLCOMMON_SETTINGS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rxpack/rexx_api.h"
#include "sqlcommon/errors.h"

/* The kind codes traces show; each is the index of its alternative in SettingValue. */
enum SettingKind : unsigned char {
    kKindInteger = 0,
    kKindString = 1,
    kKindStringList = 2,
    kKindBoolean = 3,
    kKindDatatypeList = 4,
    kKindValue = 5, /* a value, not a name (ValueSetting) */
};

constexpr int kSettingNameSize = 31;

/* The longest text a string setting takes. */
constexpr int kMaxSettableString = 30;

struct IntegerSetting {
    int number = 0;
};

struct BooleanSetting {
    int flag = 0; /* 0 or 1 */
};

/* A setting that holds a value (NULLSTRINGIN, NULLSTRINGOUT), not a name: of any length up to
 * the limit its change is given (LONGLIMIT). */
struct ValueSetting {
    std::string text;
};

struct DatatypeEntry {
    std::string name;
    int typeCode = 0;
};

using StringList = std::vector<std::string>;
using DatatypeList = std::vector<DatatypeEntry>;

/* What a setting holds, in the order of the kind codes. */
using SettingValue = std::variant<IntegerSetting, std::string, StringList, BooleanSetting,
                                  DatatypeList, ValueSetting>;

inline SettingKind KindOf(const SettingValue &value) {
    return static_cast<SettingKind>(value.index());
}

/* Integers and booleans: read as numbers. */
bool IsNumber(const SettingValue &value);
int Number(const SettingValue &value); /* 0 for a value that is not a number */

/* The value as one text: a string's or value's characters, a list's texts joined by single blanks
 * (empty for a number, which is read with Number). */
std::string SettingText(const SettingValue &value);

/* Calls visit(text, length) for each element a stem receives: a number in unsigned decimal,
 * a string or a value, each text of a list. */
template <typename Visit>
void ForEachElement(const SettingValue &value, Visit visit);

/*
 * The one parse of a number given to a setting or as SQLFETCH's count:
 * decimal digits, at most kUnsignedLimit, empty for 0. 0 with *number set;
 * else reports code (kErrNotInteger or kErrBadRowCount) in its words for no
 * number or for a number out of range (naming it), and returns minus the
 * code.
 */
int ParseSettingNumberOrReport(const RXSTRING &text, std::uint32_t *number,
                               int code = kErrNotInteger);

/*
 * Changes the value to text: a string of at most 30 characters (omitted: empty), a value of at
 * most valueLimit bytes, an integer of decimal digits, a boolean word; texts holding NUL are
 * refused. 0, or minus the code after reporting it (the value is then unchanged). Lists do not
 * change. Throws std::bad_alloc when a text cannot be stored (the value is then unchanged).
 */
int ChangeSettingOrReport(SettingValue &value, const RXSTRING &text,
                          long valueLimit = kMaxSettableString);

/* An installed setting: one element of a settings list. */
struct SQLVariable {
    std::string name; /* at most 30 characters */
    bool settable = false;
    SettingValue value;
    int source = 0; /* where the value came from, in the driver's terms */
};

/* A settings list, in the order it was installed; it owns its values. */
using SQLVariables = std::vector<SQLVariable>;

/*
 * Appends a setting named name (cut to 30 characters) to the list. 0, or -10
 * after reporting "out of memory" (the list is then as it was).
 */
int InstallSQLVariableOrReport(SQLVariables &list, const char *name, bool settable,
                               SettingValue value, int source);

/* The first setting named exactly name, or null. */
const SQLVariable *FindSQLVariable(const SQLVariables &list, std::string_view name);
SQLVariable *FindSQLVariable(SQLVariables &list, std::string_view name);

/* Empties the list, freeing every value. */
void ReleaseSQLVariables(SQLVariables &list);

/* Sets the result to the value: a number, or its text. 0; an out-of-memory reply when the text
 * cannot be returned. */
APIRET ReturnSettingValue(const SettingValue &value, PRXSTRING result);

template <typename Visit>
void ForEachElement(const SettingValue &value, Visit visit) {
    if (IsNumber(value)) {
        std::string text =
            std::to_string(static_cast<unsigned long>(static_cast<unsigned>(Number(value))));
        visit(text.data(), text.size());
    } else if (auto *text = std::get_if<std::string>(&value)) {
        visit(text->data(), text->size());
    } else if (auto *held = std::get_if<ValueSetting>(&value)) {
        visit(held->text.data(), held->text.size());
    } else if (auto *list = std::get_if<StringList>(&value)) {
        for (const std::string &entry : *list) visit(entry.data(), entry.size());
    } else if (auto *types = std::get_if<DatatypeList>(&value)) {
        for (const DatatypeEntry &entry : *types) visit(entry.name.data(), entry.name.size());
    }
}

#endif
