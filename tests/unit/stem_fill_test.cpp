// Filling a stem through the variable pool of a running Regina stays linear
// for every family of column names: digits (ID, C1..C19), anagrams (ABCD,
// ABDC, ...), pairs with equal letter sums (AZ, BY, ...) and unrelated
// letter-only names (COLAA, COLAB, ...), into a stem never used, into one
// filled before with the same columns, and into one that holds the rows of
// other columns of the family (the tails of an earlier call, which collide
// with the new ones), through the stem writer with STEM.0 held over the
// fill as the package holds it and without. The last three families collide in Regina's stem
// tables; without the fetches that keep those tables from being rebuilt
// every fill here is quadratic: eight times the rows then take sixty-four
// times as long, where a linear fill takes eight.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/rexx_api.h"
#include "rxpack/stem_writer.h"
#include "rxpack/tail_table.h"
#include "rxpack/variables.h"

namespace {
struct Family {
    const char *label;
    std::vector<std::string> columns;
};

std::vector<Family> Families() {
    std::vector<Family> families{
        {"digits", {"ID"}}, {"anagrams", {}}, {"equal sums", {}}, {"letters only", {}}};
    for (int k = 1; k < 20; ++k)
        families[0].columns.push_back(std::string("C").append(std::to_string(k)));
    std::string letters = "ABCD";
    do families[1].columns.push_back(letters);
    while (std::next_permutation(letters.begin(), letters.end()) &&
           families[1].columns.size() < 20);
    for (char k = 0; k < 20; ++k) families[2].columns.push_back({char('A' + k), char('Z' - k)});
    for (char k = 0; k < 20; ++k)
        families[3].columns.push_back({'C', 'O', 'L', char('A' + k / 10), char('A' + k % 10)});
    return families;
}

// What runs inside the interpreter, as an external function would.
std::function<void()> g_work;

APIRET APIENTRY RunWork(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
    g_work();
    result->strlength = 0;
    return 0;
}

// Runs work inside a Regina that calls it from a one-line script.
void InInterpreter(std::function<void()> work) {
    g_work = std::move(work);
    ASSERT_EQ(RexxRegisterFunctionExe("STEMFILLWORK", RunWork), 0u);
    const char source[] = "call stemfillwork\n";
    RXSTRING instore[2] = {{sizeof source - 1, const_cast<char *>(source)}, {0, nullptr}};
    short rc = 0;
    RXSTRING out{0, nullptr};
    EXPECT_EQ(RexxStart(0, nullptr, "stemfill", instore, "SYSTEM", RXCOMMAND, nullptr, &rc, &out),
              0);
    if (out.strptr != nullptr) RexxFreeMemory(out.strptr);
    if (instore[1].strptr != nullptr) RexxFreeMemory(instore[1].strptr);  // the tokenised script
    RexxDeregisterFunction("STEMFILLWORK");
}

// How a fill reaches the variable pool: whole names through a batch, or
// the stem and its tails through the stem writer, bare or with STEM.0 held
// over the fill, as the package fills.
enum class Path { Batch, Writer, HeldWriter };

// What the stem holds before the fill that is timed, set by an earlier call.
enum class Before { Nothing, SameColumns, OtherColumns };

void Fill(const std::string &stem, const std::vector<std::string> &columns, int rows, Path path);

// Rows 1..rows of the columns into a stem never used before (a stem dropped
// and filled again keeps its table's size), a row a call as a result's rows
// are; with OtherColumns the fill sets the first half of the columns into a
// stem that holds the rows of the second half.
double FillSeconds(const std::vector<std::string> &columns, int rows, Path path,
                   Before before = Before::Nothing) {
    static int fills = 0;
    std::string stem = std::string("F").append(std::to_string(++fills));
    std::vector<std::string> timed = columns;
    if (before != Before::Nothing) {
        std::vector<std::string> earlier = columns;
        if (before == Before::OtherColumns) {
            timed.resize(columns.size() / 2);
            earlier.erase(earlier.begin(), earlier.begin() + static_cast<long>(timed.size()));
        }
        BeginTailCall();  // each fill is an external function call of its own
        Fill(stem, earlier, rows, path);
    }
    BeginTailCall();
    timespec start{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    Fill(stem, timed, rows, path);
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
}

void Fill(const std::string &stem, const std::vector<std::string> &columns, int rows, Path path) {
    VariableBatch row;
    StemWriter writer;
    StemZeroHold hold;
    std::vector<std::string> names(columns.size());
    static std::uint64_t namings = 0;  // each fill's names are made anew, as a new result's are
    if (path != Path::Batch) writer.UseNames(stem, ++namings, [&columns] { return columns; });
    for (int i = 1; i <= rows; ++i) {
        std::string number = std::to_string(i);
        if (path == Path::HeldWriter) hold.BeforeRow(stem, static_cast<std::uint32_t>(i));
        if (path != Path::Batch) {
            writer.BeginRow(static_cast<std::uint32_t>(i));
            for (std::size_t c = 0; c < columns.size(); ++c)
                writer.Add(number.data(), number.size());
            if (writer.EndRow() != 0) ADD_FAILURE() << "row " << i << " was refused";
            continue;
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            names[c].assign(stem).append(".").append(columns[c]).append(".").append(number);
            row.Add(names[c].data(), names[c].size(), number.data(), number.size());
        }
        if (row.Set() != 0) ADD_FAILURE() << "row " << i << " was refused";
    }
}

TEST(StemFill, EightTimesTheRowsTakeFarLessThanSixtyFourTimesAsLong) {
    static constexpr int kRows = 400;
    // Linear: about 8 (a little more as the table outgrows the caches);
    // quadratic: 64. The fills are timed in this thread's processor time, so
    // other work on the machine does not count.
    static constexpr double kLimit = 24;
    struct Case {
        Path path;
        Before before;
        const char *label;
    };
    const Case cases[] = {
        {Path::Batch, Before::Nothing, "through the batch"},
        {Path::Writer, Before::Nothing, "through the writer"},
        {Path::Writer, Before::SameColumns, "through the writer, filled twice"},
        {Path::Writer, Before::OtherColumns, "through the writer, over other columns"},
        {Path::HeldWriter, Before::Nothing, "with STEM.0 held"},
        {Path::HeldWriter, Before::SameColumns, "with STEM.0 held, filled twice"},
        {Path::HeldWriter, Before::OtherColumns, "with STEM.0 held, over other columns"},
    };
    InInterpreter([&cases] {
        for (const Case &fill : cases)
            for (const Family &family : Families()) {
                auto seconds = [&](int rows) {
                    return FillSeconds(family.columns, rows, fill.path, fill.before);
                };
                double small = 1e9;
                for (int run = 0; run < 5; ++run) small = std::min(small, seconds(kRows));
                // Tried again only when neither clearly linear nor clearly quadratic.
                double large = seconds(8 * kRows);
                for (int run = 1; run < 3 && large >= kLimit * small && large < 48 * small; ++run)
                    large = std::min(large, seconds(8 * kRows));
                EXPECT_LT(large, kLimit * small)
                    << family.label << " " << fill.label << ": " << kRows << " rows took " << small
                    << " s, " << 8 * kRows << " rows " << large << " s";
            }
    });
}

// The hash was measured on one version of Regina; another may hash its tails
// differently, and then the fetches are made for the wrong names.
TEST(StemFill, TheInterpreterIsTheOneTheTailHashWasMeasuredOn) {
    const char source[] = "parse version v\nreturn v\n";
    RXSTRING instore[2] = {{sizeof source - 1, const_cast<char *>(source)}, {0, nullptr}};
    short rc = 0;
    char buffer[256];
    RXSTRING out{sizeof buffer, buffer};
    ASSERT_EQ(RexxStart(0, nullptr, "version", instore, "SYSTEM", RXCOMMAND, nullptr, &rc, &out),
              0);
    std::string version(out.strptr, out.strlength);
    if (out.strptr != buffer) RexxFreeMemory(out.strptr);
    if (instore[1].strptr != nullptr) RexxFreeMemory(instore[1].strptr);
    EXPECT_EQ(std::string_view(version).substr(0, kMeasuredInterpreter.size()),
              kMeasuredInterpreter)
        << "measure Regina's tail collisions again (see rxpack/tail_table.h) for " << version;
}

// Names that do not collide in Regina go without fetches (those are the
// time a fill spends for nothing); those that do get more than a few.
TEST(StemFill, FetchesFollowTheCollisions) {
    auto fetchesPerSet = [](const std::vector<std::string> &columns, int rows) {
        ResetTailCounts();
        double fetches = 0;
        for (int i = 1; i <= rows; ++i)
            for (const std::string &column : columns)
                fetches += PrepareTailSet(std::string("Q.").append(column).append(".").append(
                                              std::to_string(i)))
                               .count;
        return fetches / (rows * static_cast<double>(columns.size()));
    };
    std::vector<Family> families = Families();
    // C1.5 is C15, C5.1 is C51: few collide, and a tail whose hash lies
    // beyond the tails held gets half a step for the chain the table's size
    // may give it.
    EXPECT_LT(fetchesPerSet(families[0].columns, 20000), 0.5);
    std::vector<std::string> wide;
    for (int k = 1; k <= 500; ++k) wide.push_back(std::string("C").append(std::to_string(k)));
    EXPECT_GT(fetchesPerSet(wide, 500), 0.1);
    for (std::size_t f = 1; f < families.size(); ++f)
        EXPECT_GT(fetchesPerSet(families[f].columns, 2000), 4) << families[f].label;
    EXPECT_EQ(PrepareTailSet("SIMPLE").count, 0u);
    EXPECT_EQ(PrepareTailSet("STEM.").count, 0u);
}

// A fill hashes "COLUMN." once and continues with each row number: the
// fetches must be those the whole names get, digits running on across the dot.
TEST(StemFill, ATailHashedInPartsGetsTheFetchesOfTheWholeName) {
    for (const Family &family : Families()) {
        std::vector<std::uint32_t> whole, parts;
        ResetTailCounts();
        for (int i = 1; i <= 3000; ++i)
            for (const std::string &column : family.columns)
                whole.push_back(PrepareTailSet("Q." + column + "." + std::to_string(i)).count);
        ResetTailCounts();
        for (int i = 1; i <= 3000; ++i)
            for (const std::string &column : family.columns) {
                TailHash hash;
                hash.Read(column + ".");
                hash.Read(std::to_string(i));
                parts.push_back(PrepareTailSet("Q", hash.Value()).count);
            }
        EXPECT_EQ(whole, parts) << family.label;
    }
}
}  // namespace
