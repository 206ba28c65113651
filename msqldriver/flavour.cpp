// The one place where the two builds differ: dorvak (prefix SQL) and tessik
// (prefix MIN). Compiled once per build; everything else is shared.
//
// The function table and the exported entry points are generated from one
// list, so that the registered names, the exported symbols (which a plain
// interpreter finds by name in the shared library) and the order stay in step.
#include "msqldriver/flavour.h"

#include "msqldriver/functions.h"
#include "msqldriver/package_init.h"
#include "rxpack/function_table.h"
#include "rxpack/guard.h"
#include "sqlcommon/sqlca.h"

#if defined(DORVAK_FLAVOUR_MIN)
#define FLAVOUR_PREFIX "MIN"
#define FLAVOUR_PACKAGE "tessik"
#define FLAVOUR_ENTRY(Name) Tessik##Name
#define FLAVOUR_LOADFUNCS MINLoadFuncs
#else
#define FLAVOUR_PREFIX "SQL"
#define FLAVOUR_PACKAGE "dorvak"
#define FLAVOUR_ENTRY(Name) Dorvak##Name
#define FLAVOUR_LOADFUNCS SQLLoadFuncs
#endif

#define DV_STRINGIFY(x) #x
#define DV_NAME_OF(x) DV_STRINGIFY(x)

// The functions in table order (the order of registration); LOADFUNCS ends it.
#define DORVAK_FUNCTION_LIST(X)                                                                   \
    X(CONNECT, Connect)                                                                           \
    X(DISCONNECT, Disconnect)                                                                     \
    X(DEFAULT, Default) X(COMMIT, Commit) X(ROLLBACK, Rollback) X(COMMAND, Command)               \
        X(PREPARE, Prepare) X(DISPOSE, Dispose) X(EXECUTE, Execute) X(OPEN, Open) X(CLOSE, Close) \
            X(FETCH, Fetch) X(GETDATA, GetData) X(VARIABLE, Variable) X(GETINFO, GetInfo)         \
                X(DESCRIBE, Describe) X(DROPFUNCS, DropFuncs)

#define DV_ENTRY_POINT(Symbol, Body)                                                               \
    APIRET APIENTRY Symbol(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ queue, PRXSTRING result) {  \
        return GuardedRexxFunction<rexxfn::Body>(g_PackageHooks, name, argc, argv, queue, result); \
    }
#define DV_DEFINE_ENTRY(External, Name) DV_ENTRY_POINT(FLAVOUR_ENTRY(Name), Name)

extern "C" {
DORVAK_FUNCTION_LIST(DV_DEFINE_ENTRY)
DV_ENTRY_POINT(FLAVOUR_LOADFUNCS, LoadFuncs)
}

#define DV_TABLE_ENTRY(External, Name) \
    {FLAVOUR_PREFIX #External, FLAVOUR_ENTRY(Name), DV_NAME_OF(FLAVOUR_ENTRY(Name)), 1},

static const FunctionTableEntry kEntries[] = {
    DORVAK_FUNCTION_LIST(DV_TABLE_ENTRY){FLAVOUR_PREFIX "LOADFUNCS", FLAVOUR_LOADFUNCS,
                                         DV_NAME_OF(FLAVOUR_LOADFUNCS), 0},
    {nullptr, nullptr, nullptr, 0},
};

// The version the package reports: its own from the project's version, then
// the date, system and server of the interface it keeps.
#define FLAVOUR_VERSION_TEXT FLAVOUR_PACKAGE " " DORVAK_VERSION " 02 Jan 2000 OS/2 mSQL"

static const FunctionTable kFunctionTable = {FLAVOUR_PACKAGE, FLAVOUR_VERSION_TEXT, kEntries};
static const Flavour kFlavour = {FLAVOUR_PREFIX, FLAVOUR_PACKAGE, FLAVOUR_PREFIX "CA",
                                 FLAVOUR_VERSION_TEXT};

const PackageHooks g_PackageHooks = {[] { return InitDorvak(kFlavour); }, EndDorvak,
                                     ReturnOutOfMemory, &kFunctionTable};
