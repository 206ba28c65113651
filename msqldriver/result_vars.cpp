// Result sets into REXX variables.
#include "msqldriver/result_vars.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "msqldriver/column_tails.h"
#include "msqldriver/interrupts.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "rxpack/tail_table.h"
#include "rxpack/variables.h"
#include "sqlcommon/sqlca.h"

namespace {
// The row number that ends the names of a row, in decimal (empty for none),
// with what the tail hash needs of it.
struct RowTail {
    std::string_view text;
    std::uint32_t value = 0;
    std::uint32_t scale = 1;  // 10 to the power of its digits

    RowTail() = default;
    RowTail(std::uint32_t number, char (&buffer)[16]);
};

// The variable names of the current fill: "STEM.COLUMN" per column, built
// once and kept while the stem and the result set's naming stay the same
// (one-row SQLFETCHes from one result set), to which the row number is
// appended. Names are formed in full whatever a column name's length. There
// is one thread, so one set serves every call.
struct NamePrefixes {
    std::string stem;
    std::vector<std::string> columns;
    unsigned long naming = 0;  // the Statement::naming the names were made from
    // Where each name's stem ends, and the hash of what follows, which the
    // row number continues (see tail_table.h).
    std::vector<std::size_t> dots;
    std::vector<TailHash> hashes;
    // Whether the last one-row fill with these names found every variable
    // already there, so that setting them again adds nothing to the table.
    bool allExisted = false;
    // False while the names are being built: a shortage part way leaves
    // names that match no fill.
    bool whole = false;

    // True when the names are those of the last fill.
    bool Prepare(const Statement *s, const char *stemName) {
        if (SameAsBefore(s, stemName)) return true;
        whole = false;
        stem = stemName;
        columns.resize(static_cast<std::size_t>(s->columnCount));
        std::vector<std::string> tails = DistinctColumnTails(s);
        naming = s->naming;
        dots.resize(columns.size());
        hashes.assign(columns.size(), TailHash());
        for (int i = 0; i < s->columnCount; ++i) {
            columns[i] = stem + "." + tails[i];
            dots[i] = columns[i].find('.');
            if (dots[i] != std::string::npos) hashes[i].Read(columns[i].substr(dots[i] + 1));
        }
        allExisted = false;
        whole = true;
        return false;
    }

    bool SameAsBefore(const Statement *s, std::string_view stemName) const {
        return whole && naming == s->naming && stem == stemName;
    }

    // PrepareTailSet for the name of column with tail (see Name).
    TailFetches Fetches(int column, const RowTail &tail) const {
        auto i = static_cast<std::size_t>(column);
        std::size_t dot = dots[i];
        std::size_t length = columns[i].size() + (tail.text.empty() ? 0 : tail.text.size() + 1);
        if (dot == std::string::npos || dot == 0 || dot + 1 == length) return {};
        // A dot counts for nothing in the hash: the digits continue it.
        return PrepareTailSet(std::string_view(columns[i]).substr(0, dot),
                              hashes[i].ValueAfter(tail.value, tail.scale));
    }

    // The name of column with tail: STEM.COLUMN, or STEM.COLUMN.TAIL when
    // tail is not empty, as the batch forms it from its two parts.
    const std::string &Name(int column) const { return columns[static_cast<std::size_t>(column)]; }
};
NamePrefixes g_names;
VariableBatch g_row;

std::string_view Decimal(std::uint32_t value, char (&buffer)[16]) {
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

RowTail::RowTail(std::uint32_t number, char (&buffer)[16])
    : text(Decimal(number, buffer)), value(number) {
    for (std::size_t k = 0; k < text.size(); ++k) scale *= 10;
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
    if (statement->naming != 0) return statement->columnCount;
    int count = ReadColumnDescriptionsOrReport(statement);
    if (count < 0) return count;
    for (int i = 0; i < count; ++i) UpperCaseInPlace(statement->columns[i]->name);
    // Numbered, so that names made from another result set, even one at the
    // same address, are never taken for this one's.
    static unsigned long namings = 0;
    statement->naming = ++namings;
    return count;
}

namespace {
// StoreRowOrReport with g_names already prepared for this statement and
// stem; same tells whether they were those of the fill before.
int StoreRow(Statement *statement, const char *stem, std::uint32_t rowNumber, bool same) {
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
    char digits[16];
    const RowTail tail = rowNumber == 0 ? RowTail() : RowTail(rowNumber, digits);
    // Setting STEM.COLUMN again, one row a call, only walks the table.
    bool keepTable = rowNumber != 0 || !same || !g_names.allExisted;
    g_row.Clear();
    for (int i = 0; i < statement->columnCount; ++i) {
        const std::string &name = g_names.Name(i);
        const char *value = row[i];
        std::size_t length;
        if (value != nullptr) {
            length = lengths[i];  // the whole value, NUL bytes and all
        } else {
            value = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strptr : "";
            length = g_NullStringOut.rx.strptr ? g_NullStringOut.rx.strlength : 0;
        }
        g_row.Add(name, tail.text, value, length,
                  keepTable ? g_names.Fetches(i, tail) : TailFetches{});
    }
    bool created = false;
    if (g_row.Set(&created) != 0) return SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable);
    if (rowNumber == 0) g_names.allExisted = !created;
    return 0;
}
}  // namespace

int StoreRowOrReport(Statement *statement, const char *stem, std::uint32_t rowNumber) {
    bool same = statement->result != nullptr && g_names.Prepare(statement, stem);
    return StoreRow(statement, stem, rowNumber, same);
}

int SetRowCountVarsOrReport(Statement *statement, const char *stem, std::uint32_t rows) {
    TraceInternalCall("SetRowCountVar", "%lx,%s,%u", TraceAddr(statement), stem, rows);
    char digits[16], zero[16];
    std::string_view number = Decimal(rows, digits);
    const RowTail tail(0, zero);
    g_names.Prepare(statement, stem);
    g_row.Clear();
    for (int i = 0; i < statement->columnCount; ++i)
        g_row.Add(g_names.Name(i), tail.text, number.data(), number.size(),
                  g_names.Fetches(i, tail));
    return g_row.Set() != 0 ? SetIntError(DV_HERE, kErrSetVariable, kMsgSetVariable) : 0;
}

int StoreRowsOrReport(Statement *statement, const char *stem, std::uint32_t limit,
                      std::uint32_t *stored) {
    *stored = 0;
    int rc = 0;
    // The names stay those of the first row for every row of one result.
    bool same = statement->result != nullptr && g_names.Prepare(statement, stem);
    // A large result takes seconds to fill: a signal stops it as it stops a
    // statement, and the script halts at once rather than after the fill.
    const unsigned signals = SignalsReceived();
    for (std::uint32_t n = 1; limit == 0 || n <= limit;
         ++n) {  // unsigned: a limit of 2^32-1 is not negative
        if (SignalsReceived() != signals) {
            SetDBError(DV_HERE, statement, statement->text, "interrupted", nullptr);
            return -1;
        }
        if ((rc = StoreRow(statement, stem, n, same)) != 0) break;
        *stored = n;
    }
    if (rc < 0) return rc;
    return SetRowCountVarsOrReport(statement, stem, *stored);
}
