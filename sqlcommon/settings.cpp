// Settings lists: installing and finding settings, and what a setting's
// value does for itself.
#include "sqlcommon/settings.h"

#include <new>
#include <utility>

#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

bool IsNumber(const SettingValue &value) {
    return std::holds_alternative<IntegerSetting>(value) ||
           std::holds_alternative<BooleanSetting>(value);
}

int Number(const SettingValue &value) {
    if (auto *integer = std::get_if<IntegerSetting>(&value)) return integer->number;
    if (auto *boolean = std::get_if<BooleanSetting>(&value)) return boolean->flag;
    return 0;
}

std::string SettingText(const SettingValue &value) {
    std::string joined;
    if (IsNumber(value)) return joined;
    const bool isList =
        std::holds_alternative<StringList>(value) || std::holds_alternative<DatatypeList>(value);
    ForEachElement(value, [&joined, isList](const char *text, std::size_t length) {
        if (isList && !joined.empty()) joined += ' ';
        joined.append(text, length);
    });
    return joined;
}

int ParseSettingNumberOrReport(const RXSTRING &text, std::uint32_t *number, int code) {
    bool rows = code == kErrBadRowCount;
    switch (ParseUnsignedString(text, number)) {
        case 0:
            return 0;
        case -2:
            return SetIntError(DV_HERE, code, rows ? kMsgRowCountRange : kMsgIntegerRange,
                               ShownNumber(text).c_str(), kUnsignedLimit);
        default:
            return SetIntError(DV_HERE, code, rows ? kMsgBadRowCount : kMsgNotInteger);
    }
}

int ChangeSettingOrReport(SettingValue &value, const RXSTRING &text, long valueLimit) {
    std::size_t length = text.strptr ? text.strlength : 0;
    if (auto *string = std::get_if<std::string>(&value)) {
        if (int rc = RefuseNulOrReport(text, "the value"); rc != 0) return rc;
        if (length > kMaxSettableString)
            return SetIntError(DV_HERE, kErrIdentifierTooLong, kMsgIdentifierTooLong,
                               kMaxSettableString);
        string->assign(text.strptr ? text.strptr : "", length);
    } else if (auto *held = std::get_if<ValueSetting>(&value)) {
        if (int rc = RefuseNulOrReport(text, "the value"); rc != 0) return rc;
        if (static_cast<long>(length) > valueLimit)
            return SetIntError(DV_HERE, kErrIdentifierTooLong, kMsgValueTooLong,
                               static_cast<int>(valueLimit));
        held->text.assign(text.strptr ? text.strptr : "", length);
    } else if (auto *integer = std::get_if<IntegerSetting>(&value)) {
        std::uint32_t number = 0;
        if (int rc = ParseSettingNumberOrReport(text, &number); rc != 0) return rc;
        integer->number = static_cast<int>(number);
    } else if (auto *boolean = std::get_if<BooleanSetting>(&value)) {
        int flag = 0;
        if (ParseBoolString(text, &flag) != 0)
            return SetIntError(DV_HERE, kErrNotBoolean, kMsgNotBoolean);
        boolean->flag = flag;
    }
    return 0;
}

APIRET ReturnSettingValue(const SettingValue &value, PRXSTRING result) {
    if (IsNumber(value)) return RxReturnNumber(result, Number(value));
    std::string text = SettingText(value);
    if (RxReturnCounted(result, text.data(), text.size()) != 0)
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
    return 0;
}

int InstallSQLVariableOrReport(SQLVariables &list, const char *name, bool settable,
                               SettingValue value, int source) {
    // The trace keeps its columns: the list's first setting (0 for an empty
    // list), and 1 for a list the setting holds of its own.
    const bool holdsList =
        std::holds_alternative<StringList>(value) || std::holds_alternative<DatatypeList>(value);
    TraceInternalCall("InstallSQLVariable", "%lx,%s,%lx,%d,%d,%d,%lx,%d", TraceAddr(&list), name,
                      TraceAddr(list.empty() ? nullptr : &list.front()), settable ? 1 : 0,
                      KindOf(value), holdsList ? 1 : 0, TraceAddr(&value), source);
    try {
        std::string_view whole(name);
        list.push_back(SQLVariable{std::string(whole.substr(0, kSettingNameSize - 1)), settable,
                                   std::move(value), source});
    } catch (const std::bad_alloc &) {
        return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    }
    return 0;
}

const SQLVariable *FindSQLVariable(const SQLVariables &list, std::string_view name) {
    for (const SQLVariable &setting : list)
        if (setting.name == name) return &setting;
    return nullptr;
}

SQLVariable *FindSQLVariable(SQLVariables &list, std::string_view name) {
    return const_cast<SQLVariable *>(FindSQLVariable(std::as_const(list), name));
}

void ReleaseSQLVariables(SQLVariables &list) { SQLVariables().swap(list); }
