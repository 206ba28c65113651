// Package initialisation and termination at the SQL level.
#include "msqldriver/package_init.h"

#include "msqldriver/driver_state.h"
#include "rxpack/package.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

int InitDorvak(const Flavour &flavour) {
    DriverState &driver = TheDriverState();
    driver.flavour = flavour;
    SetDefaultSettings(driver.settings);
    PrimeSQLCA(flavour.caStem);
    TraceInternalCall("InitDorvak", "%s,%d", flavour.packageName, 0);
    if (int rc = InstallSQLVariablesOrReport(driver.settings, flavour.versionText,
                                             &driver.globalSettings);
        rc != 0) {
        // No half-installed list stays behind.
        driver.globalSettings = ReleaseSQLVariables(driver.globalSettings);
        return rc;
    }
    // The point where a driver would start its own services; this one has
    // none, so only the trace line remains.
    TraceInternalCall("DBInitialise", nullptr);
    return 0;
}

int EndDorvak() {
    DriverState &driver = TheDriverState();
    EnterRexxFunction(driver.flavour.packageName, 0, nullptr);
    if (ReleaseDBEnvironment(driver.environment) == 0)
        driver.globalSettings = ReleaseSQLVariables(driver.globalSettings);
    return 0;
}
