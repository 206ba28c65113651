/*
 * driver_state.h - the driver's one state object: the build's flavour, the
 * database environment with every connection and statement, the global
 * settings list and the storage it designates.
 *
 * Every external function is handed it by the one entry (as a Lua library
 * function is handed its lua_State) and passes on what its callees need.
 * The entry finds it through TheDriverState(), the one place that names it:
 * the interpreter calls an external function with nothing of the package's
 * own to carry it.
 */
#ifndef MSQLDRIVER_DRIVER_STATE_H
#define MSQLDRIVER_DRIVER_STATE_H

#include <memory>

#include "msqldriver/environment.h"
#include "msqldriver/flavour.h"
#include "msqldriver/settings_table.h"
#include "sqlcommon/settings.h"

struct DriverState {
    Flavour flavour{"", "", "", ""};            /* the build's, from the package's start */
    std::unique_ptr<DBEnvironment> environment; /* null while no connection is open */
    SQLVariable *globalSettings = nullptr;      /* the global section, from the start */
    SettingsStorage settings{};                 /* what the global section designates */
};

DriverState &TheDriverState();

/* Makes the connection (or none) current; the environment must exist. */
void MakeCurrent(DriverState &driver, Connection *connection);

#endif
