// Named statements: SQLPREPARE, SQLEXECUTE, SQLOPEN, SQLFETCH, SQLCLOSE,
// SQLDISPOSE and SQLGETDATA.
//
// The server has no cursors: SQLPREPARE sends the text at once and keeps the
// result set it produced with the statement (so that no other statement or
// command can take it); the first SQLOPEN or SQLEXECUTE after it opens that
// result set, and every later one runs the text again, so a statement runs
// as often as it is executed. A text with ? placemarkers waits for its
// values: SQLPREPARE only checks it, and each SQLOPEN or SQLEXECUTE runs
// it with the values given. SQLFETCH reads rows from the open result set.
// With STREAMING on when the text runs, a query's rows stay with the engine
// and each SQLFETCH reads them as it goes (msqlQueryStream): SQLCA.ROWCOUNT
// is 0 after the open and, after each fetch, the rows read so far, a batch
// at a time (so a result of one batch reads as without the setting).
#include "msqldriver/cursor.h"

#include "msqlclient/msql.h"
#include "msqldriver/driver_state.h"
#include "msqldriver/functions.h"
#include "msqldriver/result_vars.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

Statement *LookUpStatementOrReport(const DBEnvironment *env, const RXSTRING &nameArg,
                                   char *nameBuffer, int *rc) {
    TraceInternalCall("GetStatement", "%lx,%.*s",
                      static_cast<unsigned long>(nameArg.strptr ? nameArg.strlength : 0),
                      static_cast<int>(nameArg.strptr ? nameArg.strlength : 0),
                      nameArg.strptr ? nameArg.strptr : "");
    *rc = 0;
    if (env == nullptr) {
        *rc = SetIntError(DV_HERE, kErrNoConnections, kMsgNoConnections);
        return nullptr;
    }
    if (!RxArgGiven(nameArg)) {
        *rc = SetIntError(DV_HERE, kErrStatementNameOmitted, kMsgStatementNameOmitted);
        return nullptr;
    }
    if ((*rc = ValidateIdentifierOrReport(nameArg, nameBuffer, kIdentifierLimit)) != 0)
        return nullptr;
    Statement *statement = FindStatement(env, nameBuffer);
    if (statement == nullptr)
        *rc = SetIntError(DV_HERE, kErrNoSuchStatement, kMsgNoSuchStatement, nameBuffer);
    return statement;
}

FoundStatement FindStatementOrReport(const DBEnvironment *env, const RXSTRING &nameArg) {
    FoundStatement found{};
    found.statement = LookUpStatementOrReport(env, nameArg, found.name, &found.rc);
    return found;
}

void CollectPendingResult(Statement *statement) {
    if (statement->result != nullptr) return;
    statement->result = statement->pending;
    statement->pending = nullptr;
}

DORVAK_FUNCTION(Prepare) {
    DBEnvironment &env = *driver.environment;
    Connection *connection = env.currentConnection;
    char statementName[kIdentifierSize];
    if (int rc = ValidateStemNameOrReport(argv[0], statementName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);

    Statement *statement = FindStatement(&env, statementName);
    if (statement != nullptr && statement->connection != connection) {
        DisposeNamedStatement(env, statement);  // the name moves to the current connection
        statement = nullptr;
    }
    if (statement == nullptr) {
        OwnedStatement opened;
        if (int rc = OpenStatementOrReport(statementName, connection, &opened); rc != 0)
            return RxReturnNumber(result, rc);
        statement = AddNamedStatement(env, std::move(opened));
    }
    // A new text makes whatever the old one produced meaningless.
    CloseResult(statement);
    DropPending(statement);
    statement->preparedRun = false;
    statement->notAQuery = false;
    if (int rc = SaveStatementTextOrReport(statement, argv[1]); rc != 0)
        return RxReturnNumber(result, rc);
    statement->columnCount = 0;
    std::size_t placemarkers = 0;
    if (int rc = CheckStatementTextOrReport(statement, 0, &placemarkers); rc != 0)
        return RxReturnNumber(result, rc);
    if (placemarkers > 0) return RxReturnNumber(result, 0);  // runs when its values come
    int status = SendStatementOrReport(statement, nullptr, 0, NullStringIn(driver.globalSettings),
                                       Streaming(driver.globalSettings));
    if (status < 0) return RxReturnNumber(result, status);
    statement->pending = msqlConnStoreResult(statement->connection->clientHandle);
    statement->rowCount = status;
    statement->preparedRun = true;
    statement->notAQuery = statement->pending == nullptr;
    return RxReturnNumber(result, 0);
}

namespace {
// Runs the statement's text again with `count` values: its new result set
// is open at once. 0, or the negative code reported; on a refusal before
// sending, the statement is as it was.
int RunAgainOrReport(Statement *statement, const RXSTRING *values, std::size_t count,
                     const RXSTRING &nullStringIn, bool streamed) {
    if (int rc = CheckStatementTextOrReport(statement, count, nullptr); rc != 0) return rc;
    CloseResult(statement);
    DropPending(statement);
    statement->preparedRun = false;
    int status = SendStatementOrReport(statement, values, count, nullStringIn, streamed);
    if (status < 0) return status;
    statement->result = msqlConnStoreResult(statement->connection->clientHandle);
    statement->rowCount = status;
    statement->notAQuery = statement->result == nullptr;
    return 0;
}

// SQLEXECUTE and SQLOPEN differ only in that SQLOPEN insists on a result set.
// The arguments after the name are the values of the text's placemarkers.
APIRET OpenOrExecute(const DriverState &driver, ULONG argc, PRXSTRING argv, PRXSTRING result,
                     bool mustBeQuery) {
    auto [statement, statementName, rc] = FindStatementOrReport(driver.environment.get(), argv[0]);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    // Not a declared need: a statement that cannot be found is reported first.
    if (driver.environment->currentConnection == nullptr)
        return ReturnIntError(result, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    std::size_t count = argc - 1;
    if (mustBeQuery && statement->notAQuery) {
        // Known to give no rows: refused without running it (again).
        return ReturnIntError(result, kErrNotAQuery, kMsgNotAQuery, statementName);
    } else if (statement->preparedRun && count == 0) {
        // The run SQLPREPARE made: its result is this call's.
        statement->preparedRun = false;
        CollectPendingResult(statement);
    } else if ((rc = RunAgainOrReport(statement, argv + 1, count,
                                      NullStringIn(driver.globalSettings),
                                      Streaming(driver.globalSettings))) != 0) {
        return RxReturnNumber(result, rc);
    }
    if (mustBeQuery && statement->result == nullptr)
        return ReturnIntError(result, kErrNotAQuery, kMsgNotAQuery, statementName);
    SetRowCount(statement->rowCount);
    return RxReturnNumber(result, 0);
}
}  // namespace

DORVAK_FUNCTION(Execute) { return OpenOrExecute(driver, argc, argv, result, false); }

DORVAK_FUNCTION(Open) { return OpenOrExecute(driver, argc, argv, result, true); }

DORVAK_FUNCTION(Fetch) {
    auto [statement, statementName, rc] = FindStatementOrReport(driver.environment.get(), argv[0]);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    if (statement->result == nullptr)
        return ReturnIntError(result, kErrNotOpened, kMsgNotOpened, statement->name);

    bool multiRow = argc == 2 && RxArgGiven(argv[1]);
    std::uint32_t wanted = 0;
    if (multiRow && (rc = ParseSettingNumberOrReport(argv[1], &wanted, kErrBadRowCount)) != 0)
        return RxReturnNumber(result, rc);
    if ((rc = ReadColumnNamesOrReport(statement)) < 0) return RxReturnNumber(result, rc);

    // The result's row count, read after the fetch: a streamed result
    // counts the rows read so far.
    if (!multiRow) {
        rc = StoreRowOrReport(statement, statementName, 0, NullStringOut(driver.globalSettings));
        long total = msqlNumRows(statement->result);
        SetRowCount(total);
        return RxReturnNumber(result, rc == 0 ? total : rc == 1 ? 0 : rc);
    }
    // Each call numbers its rows from 1 again.
    std::uint32_t stored = 0;
    if ((rc = StoreRowsOrReport(statement, statementName, wanted,
                                NullStringOut(driver.globalSettings), &stored)) != 0)
        return RxReturnNumber(result, rc);
    SetRowCount(msqlNumRows(statement->result));
    return RxReturnNumber(result, static_cast<long>(stored));
}

namespace {
// SQLCLOSE and SQLDISPOSE: one statement name, then an action on that statement.
template <typename Act>
APIRET ActOnStatement(DriverState &driver, PRXSTRING argv, PRXSTRING result, Act act) {
    auto [statement, statementName, rc] = FindStatementOrReport(driver.environment.get(), argv[0]);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    act(statement);
    return RxReturnNumber(result, 0);
}
}  // namespace

DORVAK_FUNCTION(Close) {
    return ActOnStatement(driver, argv, result, [](Statement *statement) {
        // The run SQLPREPARE made and nobody opened yet stays for SQLOPEN;
        // an open result set goes, and the next SQLOPEN runs the text again.
        CloseResult(statement);
    });
}

DORVAK_FUNCTION(Dispose) {
    return ActOnStatement(driver, argv, result, [&driver](Statement *statement) {
        DisposeNamedStatement(*driver.environment, statement);
    });
}

// The driver reads whole values with SQLFETCH; SQLGETDATA takes anything and reads nothing.
DORVAK_FUNCTION(GetData) { return RxReturnNumber(result, 0); }
