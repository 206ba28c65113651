// Named statements: SQLPREPARE, SQLEXECUTE, SQLOPEN, SQLFETCH, SQLCLOSE,
// SQLDISPOSE and SQLGETDATA.
//
// The server has no cursors: SQLPREPARE sends the text at once and keeps the
// result set it produced with the statement (so that no other statement or
// command can take it); SQLOPEN and SQLEXECUTE open that result set and
// SQLFETCH reads rows from it.
#include "msqldriver/cursor.h"

#include "msqlclient/msql.h"
#include "msqldriver/environment.h"
#include "msqldriver/functions.h"
#include "msqldriver/result_vars.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"
#include "sqlcommon/statement_text.h"

Statement *GetStatement(const RXSTRING &nameArg, char *nameBuffer, int *rc) {
    TraceInternalCall("GetStatement", "%lx,%.*s",
                      static_cast<unsigned long>(nameArg.strptr ? nameArg.strlength : 0),
                      static_cast<int>(nameArg.strptr ? nameArg.strlength : 0),
                      nameArg.strptr ? nameArg.strptr : "");
    *rc = 0;
    if (g_DBEnvironment == nullptr) {
        *rc = SetIntError(DV_HERE, kErrNoConnections, kMsgNoConnections);
        return nullptr;
    }
    if (!RxArgGiven(nameArg)) {
        *rc = SetIntError(DV_HERE, kErrStatementNameOmitted, kMsgStatementNameOmitted);
        return nullptr;
    }
    if ((*rc = ValidateIdentifier(nameArg, nameBuffer, kIdentifierLimit)) != 0) return nullptr;
    Statement *statement = FindStatement(nameBuffer);
    if (statement == nullptr)
        *rc = SetIntError(DV_HERE, kErrNoSuchStatement, kMsgNoSuchStatement, nameBuffer);
    return statement;
}

void CollectPendingResult(Statement *statement) {
    if (statement->result != nullptr) return;
    statement->result = statement->pending;
    statement->pending = nullptr;
}

namespace rexxfn {

DORVAK_FUNCTION(Prepare) {
    (void)queue;
    BeginCall(name, argc, argv);
    if (argc != 2) return kIncorrectCall;
    Connection *connection = CurrentConnection();
    if (connection == nullptr)
        return ReturnIntError(result, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    if (!RxArgGiven(argv[0]))
        return ReturnIntError(result, kErrPrepareNameOmitted, kMsgStatementNameOmitted);
    char statementName[kIdentifierSize];
    if (int rc = ValidateStemName(argv[0], statementName, kIdentifierLimit); rc != 0)
        return RxReturnNumber(result, rc);

    Statement *statement = FindStatement(statementName);
    if (statement != nullptr && statement->connection != connection) {
        DisposeNamedStatement(statement);  // the name moves to the current connection
        statement = nullptr;
    }
    if (statement == nullptr) {
        if (OpenStatement(statementName, connection, &statement) != 0)
            return RxReturnNumber(result, -kErrOutOfMemory);
        AddNamedStatement(statement);
    }
    // A new text makes whatever the old one produced meaningless.
    CloseResult(statement);
    DropPending(statement);
    if (SaveSqlStatement(&statement->text, &statement->textCapacity, argv[1].strptr,
                         argv[1].strptr ? argv[1].strlength : 0) != 0)
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
    statement->columnCount = 0;
    int status = msqlQuery(connection->socket, statement->text);
    if (status < 0) {
        SetDBError(DV_HERE, statement->text);
        return RxReturnNumber(result, -1);
    }
    statement->pending = msqlStoreResult();
    statement->rowCount = status;
    return RxReturnNumber(result, 0);
}

// SQLEXECUTE and SQLOPEN differ only in that SQLOPEN insists on a result set.
static APIRET OpenOrExecute(PCSZ name, ULONG argc, PRXSTRING argv, PRXSTRING result,
                            bool mustBeQuery) {
    BeginCall(name, argc, argv);
    if (argc == 0) return kIncorrectCall;
    char statementName[kIdentifierSize];
    int rc = 0;
    Statement *statement = GetStatement(argv[0], statementName, &rc);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    if (CurrentConnection() == nullptr)
        return ReturnIntError(result, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    CollectPendingResult(statement);
    if (mustBeQuery && statement->result == nullptr)
        return ReturnIntError(result, kErrNotAQuery, kMsgNotAQuery, statementName);
    SetRowCount(statement->rowCount);
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(Execute) {
    (void)queue;
    return OpenOrExecute(name, argc, argv, result, false);
}

DORVAK_FUNCTION(Open) {
    (void)queue;
    return OpenOrExecute(name, argc, argv, result, true);
}

DORVAK_FUNCTION(Fetch) {
    (void)queue;
    BeginCall(name, argc, argv);
    if (argc != 1 && argc != 2) return kIncorrectCall;
    char statementName[kIdentifierSize];
    int rc = 0;
    Statement *statement = GetStatement(argv[0], statementName, &rc);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    if (statement->result == nullptr)
        return ReturnIntError(result, kErrNotOpened, kMsgNotOpened, statement->name);

    bool multiRow = argc == 2 && RxArgGiven(argv[1]);
    std::uint32_t wanted = 0;
    if (multiRow && ParseUnsignedString(argv[1], &wanted) != 0)
        return ReturnIntError(result, kErrBadRowCount, kMsgBadRowCount);
    if ((rc = DefineExpressions(statement)) < 0) return RxReturnNumber(result, rc);
    long total = msqlNumRows(statement->result);

    if (!multiRow) {
        rc = FetchRow(statement, statementName, 0);
        SetRowCount(total);
        return RxReturnNumber(result, rc == 0 ? total : rc == 1 ? 0 : rc);
    }
    // Each call numbers its rows from 1 again.
    std::uint32_t stored = 0;
    if ((rc = FetchRows(statement, statementName, wanted, &stored)) != 0)
        return RxReturnNumber(result, rc);
    SetRowCount(total);
    return RxReturnNumber(result, static_cast<long>(stored));
}

// SQLCLOSE and SQLDISPOSE: one statement name, then an action on that statement.
static APIRET ActOnStatement(PCSZ name, ULONG argc, PRXSTRING argv, PRXSTRING result,
                             void (*act)(Statement *)) {
    BeginCall(name, argc, argv);
    if (argc != 1) return kIncorrectCall;
    char statementName[kIdentifierSize];
    int rc = 0;
    Statement *statement = GetStatement(argv[0], statementName, &rc);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    act(statement);
    return RxReturnNumber(result, 0);
}

DORVAK_FUNCTION(Close) {
    (void)queue;
    return ActOnStatement(name, argc, argv, result, [](Statement *statement) {
        // Closed means nothing left to open: a later SQLOPEN needs a new SQLPREPARE.
        CloseResult(statement);
        DropPending(statement);
    });
}

DORVAK_FUNCTION(Dispose) {
    (void)queue;
    return ActOnStatement(name, argc, argv, result, DisposeNamedStatement);
}

DORVAK_FUNCTION(GetData) {
    (void)name;
    (void)argc;
    (void)argv;
    (void)queue;
    return RxReturnNumber(result, 0);
}

}  // namespace rexxfn
