/*
 * function_table.h - the table of the package's external functions and their
 * registration with the interpreter. The table itself belongs to the driver
 * flavour (its names carry the build's prefix) and reaches this layer with
 * the package's hooks; this layer only walks it.
 *
 * The functions reach the interpreter in one of two forms: the launcher
 * registers the handlers of its own executable before the script runs; a
 * plain interpreter loads the shared library (RxFuncAdd of LOADFUNCS) and
 * LOADFUNCS registers every function by its exported entry name.
 */
#ifndef RXPACK_FUNCTION_TABLE_H
#define RXPACK_FUNCTION_TABLE_H

#include <type_traits>

#include "rxpack/hooks.h"
#include "rxpack/rexx_api.h"

struct FunctionTableEntry {
    const char *ExternalName;     /* registered name, called by scripts */
    RexxFunctionHandler *Handler; /* the function's code */
    const char *InternalName;     /* exported entry name; null ends the table */
    int LoadFlag;                 /* 0 on the LOADFUNCS entry, else 1 */
};

struct FunctionTable {
    const char *PackageName;           /* "dorvak" or "tessik"; also the library's name */
    const char *VersionText;           /* "dorvak 2.4 02 Jan 2000 OS/2 mSQL" */
    const FunctionTableEntry *Entries; /* ends with an all-null entry */
};

/*
 * Calls visit(entry) for each entry of the table in use, in table order, up
 * to the ending entry. A visitor that returns bool stops the walk by
 * returning false.
 */
template <typename Visit>
void ForEachFunction(Visit visit) {
    const FunctionTable *table = PackageHooksInUse().functions;
    if (table == nullptr) return;
    for (const FunctionTableEntry *entry = table->Entries; entry->InternalName != nullptr;
         ++entry) {
        if constexpr (std::is_same_v<decltype(visit(*entry)), bool>) {
            if (!visit(*entry)) return;
        } else {
            visit(*entry);
        }
    }
}

/*
 * The launcher's registration: every entry with its handler in this
 * executable. 0, or 1 at the first result other than 0, 10 or 30. Marks the
 * functions as registered by the launcher.
 */
int RegisterRxFunctions();

/*
 * The library form's registration: every entry by its exported InternalName
 * in the library named PackageName, which the interpreter finds the way it
 * found it for RxFuncAdd. Results as RegisterRxFunctions.
 */
int RegisterRxFunctionsFromLibrary();

/* True once the launcher has registered the functions: LOADFUNCS then has nothing to do. */
bool RegisteredByLauncher();

/* Deregisters every entry, reporting each result on standard error when report is set. Always 0. */
int DeregisterRxFunctions(bool report);

#endif
