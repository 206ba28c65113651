// SQLDESCRIBE: the columns of a named statement's result set into a stem.
#include <cstdio>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqldriver/column_tails.h"
#include "msqldriver/cursor.h"
#include "msqlclient/datatypes.h"
#include "msqldriver/driver_state.h"
#include "msqldriver/functions.h"
#include "rxpack/package.h"
#include "rxpack/variables.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"

namespace {
// Describes the columns of a named statement's result set in script variables of the form
// STEM.COLUMN.attribute.number, with the column count under number 0. Describe finds the
// statement, settles the stem, collects a pending result and has the column descriptions read
// before SetColumnVariables uses them. The columns are written first and the counts last, all
// through this helper, and the first variable that cannot be set ends the call.
int SetDescribeVariable(const char *stem, const char *attribute, const char *index,
                        const std::string &value) {
    // Stem S1, attribute NAME and index 2 give S1.COLUMN.NAME.2.
    std::string name = std::string(stem) + ".COLUMN." + attribute + "." + index;
    return SetRexxVariable(name.data(), name.size(), value.data(), value.size());
}
}  // namespace

/* Sets the six attributes of one column, whose NAME is the tail the fill stores it under
 * (DistinctColumnTails): 0, 1 past the last column, -16 when a variable cannot be set. */
int SetColumnVariables(Statement *statement, int index, const char *stem, const std::string &name) {
    TraceInternalCall("GetColumn", "%lx,%d,%s", TraceAddr(statement), index, stem);
    if (index >= statement->columnCount) return 1;
    const m_field *field = statement->columns[index];
    const std::string values[kDescribeAttributeCount] = {
        name,
        DatatypeName(field->type),
        std::to_string(field->length),
        std::to_string(field->length),
        "0",
        (field->flags & NOT_NULL_FLAG) ? "0" : "1",
    };
    std::string number = std::to_string(index + 1);
    for (int a = 0; a < kDescribeAttributeCount; ++a)
        if (SetDescribeVariable(stem, DescribeAttributes[a], number.c_str(), values[a]) != 0)
            return -kErrSetVariable;
    return 0;
}

namespace rexxfn {

DORVAK_FUNCTION(Describe) {
    auto [statement, statementName, rc] = FindStatementOrReport(driver.environment.get(), argv[0]);
    if (statement == nullptr) return RxReturnNumber(result, rc);
    char stem[kIdentifierSize];
    if (argc == 2 && RxArgGiven(argv[1])) {
        if ((rc = ValidateStemNameOrReport(argv[1], stem, kIdentifierLimit)) != 0)
            return RxReturnNumber(result, rc);
    } else {
        std::snprintf(stem, sizeof stem, "%s", statementName);
    }
    CollectPendingResult(statement);
    if (statement->result == nullptr)
        return ReturnIntError(result, kErrNotAQuery, kMsgNotAQuery, statementName);

    int count = ReadColumnDescriptionsOrReport(statement);  // names keep their case here
    if (count < 0) return RxReturnNumber(result, count);
    std::vector<std::string> names = DistinctColumnTails(statement);
    for (int i = 0; i < count && rc == 0; ++i)
        rc = SetColumnVariables(statement, i, stem, names[static_cast<std::size_t>(i)]);
    if (rc < 0) return RxReturnNumber(result, rc);
    std::string countText = std::to_string(count);
    for (const char *attribute : DescribeAttributes)
        if (SetDescribeVariable(stem, attribute, "0", countText) != 0)
            return RxReturnNumber(result, -kErrSetVariable);
    return RxReturnNumber(result, count);
}

}  // namespace rexxfn
