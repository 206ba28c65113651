// Registration and deregistration of the function table with the interpreter.
#include <strings.h>

#include <cstdio>

#include "rxpack/function_table.h"
#include "rxpack/package.h"

int RegisterRxFunctions() {
    TraceInternalCall("RegisterRxFunctions", nullptr);
    for (const FunctionTableEntry *entry = g_FunctionTable.Entries; entry->InternalName != nullptr; ++entry) {
        APIRET rc = RexxRegisterFunctionExe(entry->ExternalName, entry->Handler);
        TraceInternalCall("RegisterRxFunctions", "%s-%d: Registered (EXE) %s with rc = %d\n", "rxpack/registration.cpp",
                          __LINE__ - 1, entry->ExternalName, static_cast<int>(rc));
        if (rc != RXFUNC_OK && rc != RXFUNC_DEFINED && rc != RXFUNC_NOTREG) return 1;
    }
    return 0;
}

int DeregisterRxFunctions(bool report) {
    TraceInternalCall("DeregisterRxFunctions", nullptr);
    ForEachFunction([report](const FunctionTableEntry &entry) {
        APIRET rc = RexxDeregisterFunction(entry.ExternalName);
        if (report) std::fprintf(stderr, "Deregistering...%s - %d\n", entry.ExternalName, static_cast<int>(rc));
    });
    return 0;
}

bool IsSecretArgument(const char *name, unsigned long index) {
    for (const SecretArgument *secret = g_SecretArguments; secret->ExternalName != nullptr; ++secret)
        if (secret->Index == index && strcasecmp(secret->ExternalName, name) == 0) return true;
    return false;
}
