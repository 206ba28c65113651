// msqlclient_bench.cpp - figures for the client library: single-row INSERTs
// through msqlQuery and a SELECT of all rows through store/fetch, each next
// to the sqlite3 command doing the same work on a database with the same
// journal mode and sync level, and the size of a stored result against its
// text.
//
// Usage: msqlclient_bench [ROWS [FETCH_ROWS]]   (defaults 10000 and 100000)
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/msql.h"
#include "msqlclient/result_set.h"

// posix_spawn takes the child's environment as an argument; passing this one gives sqlite3 the
// same environment as the bench.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 5;  // fetch timings: best of these

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Die(const std::string &what) {
    std::fprintf(stderr, "msqlclient_bench: %s: %s\n", what.c_str(), msqlGetErrMsg(nullptr));
    std::exit(1);
}

// Any result from zero up passes, so statements that report no rows and statements that report
// many can share this. The message keeps only the first 60 characters of the text.
void Must(int sock, const std::string &text) {
    if (msqlQuery(sock, text.c_str()) < 0) Die(text.substr(0, 60));
}

// For table 1 and i = 7 the text is INSERT INTO t1 VALUES (7, 'name 7', 7.25). It has no
// semicolon; the script written for sqlite3 adds one after each statement.
std::string InsertText(int table, long i) {
    return "INSERT INTO t" + std::to_string(table) + " VALUES (" + std::to_string(i) + ", 'name " +
           std::to_string(i) + "', " + std::to_string(i) + ".25)";
}

// Runs sqlite3 with `args`, standard input from `input` (or /dev/null) and
// output to /dev/null; returns the wall time it took.
double TimeSqlite3(const std::vector<std::string> &args, const std::string &input) {
#ifdef SQLITE3_PROGRAM
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptors 0 and 1 are replaced in the child. Standard error stays inherited, so what
    // sqlite3 complains about still reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(SQLITE3_PROGRAM)};
    // The array borrows the characters of args, so those strings must stay unchanged until the
    // spawn has returned.
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    // The clock starts before the spawn, so the figure includes starting the process and opening
    // the database. main times a trivial query the same way to be able to subtract that share.
    auto started = Clock::now();
    pid_t pid;
    // posix_spawn returns an error number directly instead of -1, hence the test against zero.
    if (posix_spawn(&pid, SQLITE3_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        Die("cannot start sqlite3");
    int status = 0;
    waitpid(pid, &status, 0);
    double took = Seconds(started);
    posix_spawn_file_actions_destroy(&actions);
    // A child ended by a signal or with a non-zero status did not do the whole work, so its time
    // must not become a figure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Die("sqlite3 failed");
    return took;
#else
    (void)args;
    (void)input;
    return 0;
#endif
}

// Runs the SELECT and fetches every row; returns the time and, through
// `ratio`, stored bytes over text bytes.
double TimeFetch(int sock, const std::string &table, long expected, double &ratio) {
    auto started = Clock::now();
    int rows = msqlQuery(sock, ("SELECT * FROM " + table).c_str());
    m_result *result = msqlStoreResult();
    // A different row count would time other work than the sqlite3 side does, so it ends the run
    // instead of giving a figure.
    if (rows != expected || !result) Die("select");
    // The sum takes the first byte of the name column, which is 'n' (110) in both tables, so a
    // single row already makes it non-zero. Testing it below also keeps the reads from being
    // optimized away.
    unsigned long checksum = 0;
    while (m_row row = msqlFetchRow(result)) checksum += static_cast<unsigned char>(row[1][0]);
    double took = Seconds(started);
    // The sizes are read from the result itself, so this has to come before msqlFreeResult.
    ratio = static_cast<double>(result->storedBytes) / static_cast<double>(result->textBytes);
    msqlFreeResult(result);
    if (checksum == 0) Die("fetch");
    return took;
}

// The rates come from rows over seconds, but the ratio compares times: 0.5 s against 1.0 s prints
// 0.50, and a value below 1 means the library was faster. theirs is read only when haveTheirs is
// set.
void Line(const char *what, long rows, double ours, double theirs, bool haveTheirs) {
    std::printf("%-34s %10.0f rows/s", what, rows / ours);
    if (haveTheirs)
        std::printf("   sqlite3 %10.0f rows/s   time ratio %.2f", rows / theirs, ours / theirs);
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 10000;
    long fetchRows = argc > 2 ? std::atol(argv[2]) : 100000;
    if (rows < 1 || fetchRows < 1) {
        std::fprintf(stderr, "usage: msqlclient_bench [ROWS [FETCH_ROWS]]\n");
        return 2;
    }
#ifdef SQLITE3_PROGRAM
    const bool haveSqlite3 = true;
#else
    const bool haveSqlite3 = false;
#endif

    std::string dir = (std::filesystem::temp_directory_path() / "msqlbench-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters in place, so it needs the string's
    // own writable buffer.
    if (!mkdtemp(dir.data())) Die("mkdtemp");
    // Set before the database is created and the connection made, so that both use the temporary
    // directory. The sqlite3 runs further down open the same database there as bench.db.
    setenv("MSQL_DATA_DIR", dir.c_str(), 1);
    std::string error;
    if (!msql::CreateDatabase("bench", error)) Die(error);
    int sock = msqlConnect(nullptr);
    if (sock < 0 || msqlSelectDB(sock, "bench") < 0) Die("connect");
    const char *schema = " (id INT, name CHAR(40), price REAL)";
    Must(sock, std::string("CREATE TABLE t1") + schema);

    std::printf("%s, %ld single-row INSERTs, fetches of %ld and %ld rows\n", msqlGetServerInfo(),
                rows, rows, fetchRows);

    // Inserts: the texts are made beforehand, as both sides are handed them.
    std::vector<std::string> inserts;
    inserts.reserve(static_cast<std::size_t>(rows));
    for (long i = 0; i < rows; ++i) inserts.push_back(InsertText(1, i));
    auto started = Clock::now();
    for (const std::string &insert : inserts)
        if (msqlQuery(sock, insert.c_str()) != 1) Die("insert");
    double oursInsert = Seconds(started);

    double theirsInsert = 0;
    if (haveSqlite3) {
        std::string script = dir + "/inserts.sql";
        {
            // The inner block closes the stream, and so flushes the script to disk, before sqlite3
            // starts reading it.
            std::ofstream out(script);
            // The script has no BEGIN, so sqlite3 commits each INSERT by itself.
            out << "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\nCREATE TABLE t1" << schema
                << ";\n";
            for (const std::string &insert : inserts) out << insert << ";\n";
        }
        theirsInsert = TimeSqlite3({dir + "/plain.db"}, script);
    }
    Line("INSERT through msqlQuery", rows, oursInsert, theirsInsert, haveSqlite3);

    // The large table, filled in one statement.
    Must(sock, std::string("CREATE TABLE t2") + schema);
    // The recursion yields 0 to fetchRows - 1: for 100000 it continues while i < 99999, so the
    // last value is 99999. With fetchRows = 1 the condition is i < 0 and only the starting row 0
    // remains.
    Must(
        sock,
        "INSERT INTO t2 WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < " +
            std::to_string(fetchRows - 1) + ") SELECT i, 'name ' || i, i + 0.25 FROM k");

    double startup = haveSqlite3 ? TimeSqlite3({dir + "/bench.db", "SELECT 1"}, "") : 0;
    for (auto [table, count] :
         {std::pair{std::string("t1"), rows}, std::pair{std::string("t2"), fetchRows}}) {
        // The start values exceed any real timing, so the first repeat replaces them.
        double ours = 1e9, theirs = 1e9, ratio = 0;
        for (int i = 0; i < kRepeats; ++i) {
            ours = std::min(ours, TimeFetch(sock, table, count, ratio));
            if (haveSqlite3)
                theirs = std::min(theirs,
                                  TimeSqlite3({dir + "/bench.db", "SELECT * FROM " + table}, ""));
        }
        std::string what = "SELECT+fetch of " + std::to_string(count) + " rows";
        Line(what.c_str(), count, ours, theirs, haveSqlite3);
        // The start time is a single measurement and can exceed the best run, so the divisor is
        // kept at 1e-9 or more. With a start of 0.004 s, sqlite3 at 0.054 s and the library at
        // 0.025 s, the net ratio is 0.025 / 0.050 = 0.50.
        if (haveSqlite3)
            std::printf("%-34s %10s         sqlite3 net of its %.1f ms start: time ratio %.2f\n",
                        "", "", startup * 1000, ours / std::max(theirs - startup, 1e-9));
        std::printf("%-34s stored result %.2f x its text\n", "", ratio);
    }

    msqlClose(sock);
    std::filesystem::remove_all(dir);
    return 0;
}
