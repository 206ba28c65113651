// Result sets into REXX variables.
#include "msqldriver/result_vars.h"

#include <cstring>
#include <string>

#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

namespace {
// Variable names are formed in full, whatever the length of a column name;
// one buffer serves every call (there is one thread).
std::string g_nameBuffer;

void FormName(const char *stem, const char *column, const char *tail) {
    g_nameBuffer.assign(stem);
    g_nameBuffer += '.';
    g_nameBuffer += column;
    if (tail != nullptr) {
        g_nameBuffer += '.';
        g_nameBuffer += tail;
    }
}

int ReportNotOpened(const Statement *statement) {
    return SetIntError(DV_HERE, kErrNotOpened, kMsgNotOpened, statement->name);
}
}  // namespace

int DefineExpressions(Statement *statement) {
    TraceInternalCall("DefineExpressions", "%lx", TraceAddr(statement));
    if (statement->result == nullptr) return ReportNotOpened(statement);
    int count = msqlNumFields(statement->result);
    if (int rc = EnsureColumnSlots(statement, count); rc != 0) return rc;
    statement->columnCount = count;
    msqlFieldSeek(statement->result, 0);
    for (int i = 0; i < count; ++i) {
        statement->columns[i] = msqlFetchField(statement->result);
        UpperCaseInPlace(statement->columns[i]->name);
    }
    return count;
}

int FetchRow(Statement *statement, const char *stem, std::uint32_t rowNumber) {
    TraceInternalCall("FetchRow", "%lx,%lx,%u", TraceAddr(statement), TraceAddr(stem), rowNumber);
    if (statement->result == nullptr) return ReportNotOpened(statement);
    m_row row = msqlFetchRow(statement->result);
    if (row == nullptr) return 1;
    char number[16];
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(rowNumber));
    for (int i = 0; i < statement->columnCount; ++i) {
        FormName(stem, statement->columns[i]->name, rowNumber == 0 ? nullptr : number);
        const char *value = row[i];
        std::size_t length;
        if (value != nullptr) {
            length = std::strlen(value);
        } else {
            value = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strptr : "";
            length = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strlength : 0;
        }
        if (SetRexxVariable(g_nameBuffer.data(), g_nameBuffer.size(), value, length) != 0)
            return SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable);
    }
    return 0;
}

int SetRowCountVar(Statement *statement, const char *stem, std::uint32_t rows) {
    TraceInternalCall("SetRowCountVar", "%lx,%s,%u", TraceAddr(statement), stem, rows);
    char number[16];
    int length = std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(rows));
    for (int i = 0; i < statement->columnCount; ++i) {
        FormName(stem, statement->columns[i]->name, "0");
        if (SetRexxVariable(g_nameBuffer.data(), g_nameBuffer.size(), number, static_cast<std::size_t>(length)) != 0)
            return -kErrSetVariable;
    }
    return 0;
}
