// Result sets into REXX variables.
#include "msqldriver/result_vars.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "msqldriver/column_tails.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

namespace {
// Every reading of a result set's columns gets a number of its own, never
// reused, so the name prefixes built for it cannot be mistaken for those of
// another statement that happens to live at the same address later.
unsigned long g_lastDefinition = 0;

// The variable names of the current fill: "STEM.COLUMN." per column, built
// once per fill rather than once per value, and a buffer in which the row
// number is appended. Names are formed in full whatever a column name's
// length. There is one thread, so one set serves every call.
struct NamePrefixes {
    const Statement *statement = nullptr;
    unsigned long definition = 0;
    std::string stem;
    std::vector<std::string> columns;
    std::string name;

    void Prepare(const Statement *s, const char *stemName) {
        if (statement == s && definition == s->definition && stem == stemName &&
            columns.size() == static_cast<std::size_t>(s->columnCount))
            return;
        statement = s;
        definition = s->definition;
        stem = stemName;
        columns.resize(static_cast<std::size_t>(s->columnCount));
        std::vector<std::string> tails = DistinctColumnTails(s);
        for (int i = 0; i < s->columnCount; ++i) columns[i] = stem + "." + tails[i];
    }

    // STEM.COLUMN, or STEM.COLUMN.TAIL when tail is not empty.
    const std::string &Name(int column, std::string_view tail) {
        name = columns[static_cast<std::size_t>(column)];
        if (!tail.empty()) {
            name += '.';
            name += tail;
        }
        return name;
    }
};
NamePrefixes g_names;

std::string_view Decimal(std::uint32_t value, char (&buffer)[16]) {
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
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
    statement->definition = ++g_lastDefinition;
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
    const std::size_t *lengths = msqlFetchLengths(statement->result);
    char digits[16];
    std::string_view number = rowNumber == 0 ? std::string_view() : Decimal(rowNumber, digits);
    g_names.Prepare(statement, stem);
    for (int i = 0; i < statement->columnCount; ++i) {
        const std::string &name = g_names.Name(i, number);
        const char *value = row[i];
        std::size_t length;
        if (value != nullptr) {
            length = lengths[i];  // the whole value, NUL bytes and all
        } else {
            value = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strptr : "";
            length = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strlength : 0;
        }
        if (SetRexxVariable(name.data(), name.size(), value, length) != 0)
            return SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable);
    }
    return 0;
}

int SetRowCountVar(Statement *statement, const char *stem, std::uint32_t rows) {
    TraceInternalCall("SetRowCountVar", "%lx,%s,%u", TraceAddr(statement), stem, rows);
    char digits[16];
    std::string_view number = Decimal(rows, digits);
    g_names.Prepare(statement, stem);
    for (int i = 0; i < statement->columnCount; ++i) {
        const std::string &name = g_names.Name(i, "0");
        if (SetRexxVariable(name.data(), name.size(), number.data(), number.size()) != 0)
            return -kErrSetVariable;
    }
    return 0;
}

int FetchRows(Statement *statement, const char *stem, std::uint32_t limit, std::uint32_t *stored) {
    *stored = 0;
    int rc = 0;
    for (std::uint32_t n = 1; limit == 0 || n <= limit;
         ++n) {  // unsigned: a limit of 2^32-1 is not negative
        if ((rc = FetchRow(statement, stem, n)) != 0) break;
        *stored = n;
    }
    if (rc < 0) return rc;
    return SetRowCountVar(statement, stem, *stored);
}
