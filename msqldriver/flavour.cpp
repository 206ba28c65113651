// The one place where the two builds differ: dorvak (prefix SQL) and tessik
// (prefix MIN). Compiled once per build; everything else is shared.
//
// The function table and the exported entry points are generated from one
// list, so that the registered names, the exported symbols (which a plain
// interpreter finds by name in the shared library) and the order stay in step.
#include "msqldriver/functions.h"
#include "rxpack/function_table.h"
#include "rxpack/guard.h"
#include "sqlcommon/flavour.h"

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

#define DV_ENTRY_POINT(Symbol, Body)                                                              \
    APIRET APIENTRY Symbol(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ queue, PRXSTRING result) { \
        return GuardedRexxFunction<rexxfn::Body>(name, argc, argv, queue, result);                \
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

const FunctionTable g_FunctionTable = {FLAVOUR_PACKAGE, kEntries};
const Flavour g_Flavour = {FLAVOUR_PREFIX, FLAVOUR_PACKAGE, FLAVOUR_PREFIX "CA"};
