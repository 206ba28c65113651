// streaming_test.cpp - results read as they are fetched (msqlQueryStream):
// the rows of a streamed result are those of the stored one, batch after
// batch; msqlNumRows grows as they are read; a result ended early, or its
// connection or database gone under it, fails its next fetch cleanly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "msqlclient/result_set.h"
#include "replay.h"
#include "test_support.h"

namespace msqltest {
namespace {

using StreamingTest = ClientTest;

// Starts a streamed query without bound values and takes its result. A SELECT answers 0 here, as
// its rows are not counted yet. A failed EXPECT does not end the calling test, so callers check
// the result for null themselves, and they free it with msqlFreeResult.
m_result *Streamed(int sock, const std::string &text) {
    int status = msqlQueryStream(sock, text.c_str(), text.size(), 0, nullptr, nullptr);
    EXPECT_EQ(status, 0) << msqlGetErrMsg(nullptr);
    return msqlStoreResult();
}

// A table of `rows` rows: id, a text, NULL for every third id.
void MakeRows(int sock, int rows) {
    Exec(sock, "CREATE TABLE t (id INT, name TEXT, maybe INT)");
    // One statement counts from 1 to `rows` and inserts as it counts: with 10, the ids 1 to 10,
    // and maybe is NULL for 3, 6 and 9. The count starts from a row of its own, so even 0 would
    // make one row.
    Exec(sock, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                   std::to_string(rows) +
                   ") INSERT INTO t SELECT x, 'name ' || x, CASE WHEN x % 3 = 0 THEN NULL "
                   "ELSE x END FROM c");
}

// Reads the same query twice, first stored as a whole and then streamed, and compares cell by
// cell. The ORDER BY makes the two orders comparable.
TEST_F(StreamingTest, RowsAreThoseOfTheStoredResult) {
    int sock = Open();
    const int rows = 5000;  // several batches
    MakeRows(sock, rows);
    const std::string query = "SELECT id, name, maybe FROM t ORDER BY id";
    std::vector<Row> stored = Rows(sock, query);
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(rows));

    m_result *result = Streamed(sock, query);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumFields(result), 3);
    std::size_t n = 0;
    int lastCount = 0;
    while (m_row row = msqlFetchRow(result)) {
        // Must end the test when it fails, as stored[n] below would otherwise be read past its
        // end.
        ASSERT_LT(n, stored.size());
        for (int c = 0; c < 3; ++c) {
            // A NULL is a null pointer in the row, so it is tested before a string is built from
            // it. The length comes from msqlFetchLengths and not from a terminating zero.
            Value value =
                row[c] ? Value(std::string(row[c], msqlFetchLengths(result)[c])) : Value();
            EXPECT_EQ(value, stored[n][static_cast<std::size_t>(c)]) << "row " << n;
        }
        ++n;
        int count = msqlNumRows(result);
        EXPECT_GE(count, static_cast<int>(n));  // the rows read include those fetched
        EXPECT_GE(count, lastCount);
        lastCount = count;
    }
    EXPECT_EQ(n, stored.size());
    EXPECT_EQ(msqlNumRows(result), rows);
    // A null row means the end or a failure alike; only msqlFetchFailed tells them apart, so it is
    // asked after the loop.
    EXPECT_EQ(msqlFetchFailed(result), 0);
    EXPECT_EQ(msqlFetchRow(result), nullptr);
    EXPECT_LT(result->storedBytes, 1u << 20);  // one batch, not the whole
    msqlFreeResult(result);
}

TEST_F(StreamingTest, NonQueriesAndEmptyResultsRunAsStored) {
    int sock = Open();
    MakeRows(sock, 10);
    std::string update = "UPDATE t SET name = 'x' WHERE id < 4";
    // An UPDATE has no rows to stream: it runs at once and returns the number of rows changed, 3
    // for the ids 1 to 3, and leaves no result to take.
    EXPECT_EQ(msqlQueryStream(sock, update.c_str(), update.size(), 0, nullptr, nullptr), 3);
    EXPECT_EQ(msqlStoreResult(), nullptr);
    // A SELECT that finds nothing still gives a result, unlike the UPDATE above; its first fetch
    // is null without being a failure.
    m_result *none = Streamed(sock, "SELECT id FROM t WHERE id < 0");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(msqlFetchRow(none), nullptr);
    EXPECT_EQ(msqlFetchFailed(none), 0);
    EXPECT_EQ(msqlNumRows(none), 0);
    msqlFreeResult(none);
    std::string bad = "SELECT nosuch FROM t";
    // An unknown field is told by the query call itself and not left to the first fetch.
    EXPECT_EQ(msqlQueryStream(sock, bad.c_str(), bad.size(), 0, nullptr, nullptr), -1);
    EXPECT_NE(ErrorText(), "");
}

TEST_F(StreamingTest, OtherStatementsRunBesideAnEmbeddedStream) {
    int sock = Open();
    MakeRows(sock, 3000);
    m_result *first = Streamed(sock, "SELECT id FROM t ORDER BY id");
    m_result *second = Streamed(sock, "SELECT id FROM t ORDER BY id DESC");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The two results are read in turn from opposite ends, so a position shared between them would
    // show at once: at i = 1 they give 1 and 3000.
    for (int i = 1; i <= 3000; ++i) {
        m_row a = msqlFetchRow(first);
        m_row b = msqlFetchRow(second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(std::string(a[0]), std::to_string(i));
        ASSERT_EQ(std::string(b[0]), std::to_string(3001 - i));
        // Both results are half read here, at 1500 and 1501. Id 9999 sorts behind the last row of
        // the first and ahead of the first row of the second, so the numbers expected in the loop
        // stay the same.
        if (i == 1500) {
            EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (9999, 'late', 1)"), 1);
        }
    }
    msqlFreeResult(first);
    msqlFreeResult(second);
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "3001");
}

TEST_F(StreamingTest, SeekOnlyMovesForwards) {
    int sock = Open();
    MakeRows(sock, 3000);
    m_result *result = Streamed(sock, "SELECT id FROM t ORDER BY id");
    ASSERT_NE(result, nullptr);
    // Positions count from 0, so the row at 2500 is the one with id 2501.
    msqlDataSeek(result, 2500);
    m_row row = msqlFetchRow(result);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "2501");
    msqlDataSeek(result, 0);  // behind: stays where it is
    row = msqlFetchRow(result);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "2502");
    msqlFreeResult(result);
}

// Takes the source away from a result half read, in two ways. Selecting a database again counts as
// one of them even when it is the same database.
TEST_F(StreamingTest, ResultEndsCleanlyWhenItsDatabaseOrConnectionGoes) {
    struct Case {
        const char *what;
        bool closeConnection;
    };
    for (const Case &c :
         {Case{"database selected again", false}, Case{"connection closed", true}}) {
        SCOPED_TRACE(c.what);
        int sock = Open();
        // The round before may have left its table t, and MakeRows creates it without asking.
        Exec(sock, "DROP TABLE IF EXISTS t");
        MakeRows(sock, 5000);
        m_result *result = Streamed(sock, "SELECT id FROM t");
        ASSERT_NE(result, nullptr);
        ASSERT_NE(msqlFetchRow(result), nullptr);
        if (c.closeConnection) {
            msqlClose(sock);
            // The socket is closed already, so it is taken off the fixture's list of open
            // connections.
            connections_.erase(std::remove(connections_.begin(), connections_.end(), sock),
                               connections_.end());
        } else {
            ASSERT_EQ(msqlSelectDB(sock, "test"), 0);
        }
        // Starts at 1 for the row fetched before the source went.
        int fetched = 1;
        while (msqlFetchRow(result)) ++fetched;
        EXPECT_LT(fetched, 5000);  // the batch read before stays, no more
        EXPECT_EQ(msqlFetchFailed(result), 1);
        EXPECT_NE(std::string(msqlGetErrMsg(nullptr)), "");
        // The failure stays: another fetch gives null again and does not turn into an ordinary
        // end. The result still has to be freed, even after its connection is closed.
        EXPECT_EQ(msqlFetchRow(result), nullptr);
        EXPECT_EQ(msqlFetchFailed(result), 1);
        msqlFreeResult(result);
    }
}

TEST_F(StreamingTest, AnInterruptFailsTheFetchThatMeetsIt) {
    int sock = Open();
    m_result *result = Streamed(sock,
                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                "WHERE x < 1000000000) SELECT x FROM c");
    ASSERT_NE(result, nullptr);
    // An interrupt stops the calls running when it comes: it is sent until
    // one lands in a batch's read.
    std::atomic<bool> done{false};
    // From here to the join nothing may leave the test early, since destroying a std::thread that
    // is still joinable ends the program; hence no ASSERT between them.
    std::thread interrupter([&] {
        while (!done.load()) {
            msqlInterrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto start = std::chrono::steady_clock::now();
    long fetched = 0;
    // The query counts to a thousand million, so it is the interrupt that should end the loop. If
    // none lands within 30 seconds the loop stops by itself, and the check of msqlFetchFailed
    // reports it instead of the test hanging.
    while (msqlFetchRow(result) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        ++fetched;
    // The interrupter has to be gone before the SELECT below, which a late interrupt could stop as
    // well.
    done.store(true);
    interrupter.join();
    EXPECT_GT(fetched, 0);
    EXPECT_EQ(msqlFetchFailed(result), 1);
    EXPECT_EQ(ErrorText(), "interrupted");
    msqlFreeResult(result);
    // The connection goes on.
    EXPECT_EQ(Scalar(sock, "SELECT 7"), "7");
}

TEST_F(StreamingTest, AServerResultIsSpooledAndTheConnectionFreed) {
    Replay replay;
    ASSERT_TRUE(replay.Start({"--rows", "3000"}));
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    ASSERT_GE(sock, 1) << msqlGetErrMsg(nullptr);
    m_result *result = Streamed(sock, "select * from bench");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(msqlNumFields(result), 4);
    ASSERT_NE(msqlFetchRow(result), nullptr);
    // The reply is off the connection: another statement runs at once.
    EXPECT_EQ(msqlQuery(sock, "select * from bench"), 3000) << msqlGetErrMsg(nullptr);
    // The second result is taken and freed while the first is still being read; neither depends on
    // the other.
    msqlFreeResult(msqlStoreResult());
    // Row 0 was fetched above, so the next is 1; the last is 2999, which leaves n at 3000.
    int n = 1;
    while (m_row row = msqlFetchRow(result)) {
        EXPECT_EQ(std::string(row[0]), std::to_string(n));  // counted from 0
        ++n;
    }
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(msqlFetchFailed(result), 0);
    msqlFreeResult(result);
    msqlClose(sock);
}

TEST_F(StreamingTest, AServerStalledInTheReplyIsInterrupted) {
    // A long read timeout, set before connecting, so that the interrupt ends the wait and not the
    // timeout.
    setenv("MSQL_READ_TIMEOUT", "60", 1);
    Replay replay;
    ASSERT_TRUE(replay.Start({"--fault", "stall", "08-select-all-types-nulls"}));
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    ASSERT_GE(sock, 1) << msqlGetErrMsg(nullptr);
    ASSERT_EQ(msqlSelectDB(sock, "wire"), 0) << msqlGetErrMsg(nullptr);
    std::atomic<bool> done{false};
    // Sleeps before it interrupts, to give the query time to reach the stalled reply, and repeats
    // in case an interrupt comes too early.
    std::thread interrupter([&] {
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            msqlInterrupt();
        }
    });
    auto start = std::chrono::steady_clock::now();
    std::string text = "select * from alltypes";
    // The call itself fails here, not a later fetch as with the embedded stream above: a server's
    // reply is read off the connection before the result is handed out.
    int status = msqlQueryStream(sock, text.c_str(), text.size(), 0, nullptr, nullptr);
    done.store(true);
    interrupter.join();
    // The environment belongs to the whole process, so the setting is removed before other tests
    // run.
    unsetenv("MSQL_READ_TIMEOUT");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(ErrorText(), "interrupted");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The failed query must leave no partial result behind on its connection.
    EXPECT_EQ(msqlConnStoreResult(sock), nullptr);
    msqlClose(sock);
}

}  // namespace
}  // namespace msqltest
