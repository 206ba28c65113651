// Package initialisation and termination at the SQL level.
#include "msqldriver/package_init.h"

#include "rxpack/package.h"
#include "sqlcommon/settings.h"
#include "sqlcommon/sqlca.h"

Flavour g_Flavour = {"", "", "", ""};

int InitDorvak(const Flavour &flavour) {
    g_Flavour = flavour;
    SetDefaultSettings();
    PrimeSQLCA(g_Flavour.caStem);
    TraceInternalCall("InitDorvak", "%s,%d", g_Flavour.packageName, 0);
    if (int rc = InstallSQLVariablesOrReport(); rc != 0) {
        g_GlobalSettings =
            ReleaseSQLVariables(g_GlobalSettings);  // no half-installed list stays behind
        return rc;
    }
    // The point where a driver would start its own services; this one has
    // none, so only the trace line remains.
    TraceInternalCall("DBInitialise", nullptr);
    return 0;
}

int EndDorvak() {
    EnterRexxFunction(g_Flavour.packageName, 0, nullptr);
    if (ReleaseDBEnvironment() == 0) g_GlobalSettings = ReleaseSQLVariables(g_GlobalSettings);
    return 0;
}
