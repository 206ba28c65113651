// SQLCONNECT, SQLDISCONNECT, SQLDEFAULT, SQLCOMMIT and SQLROLLBACK.
#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/args.h"
#include "msqldriver/environment.h"
#include "msqldriver/functions.h"
#include "msqldriver/interrupts.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "msqldriver/flavour.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

namespace rexxfn {

DORVAK_FUNCTION(Connect) {
    if (g_DBEnvironment == nullptr) {
        g_DBEnvironment = AllocDBEnvironment();
        if (g_DBEnvironment == nullptr)
            return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemoryDot);
    }
    MemString database, user, password, host;
    if (!CopyArgument(argv[3], &database) ||
        (RxArgGiven(argv[1]) && !CopyArgument(argv[1], &user)) ||
        (RxArgGiven(argv[2]) && !CopyArgument(argv[2], &password)) ||
        (argc == 5 && RxArgGiven(argv[4]) && !CopyArgument(argv[4], &host)))
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemoryDot);

    char connectionName[kIdentifierSize];
    if (RxArgGiven(argv[0])) {
        if (int rc = ValidateIdentifierOrReport(argv[0], connectionName, kIdentifierLimit); rc != 0)
            return RxReturnNumber(result, rc);
    } else {
        CopyCountedString(connectionName, sizeof connectionName, g_Flavour.prefix,
                          std::strlen(g_Flavour.prefix));
    }
    if (FindConnection(connectionName) != nullptr)
        return ReturnIntError(result, kErrConnectionOpen, kMsgConnectionOpen, connectionName);

    Connection *connection = nullptr;
    int rc = OpenConnectionOrReport(connectionName, host.get(), database.get(), user.get(),
                                    password.get(), &connection);
    if (password.get()) std::memset(password.get(), 0, std::strlen(password.get()));
    if (rc != 0) return RxReturnNumber(result, rc);
    g_DBEnvironment->connectionCount++;
    MakeCurrent(connection);
    ObjInsert(connection, g_DBEnvironment->connections, kConnectionBuckets);
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(Disconnect) {
    if (g_DBEnvironment == nullptr) return RxReturnNumber(result, 0);
    Connection *connection = nullptr;
    if (int rc = LookUpConnectionOrReport(ArgAt(argc, argv, 0), &connection); rc != 0)
        return RxReturnNumber(result, rc);
    if (g_DBEnvironment->currentConnection == connection) MakeCurrent(nullptr);
    int rc = ReleaseConnection(connection);
    if (g_DBEnvironment->connectionCount == 0) {
        MemFree(g_DBEnvironment);
        g_DBEnvironment = nullptr;
    }
    return RxReturnNumber(result, rc);
}

DORVAK_FUNCTION(Default) {
    if (argc == 0 || !RxArgGiven(argv[0])) {
        Connection *current = CurrentConnection();
        return RxReturnString(result, current ? current->name : "");
    }
    char connectionName[kIdentifierSize];
    if (int rc = ValidateIdentifierOrReport(argv[0], connectionName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    if (g_DBEnvironment == nullptr)
        return ReturnIntError(result, kErrNoConnections, kMsgNoConnections);
    Connection *connection = FindConnection(connectionName);
    if (connection == nullptr)
        return ReturnIntError(result, kErrConnectionNotOpen, kMsgConnectionNotOpen, connectionName);
    // Only the current connection changes: the database stays open, and
    // with it every connection's open transaction and temporary tables (a
    // database dropped meanwhile fails its next statement).
    MakeCurrent(connection);
    return RxReturnNumber(result, 0);
}

// The current connection's open transaction; 0, doing nothing, when there
// is none (and always on an engine without transactions).
static APIRET EndTransaction(PRXSTRING result, int (*end)(int)) {
    if (end(CurrentConnection()->socket) != 0) {
        ReportClientError(DV_HERE, nullptr);
        return RxReturnNumber(result, -1);
    }
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(Commit) {
    (void)argc, (void)argv;
    return EndTransaction(result, msqlCommit);
}

DORVAK_FUNCTION(Rollback) {
    (void)argc, (void)argv;
    return EndTransaction(result, msqlRollback);
}

}  // namespace rexxfn
