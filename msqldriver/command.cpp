// SQLCOMMAND: one statement in one call, a query's rows into a stem.
#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/driver_state.h"
#include "msqldriver/functions.h"
#include "msqldriver/result_vars.h"
#include "msqldriver/settings_table.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

namespace rexxfn {

DORVAK_FUNCTION(Command) {
    Connection *connection = driver.environment->currentConnection;

    char stem[kIdentifierSize];
    if (argc == 1 || !RxArgGiven(argv[0])) {
        CopyCountedString(stem, sizeof stem, driver.flavour.prefix,
                          std::strlen(driver.flavour.prefix));
    } else if (int rc = ValidateStemNameOrReport(argv[0], stem, kIdentifierLimit); rc != 0) {
        // Most likely a statement written where the stem belongs.
        if (rc == -kErrGarbageInIdentifier)
            rc = SetIntError(DV_HERE, kErrGarbageInIdentifier, kMsgGarbageInStemName,
                             driver.flavour.prefix);
        return RxReturnNumber(result, rc);
    }

    if (connection->commandStatement == nullptr) {
        if (int rc = OpenStatementOrReport("DEFAULT", connection, &connection->commandStatement);
            rc != 0)
            return RxReturnNumber(result, rc);
    }
    Statement *statement = connection->commandStatement.get();
    const RXSTRING &text = argc == 1 ? argv[0] : argv[1];
    if (int rc = SaveStatementTextOrReport(statement, text); rc != 0)
        return RxReturnNumber(result, rc);
    // The arguments after the text are the values of its placemarkers.
    const RXSTRING *values = argc > 2 ? argv + 2 : nullptr;
    std::size_t count = argc > 2 ? argc - 2 : 0;
    if (int rc = CheckStatementTextOrReport(statement, count, nullptr); rc != 0)
        return RxReturnNumber(result, rc);

    // A result set left behind by a command that failed half way is of no
    // further use: it goes before the next one is stored.
    CloseResult(statement);
    int status = SendStatementOrReport(statement, values, count, driver.settings.nullStringIn.rx);
    if (status < 0) return RxReturnNumber(result, status);
    statement->result = msqlConnStoreResult(statement->connection->socket);
    if (statement->result == nullptr) {
        SetRowCount(status);
        return RxReturnNumber(result, 0);
    }
    if (int rc = ReadColumnNamesOrReport(statement); rc < 0) return RxReturnNumber(result, rc);

    // A failure part way leaves the result set with the command statement.
    std::uint32_t rows = 0;
    if (int rc =
            StoreRowsOrReport(statement, stem, static_cast<std::uint32_t>(driver.settings.rowLimit),
                              driver.settings.nullStringOut.rx, &rows);
        rc != 0)
        return RxReturnNumber(result, rc);

    CloseResult(statement);
    SetRowCount(rows);
    connection->commandStatement.reset();
    return RxReturnNumber(result, 0);
}

}  // namespace rexxfn
