// msqlsql_bench.cpp - what mSQL's language front end costs: statements of
// each kind translated per second (the parser alone, against a catalog in
// memory), and ROWS single-row INSERTs into a typed table run on one SQLite
// connection (WAL, synchronous=NORMAL, as the embedded engine runs them)
// as plain SQLite SQL and then through the front end, side by side.
//
// Usage: msqlsql_bench [ROWS [TRANSLATIONS]]   (defaults 10000 and 200000)
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sqlite/msqlsql/translate.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Die(const std::string &what) {
    std::fprintf(stderr, "msqlsql_bench: %s\n", what.c_str());
    std::exit(1);
}

// Answers the translator's questions from a map, so the translation loop touches no database. It
// knows the table t that the statements in main use and its stamps table, and says no to every
// question about indexes, sequences or names in another case.
class MemoryCatalog : public msql::lang::Catalog {
public:
    MemoryCatalog() {
        tables_["t"] = {"t",
                        {{"id", {INT_TYPE, 4}, true, false},
                         {"name", {CHAR_TYPE, 40}, false, false},
                         {"price", {MONEY_TYPE, 4}, false, false},
                         {"day", {DATE_TYPE, 4}, false, false},
                         {"weight", {REAL_TYPE, 8}, false, false, true}}};
        // t was made by CREATE TABLE: it has its row times beside it.
        tables_["_msql_stamps_t"] = {"_msql_stamps_t", {}};
    }
    bool HasTableInOtherCase(std::string_view) override { return false; }
    // The pointer leads into the map, which does not change after the constructor, so it stays
    // valid as long as the catalog lives. An unknown name gives a null pointer.
    const msql::lang::TableInfo *Table(std::string_view name) override {
        auto found = tables_.find(std::string(name));
        return found == tables_.end() ? nullptr : &found->second;
    }
    bool HasIndex(std::string_view, std::string_view) override { return false; }
    bool HasSequence(std::string_view) override { return false; }

private:
    std::map<std::string, msql::lang::TableInfo> tables_;
};

// For statements that belong to the setup and are not timed. The question mark stands in when
// SQLite fails without supplying a message.
void Exec(sqlite3 *db, const std::string &sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        Die(sql.substr(0, 60) + ": " + (message ? message : "?"));
}

// Runs one statement as the embedded engine does: prepare, step, finalize.
void Run(sqlite3 *db, const char *sql) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Die(std::string(sql).substr(0, 60) + ": " + sqlite3_errmsg(db));
    // One step runs an INSERT to its end and, outside a transaction, commits it too. The code is
    // kept so that the statement can be finalized before the outcome is judged; anything but
    // SQLITE_DONE, a returned row included, counts as failure.
    int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) Die(std::string("step: ") + sqlite3_errmsg(db));
}

// For table t0, i = 1234 and msqlDate set, the text is INSERT INTO t0 VALUES (1234, 'name 1234',
// 234.25, '3-Mar-2001', 34.50). Without msqlDate the same day is written '2001-03-03', so both
// sides store equal data, each in its own notation.
std::string Insert(const char *table, long i, bool msqlDate) {
    return std::string("INSERT INTO ") + table + " VALUES (" + std::to_string(i) + ", 'name " +
           std::to_string(i) + "', " + std::to_string(i % 1000) + ".25, " +
           (msqlDate ? "'3-Mar-2001'" : "'2001-03-03'") + ", " + std::to_string(i % 100) + ".50)";
}

}  // namespace

int main(int argc, char **argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 10000;
    long translations = argc > 2 ? std::atol(argv[2]) : 200000;
    // atol gives 0 for text that is not a number, so such arguments end here as well.
    if (rows < 1 || translations < 1) {
        std::fprintf(stderr, "usage: msqlsql_bench [ROWS [TRANSLATIONS]]\n");
        return 2;
    }

    // The parser alone.
    const char *kinds[][2] = {
        {"INSERT", "insert into t values (1, 'O\\'Neil', 12.345, '1-Jan-1997', 2.50)"},
        {"SELECT",
         "select id, name from t where day < '1-Feb-2000' and name clike 'a%'"
         " order by id desc limit 10"},
        {"UPDATE", "update t set price = 9.99 where id = 7"},
    };
    std::printf("SQLite %s; front end translating %ld statements of each kind\n",
                sqlite3_libversion(), translations);
    for (const auto &kind : kinds) {
        // Each kind gets its own catalog, built before the clock starts so that filling it is not
        // timed.
        MemoryCatalog catalog;
        auto started = Clock::now();
        // Adding up the sizes makes use of every translation, so none can be dropped as dead code,
        // and a total of zero shows that no SQL came out.
        std::size_t bytes = 0;
        for (long i = 0; i < translations; ++i)
            bytes += msql::lang::Translate(kind[1], catalog).sql.size();
        double took = Seconds(started);
        if (bytes == 0) Die("translation");
        // For example, 200000 translations in 0.4 s print as 500000 statements/s and 2.00 us each.
        std::printf("  %-6s translated %10.0f statements/s (%.2f us each)\n", kind[0],
                    translations / took, took * 1e6 / translations);
    }

    std::string dir = (std::filesystem::temp_directory_path() / "msqlsqlbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) Die("mkdtemp");
    std::string path = dir + "/bench.db";
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Die("open");
    // Both sides of the comparison run on this one connection, so these two settings hold for the
    // plain and the translated INSERTs alike.
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    // Best of three rounds each, alternating, each into fresh tables.
    constexpr int kRounds = 3;
    double without = 1e30, with = 1e30;
    std::string prepareError;
    for (int round = 0; round < kRounds; ++round) {
        // The round number goes into both names (plain0 and t0, then plain1 and t1), so no round
        // inserts into a table that an earlier one has filled.
        std::string plainTable = std::string("plain").append(std::to_string(round));
        std::string table = std::string("t").append(std::to_string(round));
        Exec(db, "CREATE TABLE " + plainTable +
                     " (id INT NOT NULL, name CHAR(40), price REAL, day TEXT, weight REAL)");
        // made is not run afterwards, so the table has to exist once Prepare returns: the INSERTs
        // below depend on it.
        msql::lang::Prepared made;
        if (!msql::lang::Prepare(
                db,
                "create table " + table +
                    " (id int not null, name char(40), price money, day date, weight real)",
                made, prepareError))
            Die(prepareError);
        // All texts are built before either clock starts. The vector msql shares its name with the
        // namespace, yet msql::lang in the loop below still finds the namespace, because a name
        // before :: is looked up only among namespaces, types and templates.
        std::vector<std::string> plain, msql;
        for (long i = 0; i < rows; ++i) {
            plain.push_back(Insert(plainTable.c_str(), i, false));
            msql.push_back(Insert(table.c_str(), i, true));
        }
        auto started = Clock::now();
        for (const std::string &text : plain) Run(db, text.c_str());
        without = std::min(without, Seconds(started));

        started = Clock::now();
        for (const std::string &text : msql) {
            // A fresh object for each statement, inside the timed loop, so making and destroying
            // it counts towards the front end's cost.
            msql::lang::Prepared prepared;
            if (!msql::lang::Prepare(db, text, prepared, prepareError)) Die(prepareError);
            // An empty sql means that the original text is run as it stands. The pointer may lead
            // into prepared, which therefore has to outlive the call.
            Run(db, prepared.sql.empty() ? text.c_str() : prepared.sql.c_str());
        }
        with = std::min(with, Seconds(started));
    }

    std::printf("%ld single-row INSERTs, one statement each (best of %d):\n", rows, kRounds);
    std::printf("  plain SQLite SQL      %10.0f rows/s\n", rows / without);
    // The ratio is front end time over plain time: 0.30 s against 0.25 s prints 1.20, so the part
    // above 1 is what translating adds.
    std::printf("  through the front end %10.0f rows/s   time ratio %.2f\n", rows / with,
                with / without);
    // Closed before the directory is removed, so that SQLite is done with its database and WAL
    // files by then.
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
    return 0;
}
