// Registration and deregistration of the function table with the interpreter,
// in the launcher's form (handlers of the executable) and in the library form
// (entry names exported by the shared library). One walk serves both.
#include <cstdio>

#include "rxpack/function_table.h"
#include "rxpack/package.h"
#include "rxpack/package_state.h"

namespace {

enum class Form { Executable, Library };

// Registers every entry in the given form; 1 at the first unacceptable result.
int RegisterEveryFunction(Form form) {
    TraceInternalCall("RegisterRxFunctions", nullptr);
    int outcome = 0;
    ForEachFunction([form, &outcome](const FunctionTableEntry &entry) {
        APIRET rc;
        int line;  // of the call, for the trace
        if (form == Form::Executable) {
            rc = RexxRegisterFunctionExe(entry.ExternalName, entry.Handler);
            line = __LINE__;
        } else {
            rc = RexxRegisterFunctionDll(
                entry.ExternalName, PackageHooksInUse().functions->PackageName, entry.InternalName);
            line = __LINE__;
        }
        TraceInternalCall("RegisterRxFunctions", "%s-%d: Registered (%s) %s with rc = %d\n",
                          "rxpack/registration.cpp", line, form == Form::Executable ? "EXE" : "DLL",
                          entry.ExternalName, static_cast<int>(rc));
        // Already registered (10) counts as success: a script may load the package twice.
        if (rc != RXFUNC_OK && rc != RXFUNC_DEFINED && rc != RXFUNC_NOTREG) {
            outcome = 1;
            return false;  // the entries registered so far stay registered
        }
        return true;
    });
    return outcome;
}

}  // namespace

int RegisterRxFunctions() {
    ThePackageState().registeredByLauncher = true;
    return RegisterEveryFunction(Form::Executable);
}

int RegisterRxFunctionsFromLibrary() { return RegisterEveryFunction(Form::Library); }

bool RegisteredByLauncher() { return ThePackageState().registeredByLauncher; }

int DeregisterRxFunctions(bool report) {
    TraceInternalCall("DeregisterRxFunctions", nullptr);
    ForEachFunction([report](const FunctionTableEntry &entry) {
        APIRET rc = RexxDeregisterFunction(entry.ExternalName);
        if (report)
            std::fprintf(stderr, "Deregistering...%s - %d\n", entry.ExternalName,
                         static_cast<int>(rc));
    });
    return 0;
}
