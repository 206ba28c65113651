/*
 * pool_floor.cpp - what filling REXX variables costs before any database
 * work: the package's own variable layer (rxpack) setting values it already
 * holds in memory, exactly as a fill or a one-row SQLFETCH sets them, in a
 * script run through RexxStart as the launcher runs one.
 *
 *   dorvak_pool_floor VALUES SCRIPT
 *
 * VALUES holds one value a line, row after row. They are read before the
 * script starts, and the run is timed from RexxStart to its return (printed
 * as "RUN seconds"), which shows what ending a run costs the interpreter
 * alone. The script may call:
 *   FLOORFILL(stem, columns)   every row into STEM.COLUMN.n, with the
 *                              STEM.0 fetches that keep the fill linear and
 *                              STEM.0 held as the package's fills hold it,
 *                              one call of the variable pool a row, then
 *                              STEM.COLUMN.0; columns are blank-separated
 *   FLOORFETCH(stem, columns)  the next row into STEM.COLUMN, after the
 *                              three reads of SQLCA a package call makes;
 *                              1, or 0 when no row is left
 * A bench compares these with the package's calls that do the same work
 * from a database, and with plain REXX assigning the same values: what lies
 * between the floor and plain REXX is the interpreter's variable pool.
 */
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/rexx_api.h"
#include "rxpack/stem_writer.h"
#include "rxpack/tail_table.h"
#include "rxpack/variables.h"

namespace {
std::vector<std::string> g_values;
std::size_t g_nextFetch = 0;  // the first value of the row FLOORFETCH sets next

std::vector<std::string> Words(const RXSTRING &text) {
    std::vector<std::string> words;
    std::string_view rest(text.strptr, text.strlength);
    while (!rest.empty()) {
        std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        std::size_t end = rest.find(' ');
        words.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    return words;
}

APIRET Return(PRXSTRING result, char digit) {
    result->strptr[0] = digit;
    result->strlength = 1;
    return 0;
}

APIRET APIENTRY FloorFill(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING result) {
    if (argc != 2) return 40;
    BeginTailCall();
    std::string stem(argv[0].strptr, argv[0].strlength);
    std::vector<std::string> tails = Words(argv[1]);
    std::size_t columns = tails.size();
    if (columns == 0 || g_values.size() % columns != 0) return 40;
    // The package's writer, so the floor's names and fetches are the package's own.
    static StemWriter writer;
    static std::uint64_t fills = 0;  // each fill's names are made anew, as a new result's are
    writer.UseNames(stem, ++fills, [&tails] { return tails; });
    std::size_t rows = g_values.size() / columns;
    StemZeroHold hold;  // as the package's fill holds it
    for (std::uint32_t n = 1; n <= rows; ++n) {
        hold.BeforeRow(stem, n);
        writer.BeginRow(n);
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string &value = g_values[(n - 1) * columns + c];
            writer.Add(value.data(), value.size());
        }
        if (writer.EndRow() != 0) return 40;
    }
    std::string count = std::to_string(rows);
    writer.BeginRow(0);
    for (std::size_t c = 0; c < columns; ++c) writer.Add(count.data(), count.size());
    return writer.EndRow() != 0 ? 40 : Return(result, '0');
}

APIRET APIENTRY FloorFetch(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING result) {
    if (argc != 2) return 40;
    BeginTailCall();
    VariableRead reads[3];
    reads[0].name = "SQLCA.ROWCOUNT";
    reads[1].name = "SQLCA.SQLCODE";
    reads[2].name = "SQLCA.INTCODE";
    ReadRexxVariables(reads, 3);
    // The names are made once: the package makes them once a result too.
    static std::string named;
    static std::uint64_t namings = 0;
    static std::size_t columns = 0;
    std::string stem(argv[0].strptr, argv[0].strlength);
    std::string asked = stem + '\0' + std::string(argv[1].strptr, argv[1].strlength);
    if (named != asked) {
        named = asked;
        ++namings;
    }
    static StemWriter writer;
    writer.UseNames(stem, namings, [&] {
        std::vector<std::string> tails = Words(argv[1]);
        columns = tails.size();
        return tails;
    });
    if (columns == 0 || g_nextFetch + columns > g_values.size()) return Return(result, '0');
    writer.BeginUnnumberedRow();
    for (std::size_t c = 0; c < columns; ++c) {
        const std::string &value = g_values[g_nextFetch++];
        writer.Add(value.data(), value.size());
    }
    return writer.EndRow() != 0 ? 40 : Return(result, '1');
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: dorvak_pool_floor VALUES SCRIPT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);) g_values.push_back(line);
    if (!in.eof()) {
        std::fprintf(stderr, "dorvak_pool_floor: cannot read %s\n", argv[1]);
        return 2;
    }
    RexxRegisterFunctionExe("FLOORFILL", reinterpret_cast<RexxFunctionHandler *>(FloorFill));
    RexxRegisterFunctionExe("FLOORFETCH", reinterpret_cast<RexxFunctionHandler *>(FloorFetch));
    // The run is timed here, from RexxStart to its return, so that reading
    // the values is not counted as ending the run.
    auto start = std::chrono::steady_clock::now();
    char buffer[250];
    RXSTRING scriptResult{sizeof buffer, buffer};
    short returnCode = 0;
    APIRET started = RexxStart(0, nullptr, argv[2], nullptr, "FLOOR", RXCOMMAND, nullptr,
                               &returnCode, &scriptResult);
    if (scriptResult.strptr != nullptr && scriptResult.strptr != buffer)
        RexxFreeMemory(scriptResult.strptr);
    std::chrono::duration<double> run = std::chrono::steady_clock::now() - start;
    std::printf("RUN %.6f\n", run.count());
    return started != 0 ? 1 : returnCode;
}
