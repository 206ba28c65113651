// Result sets into REXX variables.
#include "msqldriver/result_vars.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "msqldriver/column_tails.h"
#include "msqldriver/interrupts.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/stem_writer.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

namespace {
// The names of the current fill, kept while the stem and the result's
// column names stay the same (one-row SQLFETCHes from one result set).
// There is one thread, so one writer serves every call.
StemWriter &FillWriter() {
    static StemWriter writer;
    return writer;
}

// Makes the fill's names those of the statement's columns under stem: true
// when they already were.
bool UseColumnNames(const Statement *statement, const char *stem) {
    return FillWriter().UseNames(stem, statement->columnNamesGeneration,
                                 [statement] { return DistinctColumnTails(statement); });
}

int ReportNotOpened(const Statement *statement) {
    return SetIntError(DV_HERE, kErrNotOpened, kMsgNotOpened, statement->name);
}
}  // namespace

int ReadColumnNamesOrReport(Statement *statement) {
    TraceInternalCall("DefineExpressions", "%lx", TraceAddr(statement));
    if (statement->result == nullptr) return ReportNotOpened(statement);
    // A result's columns stay what they are until it is closed: one-row
    // fetches read them once.
    if (statement->columnNamesGeneration != 0) return statement->columnCount;
    int count = ReadColumnDescriptionsOrReport(statement);
    if (count < 0) return count;
    for (int i = 0; i < count; ++i) UpperCaseInPlace(statement->columns[i]->name);
    // Numbered, so that names made from another result set, even one at the
    // same address, are never taken for this one's; the tails depend on the
    // names alone, so a result with the names of the last one (the same
    // query run again) takes its number, and the fill its tails.
    static std::uint64_t generations = 0;
    static std::vector<std::string> lastNames;
    bool same = lastNames.size() == static_cast<std::size_t>(count);
    for (int i = 0; same && i < count; ++i) same = lastNames[i] == statement->columns[i]->name;
    if (!same || generations == 0) {
        lastNames.assign(static_cast<std::size_t>(count), std::string());
        for (int i = 0; i < count; ++i) lastNames[i] = statement->columns[i]->name;
        ++generations;
    }
    statement->columnNamesGeneration = generations;
    return count;
}

namespace {
// StoreRowOrReport with the writer's names already those of this statement
// and stem.
int StoreRow(Statement *statement, const char *stem, std::uint32_t rowNumber,
             const RXSTRING &nullOut) {
    TraceInternalCall("FetchRow", "%lx,%lx,%u", TraceAddr(statement), TraceAddr(stem), rowNumber);
    if (statement->result == nullptr) return ReportNotOpened(statement);
    m_row row = msqlFetchRow(statement->result);
    if (row == nullptr) {
        // A streamed result that could not be read on ends with the reason.
        if (msqlFetchFailed(statement->result) == 0) return 1;
        ReportClientError(DV_HERE, statement);
        return -1;
    }
    const std::size_t *lengths = msqlFetchLengths(statement->result);
    StemWriter &writer = FillWriter();
    if (rowNumber == 0) {
        writer.BeginUnnumberedRow();
    } else {
        writer.BeginRow(rowNumber);
    }
    for (int i = 0; i < statement->columnCount; ++i) {
        if (row[i] != nullptr) {
            writer.Add(row[i], lengths[i]);  // the whole value, NUL bytes and all
        } else {
            writer.Add(nullOut.strptr ? nullOut.strptr : "",
                       nullOut.strptr ? nullOut.strlength : 0);
        }
    }
    return writer.EndRow() != 0 ? SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable) : 0;
}
}  // namespace

int StoreRowOrReport(Statement *statement, const char *stem, std::uint32_t rowNumber,
                     const RXSTRING &nullStringOut) {
    if (statement->result != nullptr) UseColumnNames(statement, stem);
    return StoreRow(statement, stem, rowNumber, nullStringOut);
}

int SetRowCountVarsOrReport(Statement *statement, const char *stem, std::uint32_t rows) {
    TraceInternalCall("SetRowCountVar", "%lx,%s,%u", TraceAddr(statement), stem, rows);
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, rows).ptr;
    std::string_view number(digits, static_cast<std::size_t>(end - digits));
    UseColumnNames(statement, stem);
    StemWriter &writer = FillWriter();
    writer.BeginRow(0);
    for (int i = 0; i < statement->columnCount; ++i) writer.Add(number.data(), number.size());
    return writer.EndRow() != 0 ? SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable) : 0;
}

int StoreRowsOrReport(Statement *statement, const char *stem, std::uint32_t limit,
                      const RXSTRING &nullStringOut, std::uint32_t *stored) {
    *stored = 0;
    int rc = 0;
    // The names stay those of the first row for every row of one result.
    if (statement->result != nullptr) UseColumnNames(statement, stem);
    // A large result takes seconds to fill: a signal stops it as it stops a
    // statement, and the script halts at once rather than after the fill.
    const unsigned signals = SignalsReceived();
    StemZeroHold hold;  // until the fill ends, however it ends
    for (std::uint32_t n = 1; limit == 0 || n <= limit;
         ++n) {  // unsigned: a limit of 2^32-1 is not negative
        if (SignalsReceived() != signals) {
            SetDBError(DV_HERE, statement, statement->text, "interrupted", nullptr);
            return -1;
        }
        hold.BeforeRow(stem, n);
        if ((rc = StoreRow(statement, stem, n, nullStringOut)) != 0) break;
        *stored = n;
    }
    if (rc < 0) return rc;
    return SetRowCountVarsOrReport(statement, stem, *stored);
}
