// The one entry of the external functions: prologue, declared checks, body.
#include <string>

#include "msqldriver/driver_state.h"
#include "msqldriver/functions.h"
#include "msqldriver/interrupts.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

APIRET RunRexxFunction(const FunctionDeclaration &function, PCSZ name, ULONG argc, PRXSTRING argv,
                       PRXSTRING result) {
    if (function.prologue != Prologue::None) EnterRexxFunction(name, argc, argv, function.secrets);
    if (function.prologue == Prologue::Call) {
        ArmInterruptHandlers();  // the interpreter's own are in place by now
        ForgetEarlierSignals();
        ApplyStartOfCallRule();
    }
    if (CheckArgCount(argc, function.fewest, function.most)) {
        TraceInternalCall(
            "CheckArgCount", "%s,%lu,%lu,%lu", function.name, static_cast<unsigned long>(argc),
            static_cast<unsigned long>(function.fewest), static_cast<unsigned long>(function.most));
        return kIncorrectCall;
    }
    DriverState &driver = TheDriverState();
    if ((function.needs & kNeedsConnections) && driver.environment == nullptr)
        return ReturnIntError(result, kErrNoConnections, kMsgNoConnections);
    if ((function.needs & kNeedsCurrent) && CurrentConnection(driver.environment.get()) == nullptr)
        return ReturnIntError(result, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    const RequiredArgument &required = function.required;
    if (required.position != 0 && !RxArgGiven(argv[required.position - 1]))
        return ReturnIntError(result, required.code, "%s", required.message);
    for (ULONG position = 1; position <= argc && position <= 8 * sizeof function.texts; ++position)
        if (function.texts & Text(position)) {
            std::string what = "argument " + std::to_string(position);
            if (int rc = RefuseNulOrReport(argv[position - 1], what.c_str()); rc != 0)
                return RxReturnNumber(result, rc);
        }
    return function.body(driver, argc, argv, result);
}
