// SQLCOMMAND: one statement in one call, a query's rows into a stem.
#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/environment.h"
#include "msqldriver/functions.h"
#include "msqldriver/result_vars.h"
#include "msqldriver/settings_table.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/flavour.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

namespace rexxfn {

DORVAK_FUNCTION(Command) {
    (void)queue;
    BeginCall(name, argc, argv);
    if (argc == 0) return kIncorrectCall;
    Connection *connection = CurrentConnection();
    if (connection == nullptr)
        return ReturnIntError(result, kErrNoCurrentConnection, kMsgNoCurrentConnection);

    char stem[kIdentifierSize];
    if (argc == 1 || !RxArgGiven(argv[0])) {
        CopyCountedString(stem, sizeof stem, g_Flavour.prefix, std::strlen(g_Flavour.prefix));
    } else if (int rc = ValidateStemName(argv[0], stem, kIdentifierLimit); rc != 0) {
        return RxReturnNumber(result, rc);
    }

    if (connection->commandStatement == nullptr) {
        if (OpenStatement("DEFAULT", connection, &connection->commandStatement) != 0)
            return RxReturnNumber(result, -kErrOutOfMemory);
    }
    Statement *statement = connection->commandStatement;
    const RXSTRING &text = argc == 1 ? argv[0] : argv[1];
    if (SaveStatementText(statement, text) != 0)
        return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
    // The arguments after the text are the values of its placemarkers.
    const RXSTRING *values = argc > 2 ? argv + 2 : nullptr;
    std::size_t count = argc > 2 ? argc - 2 : 0;
    if (int rc = CheckStatementText(statement, count, nullptr); rc != 0)
        return RxReturnNumber(result, rc);

    // A result set left behind by a command that failed half way is of no
    // further use: it goes before the next one is stored.
    CloseResult(statement);
    int status = SendStatement(statement, values, count);
    if (status < 0) return RxReturnNumber(result, status);
    statement->result = msqlStoreResult();
    if (statement->result == nullptr) {
        SetRowCount(status);
        return RxReturnNumber(result, 0);
    }
    if (int rc = DefineExpressions(statement); rc < 0) return RxReturnNumber(result, rc);

    // A failure part way leaves the result set with the command statement.
    std::uint32_t rows = 0;
    if (int rc = FetchRows(statement, stem, static_cast<std::uint32_t>(g_RowLimit), &rows); rc != 0)
        return RxReturnNumber(result, rc);

    CloseResult(statement);
    SetRowCount(rows);
    ReleaseStatement(statement);
    connection->commandStatement = nullptr;
    return RxReturnNumber(result, 0);
}

}  // namespace rexxfn
