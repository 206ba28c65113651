// SQLCONNECT, SQLDISCONNECT, SQLDEFAULT, SQLCOMMIT and SQLROLLBACK.
#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/args.h"
#include "msqldriver/driver_state.h"
#include "msqldriver/functions.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

namespace rexxfn {

// Opens a connection under a script-chosen name, records it in the environment and makes it
// current. The name is checked before anything is opened, so a bad or duplicate name leaves the
// existing connections and the current one as they were.
DORVAK_FUNCTION(Connect) {
    // The environment exists only on demand: the first connect allocates it, and Disconnect frees
    // it along with the last connection.
    if (driver.environment == nullptr) {
        driver.environment = AllocDBEnvironment();
        if (driver.environment == nullptr)
            return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemoryDot);
    }
    DBEnvironment &env = *driver.environment;
    MemString database, user, password, host;
    // An omitted user, password or host stays a null pointer and is handed on as such. The argc
    // test comes first because argv[4] exists only in a five-argument call.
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
        // Unnamed connections share this one default name, so a second unnamed connect while the
        // first is open ends in kErrConnectionOpen below.
        CopyCountedString(connectionName, sizeof connectionName, driver.flavour.prefix,
                          std::strlen(driver.flavour.prefix));
    }
    if (FindConnection(&env, connectionName) != nullptr)
        return ReturnIntError(result, kErrConnectionOpen, kMsgConnectionOpen, connectionName);

    std::unique_ptr<Connection> connection;
    int rc = OpenConnectionOrReport(connectionName, host.get(), database.get(), user.get(),
                                    password.get(), &connection);
    if (password.get()) std::memset(password.get(), 0, std::strlen(password.get()));
    if (rc != 0) return RxReturnNumber(result, rc);
    // Taken before the move, which leaves the unique_ptr empty. The map then owns the connection,
    // and the current connection is a plain pointer to it.
    Connection *opened = connection.get();
    env.connections.emplace(connectionName, std::move(connection));
    MakeCurrent(driver, opened);
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(Disconnect) {
    // With no environment there is nothing to close, so the call succeeds whatever name it was
    // given.
    if (driver.environment == nullptr) return RxReturnNumber(result, 0);
    DBEnvironment &env = *driver.environment;
    Connection *connection = nullptr;
    if (int rc = LookUpConnectionOrReport(env, ArgAt(argc, argv, 0), &connection); rc != 0)
        return RxReturnNumber(result, rc);
    // Must precede the release, or the current connection would point at a freed object.
    if (env.currentConnection == connection) MakeCurrent(driver, nullptr);
    int rc = ReleaseConnection(env, connection);
    if (env.connections.empty()) driver.environment.reset();
    return RxReturnNumber(result, rc);
}

// Without a name this only reports the current connection, as an empty string when there is none;
// with a name it switches to that connection.
DORVAK_FUNCTION(Default) {
    if (argc == 0 || !RxArgGiven(argv[0])) {
        Connection *current = CurrentConnection(driver.environment.get());
        return RxReturnString(result, current ? current->name : "");
    }
    char connectionName[kIdentifierSize];
    // The name is validated before the environment is looked at, so a malformed name is reported
    // as such even when nothing is connected.
    if (int rc = ValidateIdentifierOrReport(argv[0], connectionName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);
    if (driver.environment == nullptr)
        return ReturnIntError(result, kErrNoConnections, kMsgNoConnections);
    Connection *connection = FindConnection(driver.environment.get(), connectionName);
    if (connection == nullptr)
        return ReturnIntError(result, kErrConnectionNotOpen, kMsgConnectionNotOpen, connectionName);
    // Only the current connection changes: the database stays open, and
    // with it every connection's open transaction and temporary tables (a
    // database dropped meanwhile fails its next statement).
    MakeCurrent(driver, connection);
    return RxReturnNumber(result, 0);
}

// The current connection's open transaction; 0, doing nothing, when there
// is none (and always on an engine without transactions).
static APIRET EndTransaction(const DriverState &driver, PRXSTRING result, int (*end)(int)) {
    if (end(driver.environment->currentConnection->socket) != 0) {
        ReportClientError(DV_HERE, nullptr);
        return RxReturnNumber(result, -1);
    }
    return RxReturnNumber(result, 0);
}

// Commit and Rollback differ only in the client call they pass; a nonzero return from it becomes
// -1 for the script.
DORVAK_FUNCTION(Commit) { return EndTransaction(driver, result, msqlCommit); }

DORVAK_FUNCTION(Rollback) { return EndTransaction(driver, result, msqlRollback); }

}  // namespace rexxfn
