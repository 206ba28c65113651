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

// SQLCONNECT's user, password, database and host reach the client library
// as C strings.
constexpr unsigned long kConnectTexts = Text(2) | Text(3) | Text(4) | Text(5);

// The functions in table order (the order of registration); LOADFUNCS ends
// it. Each line: the name, its body, the fewest and most arguments, the
// secret ones, those that become C strings, the prologue, what it needs, the
// argument it requires.
// clang-format off
#define DORVAK_FUNCTION_LIST(X)                                                                                   \
    X(CONNECT,    Connect,    4, 5,         Secret(3), kConnectTexts, Prologue::Call,  kNeedsNothing,             \
      (RequiredArgument{4, kErrNoDatabaseName, kMsgNoDatabaseName}))                                              \
    X(DISCONNECT, Disconnect, 0, 1,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(DEFAULT,    Default,    0, 1,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(COMMIT,     Commit,     0, 1,         0,         0,             Prologue::Call,  kNeedsOpenAndCurrent, {})  \
    X(ROLLBACK,   Rollback,   0, 1,         0,         0,             Prologue::Call,  kNeedsOpenAndCurrent, {})  \
    X(COMMAND,    Command,    1, kAnyCount, 0,         0,             Prologue::Call,  kNeedsCurrent,        {})  \
    X(PREPARE,    Prepare,    2, 2,         0,         0,             Prologue::Call,  kNeedsCurrent,             \
      (RequiredArgument{1, kErrPrepareNameOmitted, kMsgStatementNameOmitted}))                                    \
    X(DISPOSE,    Dispose,    1, 1,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(EXECUTE,    Execute,    1, kAnyCount, 0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(OPEN,       Open,       1, kAnyCount, 0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(CLOSE,      Close,      1, 1,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(FETCH,      Fetch,      1, 2,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(GETDATA,    GetData,    0, kAnyCount, 0,         0,             Prologue::None,  kNeedsNothing,        {})  \
    X(VARIABLE,   Variable,   1, 2,         0,         0,             Prologue::Call,  kNeedsNothing,             \
      (RequiredArgument{1, kErrNullVariableName, kMsgNullVariableName}))                                          \
    X(GETINFO,    GetInfo,    2, 3,         0,         0,             Prologue::Call,  kNeedsNothing,        {})  \
    X(DESCRIBE,   Describe,   1, 2,         0,         0,             Prologue::Call,  kNeedsCurrent,        {})  \
    X(DROPFUNCS,  DropFuncs,  0, 1,         0,         0,             Prologue::Enter, kNeedsNothing,        {})

#define DV_ENTRY_POINT(Symbol, External, Body, Fewest, Most, Secrets, Texts, Start, Needs,      \
                       Required)                                                                \
    APIRET APIENTRY Symbol(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING result) {   \
        static constexpr FunctionDeclaration kDeclaration{                                      \
            #External, rexxfn::Body, Fewest, Most, Secrets, Texts, Start, Needs,                \
            RequiredArgument Required};                                                         \
        return GuardedRexxFunction(g_PackageHooks, result, [&] {                                \
            return RunRexxFunction(kDeclaration, name, argc, argv, result);                     \
        });                                                                                     \
    }
#define DV_DEFINE_ENTRY(External, Name, ...) \
    DV_ENTRY_POINT(FLAVOUR_ENTRY(Name), External, Name, __VA_ARGS__)

extern "C" {
DORVAK_FUNCTION_LIST(DV_DEFINE_ENTRY)
DV_ENTRY_POINT(FLAVOUR_LOADFUNCS, LOADFUNCS, LoadFuncs, 0, 0, 0, 0, Prologue::None, kNeedsNothing,
               {})
}

#define DV_TABLE_ENTRY(External, Name, ...) \
    {FLAVOUR_PREFIX #External, FLAVOUR_ENTRY(Name), DV_NAME_OF(FLAVOUR_ENTRY(Name)), 1},

static const FunctionTableEntry kEntries[] = {
    DORVAK_FUNCTION_LIST(DV_TABLE_ENTRY)
    {FLAVOUR_PREFIX "LOADFUNCS", FLAVOUR_LOADFUNCS, DV_NAME_OF(FLAVOUR_LOADFUNCS), 0},
    {nullptr, nullptr, nullptr, 0},
};
// clang-format on

// The version the package reports: its own from the project's version, then
// the date, system and server of the interface it keeps.
#define FLAVOUR_VERSION_TEXT FLAVOUR_PACKAGE " " DORVAK_VERSION " 02 Jan 2000 OS/2 mSQL"

static const FunctionTable kFunctionTable = {FLAVOUR_PACKAGE, FLAVOUR_VERSION_TEXT, kEntries};
static const Flavour kFlavour = {FLAVOUR_PREFIX, FLAVOUR_PACKAGE, FLAVOUR_PREFIX "CA",
                                 FLAVOUR_VERSION_TEXT};

const PackageHooks g_PackageHooks = {[] { return InitDorvak(kFlavour); }, EndDorvak,
                                     ReturnOutOfMemory, &kFunctionTable};
