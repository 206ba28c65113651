// SQLLOADFUNCS and SQLDROPFUNCS: the script's control of the package itself.
#include "msqldriver/functions.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/flavour.h"

namespace rexxfn {

DORVAK_FUNCTION(LoadFuncs) {
    (void)name;
    (void)argv;
    (void)queue;
    // Under the launcher every function is registered before the script runs.
    if (CheckArgCount(argc, 0, 0)) return kIncorrectCall;
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(DropFuncs) {
    (void)queue;
    EnterRexxFunction(name, argc, argv);
    if (CheckArgCount(argc, 0, 1)) return kIncorrectCall;
    bool unload = argc == 1 && argv[0].strptr != nullptr && argv[0].strlength == 6 &&
                  CompareNoCase(argv[0].strptr, "UNLOAD", 6) == 0;
    int rc = PackageShutdown(g_Flavour.packageName, unload);
    return RxReturnNumber(result, rc);
}

}  // namespace rexxfn
