// SQLGETINFO: what a connection's database can do and what it is.
#include <cstring>
#include <string>

#include "msqldriver/environment.h"
#include "msqldriver/functions.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

namespace {
// The texts of a list setting, in order; an unset datatype list has none.
template <typename Visit>
void ForEachListText(const SQLVariable *setting, Visit visit) {
    if (setting->value == nullptr) return;
    if (setting->kind == kKindStringList) {
        for (auto *entry = static_cast<const RXSTRING *>(setting->value); entry->strptr != nullptr;
             ++entry)
            visit(*entry);
    } else {
        for (auto *entry = static_cast<const DatatypeEntry *>(setting->value);
             entry->name.strptr != nullptr; ++entry)
            visit(entry->name);
    }
}

APIRET ReturnValue(const SQLVariable *setting, PRXSTRING result) {
    if (setting->kind == kKindInteger || setting->kind == kKindBoolean)
        return RxReturnNumber(result, *static_cast<const int *>(setting->value));
    if (setting->kind == kKindString) {
        auto *text = static_cast<const RXSTRING *>(setting->value);
        return RxReturnCounted(result, text->strptr, text->strlength);
    }
    std::string joined;
    ForEachListText(setting, [&joined](const RXSTRING &text) {
        if (!joined.empty()) joined += ' ';
        joined.append(text.strptr, text.strlength);
    });
    if (RxReturnCounted(result, joined.data(), joined.size()) != 0)
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
    return 0;
}

APIRET SetStemElements(const SQLVariable *setting, const char *stem, PRXSTRING result) {
    unsigned count = 0;
    int outcome = 0;
    auto setElement = [&](const char *value, std::size_t length) {
        std::string name = stem + std::to_string(++count);
        outcome = SetRexxVariable(name.data(), name.size(), value, length);
    };
    if (setting->kind == kKindInteger || setting->kind == kKindBoolean) {
        std::string text = std::to_string(static_cast<unsigned long>(
            static_cast<unsigned>(*static_cast<const int *>(setting->value))));
        setElement(text.data(), text.size());
    } else if (setting->kind == kKindString) {
        auto *text = static_cast<const RXSTRING *>(setting->value);
        setElement(text->strptr, text->strlength);
    } else if (setting->kind == kKindDatatypeList && setting->value == nullptr) {
        setElement("*** not supported ***", std::strlen("*** not supported ***"));
    } else {
        ForEachListText(setting,
                        [&](const RXSTRING &text) { setElement(text.strptr, text.strlength); });
    }
    if (outcome != 0) return RxReturnNumber(result, outcome);
    std::string name = std::string(stem) + "0";
    std::string countText = std::to_string(count);
    return RxReturnNumber(
        result, SetRexxVariable(name.data(), name.size(), countText.data(), countText.size()));
}
}  // namespace

namespace rexxfn {

DORVAK_FUNCTION(GetInfo) {
    (void)queue;
    BeginCall(name, argc, argv);
    if (argc != 2 && argc != 3) return kIncorrectCall;
    char settingName[kIdentifierSize];
    if (int rc = ValidateIdentifier(argv[1], settingName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    char stem[kIdentifierSize] = "";
    if (argc == 3) {
        if (int rc = ValidateStemName(argv[2], stem, kIdentifierLimit); rc != 0)
            return RxReturnNumber(result, rc);
        std::size_t length = std::strlen(stem);
        if (length == 0 || stem[length - 1] != '.')
            return ReturnIntError(result, kErrStemNeedsDot, kMsgStemNeedsDot);
    }
    if (g_DBEnvironment == nullptr)
        return ReturnIntError(result, kErrNoConnections, kMsgNoConnections);
    Connection *connection = nullptr;
    if (int rc = LookUpConnection(argv[0], &connection); rc != 0) return RxReturnNumber(result, rc);
    const SQLVariable *setting = FindSQLVariable(connection->settings, settingName);
    if (setting == nullptr)
        return ReturnIntError(result, kErrUnknownVariable, kMsgUnknownVariable, settingName);
    if (argc == 3) return SetStemElements(setting, stem, result);
    return ReturnValue(setting, result);
}

}  // namespace rexxfn
