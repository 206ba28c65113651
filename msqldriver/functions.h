/*
 * functions.h - the external functions: their bodies and the declaration
 * each has in the function table, which the one entry checks before the
 * body runs.
 *
 * A body finds its call checked: its argument count within the declared
 * range, the connections it needs there, its required arguments given. It
 * does the work and sets the result; it never traces its call.
 */
#ifndef MSQLDRIVER_FUNCTIONS_H
#define MSQLDRIVER_FUNCTIONS_H

#include <climits>

#include "rxpack/rexx_api.h"

struct DriverState;

#define DORVAK_FUNCTION(Name)                                                      \
    APIRET Name([[maybe_unused]] DriverState &driver, [[maybe_unused]] ULONG argc, \
                [[maybe_unused]] PRXSTRING argv, PRXSTRING result)

namespace rexxfn {
using Body = APIRET (*)(DriverState &driver, ULONG argc, PRXSTRING argv, PRXSTRING result);

DORVAK_FUNCTION(Connect);
DORVAK_FUNCTION(Disconnect);
DORVAK_FUNCTION(Default);
DORVAK_FUNCTION(Commit);
DORVAK_FUNCTION(Rollback);
DORVAK_FUNCTION(Command);
DORVAK_FUNCTION(Prepare);
DORVAK_FUNCTION(Dispose);
DORVAK_FUNCTION(Execute);
DORVAK_FUNCTION(Open);
DORVAK_FUNCTION(Close);
DORVAK_FUNCTION(Fetch);
DORVAK_FUNCTION(GetData);
DORVAK_FUNCTION(Variable);
DORVAK_FUNCTION(GetInfo);
DORVAK_FUNCTION(Describe);
DORVAK_FUNCTION(DropFuncs);
DORVAK_FUNCTION(LoadFuncs);
}  // namespace rexxfn

/* What a function does before its argument checks. */
enum class Prologue : unsigned char {
    None,  /* nothing: LOADFUNCS and GETDATA */
    Enter, /* EnterRexxFunction only: DROPFUNCS, which ends what the rule would touch */
    Call,  /* EnterRexxFunction, the interrupt handlers, the start-of-call rule */
};

/* What must exist before the body runs, checked in this order. */
enum Needs : unsigned char {
    kNeedsNothing = 0,
    kNeedsConnections = 1, /* some connection open: else 22 "no connections open." */
    kNeedsCurrent = 2,     /* a current connection: else 25 "no connection is current" */
    kNeedsOpenAndCurrent = kNeedsConnections | kNeedsCurrent,
};

/* An argument that must be given (present and not empty), with the error
 * that names it when it is not. */
struct RequiredArgument {
    ULONG position = 0; /* from 1; 0 for none */
    int code = 0;
    const char *message = nullptr;
};

/* Any number of arguments. */
constexpr ULONG kAnyCount = ULONG_MAX;

/* Bit of FunctionDeclaration::secrets for the argument at position (from 1). */
constexpr unsigned long Secret(ULONG position) { return 1ul << (position - 1); }

/* Bit of FunctionDeclaration::texts for the argument at position (from 1). */
constexpr unsigned long Text(ULONG position) { return 1ul << (position - 1); }

/*
 * One function's line of the table: its body, its argument counts, which
 * arguments are secrets (traced masked, never in the clear), which become C
 * strings (refused with a NUL byte, where the string would end), its
 * prologue, what it needs and the argument it requires.
 */
struct FunctionDeclaration {
    const char *name; /* without the build's prefix, for the trace of a bad call */
    rexxfn::Body body;
    ULONG fewest;
    ULONG most;
    unsigned long secrets;
    unsigned long texts;
    Prologue prologue;
    unsigned char needs;
    RequiredArgument required;
};

/*
 * The one entry of every external function: the prologue, then the checks
 * the declaration asks for, each failure reported as the function always
 * reported it (a wrong count is the incorrect-call status, with an internal
 * trace line naming the function and the counts it takes), then the body.
 */
APIRET RunRexxFunction(const FunctionDeclaration &function, PCSZ name, ULONG argc, PRXSTRING argv,
                       PRXSTRING result);

/* The incorrect-call status: the interpreter raises an error in the script. */
constexpr APIRET kIncorrectCall = 1;

#endif
