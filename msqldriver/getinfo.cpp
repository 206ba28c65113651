// SQLGETINFO: what a connection's database can do and what it is.
#include <cstring>
#include <string>

#include "msqldriver/driver_state.h"
#include "msqlclient/msql.h"
#include "msqldriver/environment.h"
#include "msqldriver/functions.h"
#include "msqldriver/statement.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

namespace {
// Every element of the value into STEM.1, STEM.2 ..., then STEM.0; the result is 0, or 1 when a
// variable could not be set.
APIRET SetStemElements(const SettingValue &value, const char *stem, PRXSTRING result) {
    unsigned count = 0;
    int outcome = 0;
    value.ForEachElement([&](const char *text, std::size_t length) {
        // The number follows the stem directly, which is why GetInfo insists on a closing dot:
        // INFO. gives INFO.1, then INFO.2.
        std::string name = stem + std::to_string(++count);
        outcome = SetRexxVariable(name.data(), name.size(), text, length);
    });
    if (outcome != 0) return RxReturnNumber(result, outcome);
    // A value without elements sets no numbered variable, but STEM.0 still becomes 0.
    std::string name = std::string(stem) + "0";
    std::string countText = std::to_string(count);
    return RxReturnNumber(
        result, SetRexxVariable(name.data(), name.size(), countText.data(), countText.size()));
}
}  // namespace

namespace rexxfn {

DORVAK_FUNCTION(GetInfo) {
    char settingName[kIdentifierSize];
    if (int rc = ValidateIdentifierOrReport(argv[1], settingName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    char stem[kIdentifierSize] = "";
    if (argc == 3) {
        if (int rc = ValidateStemNameOrReport(argv[2], stem, kIdentifierLimit); rc != 0)
            return RxReturnNumber(result, rc);
        std::size_t length = std::strlen(stem);
        if (length == 0 || stem[length - 1] != '.')
            return ReturnIntError(result, kErrStemNeedsDot, kMsgStemNeedsDot);
    }
    if (driver.environment == nullptr)
        return ReturnIntError(result, kErrNoConnections, kMsgNoConnections);
    Connection *connection = nullptr;
    if (int rc = LookUpConnectionOrReport(*driver.environment, argv[0], &connection); rc != 0)
        return RxReturnNumber(result, rc);
    // READONLY changes with the server (a standby promoted), so it is asked
    // at each call rather than kept among the connection's settings.
    int readOnly = 0;
    SettingValue value{kKindBoolean, false, &readOnly};
    if (std::strcmp(settingName, "READONLY") == 0) {
        readOnly = msqlReadOnly(connection->socket);
        if (readOnly < 0) {
            ReportClientError(DV_HERE, nullptr);
            return RxReturnNumber(result, -1);
        }
    } else {
        const SQLVariable *setting = FindSQLVariable(connection->settings, settingName);
        if (setting == nullptr)
            return ReturnIntError(result, kErrUnknownVariable, kMsgUnknownVariable, settingName);
        value = setting->value;
    }
    if (argc == 3) return SetStemElements(value, stem, result);
    return ReturnSettingValue(value, result);
}

}  // namespace rexxfn
