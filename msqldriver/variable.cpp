// SQLVARIABLE: reading and changing the global settings.
#include <cstring>

#include "msqldriver/functions.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

namespace {
APIRET ReadSetting(const SQLVariable *setting, PRXSTRING result) {
    switch (setting->kind) {
        case kKindInteger:
        case kKindBoolean:
            return RxReturnNumber(result, *static_cast<const int *>(setting->value));
        case kKindString: {
            auto *text = static_cast<const RXSTRING *>(setting->value);
            return RxReturnCounted(result, text->strptr ? text->strptr : "", text->strlength);
        }
        default:
            return RxReturnString(result, "");
    }
}

APIRET ChangeSetting(const SQLVariable *setting, const char *settingName, const RXSTRING &value,
                     PRXSTRING result) {
    if (!setting->settable)
        return ReturnIntError(result, kErrNotSettable, kMsgNotSettable, settingName);
    switch (setting->kind) {
        case kKindString: {
            std::size_t length = value.strptr ? value.strlength : 0;
            if (length > kMaxSettableString)
                return ReturnIntError(result, kErrIdentifierTooLong, kMsgIdentifierTooLong,
                                      kMaxSettableString);
            auto *text = static_cast<RXSTRING *>(setting->value);
            CopyCountedString(text->strptr, kMaxSettableString + 1, value.strptr, length);
            text->strlength = length;
            break;
        }
        case kKindInteger: {
            std::uint32_t number = 0;
            if (ParseUnsignedString(value, &number) != 0)
                return ReturnIntError(result, kErrNotInteger, kMsgNotInteger);
            *static_cast<int *>(setting->value) = static_cast<int>(number);
            break;
        }
        case kKindBoolean: {
            int flag = 0;
            if (ParseBoolString(value, &flag) != 0)
                return ReturnIntError(result, kErrNotBoolean, kMsgNotBoolean);
            *static_cast<int *>(setting->value) = flag;
            break;
        }
        default:
            break;
    }
    return RxReturnNumber(result, 0);
}
}  // namespace

namespace rexxfn {

DORVAK_FUNCTION(Variable) {
    (void)queue;
    BeginCall(name, argc, argv);
    if (argc != 1 && argc != 2) return kIncorrectCall;
    if (!RxArgGiven(argv[0]))
        return ReturnIntError(result, kErrNullVariableName, kMsgNullVariableName);
    char settingName[kIdentifierSize];
    if (int rc = ValidateIdentifier(argv[0], settingName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    const SQLVariable *setting = FindSQLVariable(g_GlobalSettings, settingName);
    if (setting == nullptr)
        return ReturnIntError(result, kErrUnknownVariable, kMsgUnknownVariable, settingName);

    if (setting->source == kSourceDebug) {  // stands for the run flags; always settable
        if (argc == 1) return RxReturnNumber(result, RxGetRunFlags());
        std::uint32_t flags = 0;
        if (ParseUnsignedString(argv[1], &flags) != 0)
            return ReturnIntError(result, kErrNotInteger, kMsgNotInteger);
        RxSetRunFlags(static_cast<int>(flags));
        return RxReturnNumber(result, 0);
    }
    if (argc == 1) return ReadSetting(setting, result);
    return ChangeSetting(setting, settingName, argv[1], result);
}

}  // namespace rexxfn
