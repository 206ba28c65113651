// SQLVARIABLE: reading and changing the global settings.
#include <cstring>

#include "msqldriver/functions.h"
#include "msqldriver/driver_state.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

namespace rexxfn {

// Reads a setting when given its name alone and changes it when given a second argument. The name
// is validated into settingName and looked up in the driver's global settings; the run flags are
// then read from and written to the package record, while other settings go through their own
// value.
DORVAK_FUNCTION(Variable) {
    char settingName[kIdentifierSize];
    if (int rc = ValidateIdentifierOrReport(argv[0], settingName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    SQLVariable *setting = FindSQLVariable(driver.globalSettings, settingName);
    if (setting == nullptr)
        return ReturnIntError(result, kErrUnknownVariable, kMsgUnknownVariable, settingName);

    if (SettingSource(setting->source) == SettingSource::RunFlags) {  // always settable
        if (argc == 1) return RxReturnNumber(result, RxGetRunFlags());
        std::uint32_t flags = 0;
        if (int rc = ParseNumberOrReport(argv[1], &flags, kErrNotInteger); rc != 0)
            return RxReturnNumber(result, rc);
        // The new number replaces the flags and is not added to them: setting 4 while 2 is on
        // leaves 4, not 6.
        RxSetRunFlags(static_cast<int>(flags));
        return RxReturnNumber(result, 0);
    }
    if (argc == 1) return ReturnSettingValue(setting->value, result);
    // Tested after the read above, so a setting that cannot be changed can still be queried.
    if (!setting->settable)
        return ReturnIntError(result, kErrNotSettable, kMsgNotSettable, settingName);
    return RxReturnNumber(result, setting->value.ChangeOrReport(argv[1]));
}

}  // namespace rexxfn
