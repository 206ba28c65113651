/*
 * functions.h - the bodies of the external functions. Each has the
 * interpreter's calling convention; the flavour file wraps them into the
 * exported entry points of the function table.
 */
#ifndef MSQLDRIVER_FUNCTIONS_H
#define MSQLDRIVER_FUNCTIONS_H

#include "rxpack/rexx_api.h"

#define DORVAK_FUNCTION(Name) \
    APIRET Name(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ queue, PRXSTRING result)

namespace rexxfn {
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

/* The entry steps of every function but LOADFUNCS, DROPFUNCS and GETDATA: trace, then the
 * start-of-call rule. */
/* secrets marks the arguments traced masked, as for EnterRexxFunction. */
void BeginCall(PCSZ name, ULONG argc, const RXSTRING *argv, unsigned long secrets = 0);

/* The incorrect-call status: the interpreter raises an error in the script. */
constexpr APIRET kIncorrectCall = 1;

#endif
