// SQLLOADFUNCS and SQLDROPFUNCS: the script's control of the package itself,
// and the end of the package when a plain interpreter's process ends.
#include <cstdlib>

#include "msqlclient/msql.h"
#include "msqldriver/functions.h"
#include "rxpack/function_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "msqldriver/driver_state.h"

namespace {

/*
 * Loaded into a plain interpreter, the package has no launcher to end it
 * after the script, and the interpreter tells a function package nothing
 * when a script ends. The process's end is the script's end, so the package
 * ends in an exit handler, as the launcher would end it after RexxStart:
 * PackageShutdown without deregistration, when the record still exists
 * (SQLDROPFUNCS may have ended it already).
 *
 * What the handler may still do: by then RexxStart has returned, so the
 * interpreter must not be called. The shutdown path (EndDorvak and the
 * release of every connection, statement and result) writes no variable and
 * sets no result: it only frees memory, closes client connections and
 * writes trace lines to the trace stream, which is still open while exit
 * handlers run. Deregistering would call the interpreter, so it is not done;
 * the registrations end with the process.
 *
 * Exit handlers run in the reverse order of their registration, and the
 * client library's process-wide state (its table of connections) is a
 * function-local static, destroyed by a handler of its own. A call that
 * looks up a connection handle brings that table into being, so one (closing
 * the handle 0, which never exists) is made before this handler is
 * registered: the handler then runs while the connections still exist.
 * (The client's per-thread state, its last error, is gone by then; closing
 * connections and freeing result sets do not use it.)
 * std::atexit from a shared library also runs when the library is unloaded
 * before the process ends, again ahead of the client's state.
 *
 * The handler is armed by the library form of LOADFUNCS only: under the
 * launcher the package's end is the launcher's (and a failed start-up there
 * ends the program without a shutdown).
 */
void EndPackageAtExit() {
    if (g_Package != nullptr) PackageShutdown(TheDriverState().flavour.packageName, false);
}

void ArmEndAtExit() {
    static bool armed = false;
    if (armed) return;
    msqlClose(0);  // brings the client's table of connections into being first
    armed = std::atexit(EndPackageAtExit) == 0;
}

}  // namespace

namespace rexxfn {

DORVAK_FUNCTION(LoadFuncs) {
    // Under the launcher every function is registered before the script runs.
    if (RegisteredByLauncher()) return RxReturnNumber(result, 0);
    // Loaded by RxFuncAdd: register the whole table from this library.
    int rc = RegisterRxFunctionsFromLibrary();
    ArmEndAtExit();
    return RxReturnNumber(result, rc);
}

DORVAK_FUNCTION(DropFuncs) {
    bool unload = argc == 1 && argv[0].strptr != nullptr && argv[0].strlength == 6 &&
                  CompareNoCase(argv[0].strptr, "UNLOAD", 6) == 0;
    int rc = PackageShutdown(driver.flavour.packageName, unload);
    return RxReturnNumber(result, rc);
}

}  // namespace rexxfn
