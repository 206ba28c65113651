// pg_stream_test.cpp - streamed results on a PostgreSQL server
// (msqlQueryStream): the rows of the stored result, read a batch at a time;
// the connection taken by the query until its rows are read or the result
// freed; a result freed early cancelling the query (or, in a transaction,
// reading its rest away); an interrupt, a failing row and a server that
// ends the session each failing the fetch that meets them, cleanly.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/postgres/pg_test_support.h"

namespace {

using pgtest::Error;
using PgStream = pgtest::PgTest;
using Clock = std::chrono::steady_clock;

m_result *Streamed(int sock, const std::string &text) {
    int status = msqlQueryStream(sock, text.c_str(), text.size(), 0, nullptr, nullptr);
    EXPECT_EQ(status, 0) << Error();
    return status == 0 ? msqlConnStoreResult(sock) : nullptr;
}

// Fetches until the end or a failure: the rows fetched.
long FetchAll(m_result *result) {
    long rows = 0;
    while (msqlFetchRow(result)) ++rows;
    return rows;
}

TEST_F(PgStream, RowsAreThoseOfTheQueryAndTheConnectionWaitsForThem) {
    m_result *result = Streamed(sock,
                                "select g, 'v' || g, nullif(g % 3, 0) from "
                                "generate_series(1, 5000) g");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumFields(result), 3);
    long n = 0;
    while (m_row row = msqlFetchRow(result)) {
        ++n;
        ASSERT_EQ(std::string(row[0]), std::to_string(n));
        ASSERT_EQ(std::string(row[1]), std::string("v").append(std::to_string(n)));
        ASSERT_EQ(row[2] == nullptr, n % 3 == 0);
        if (n == 10) {
            // The query has the connection: another statement is refused,
            // and the read goes on.
            EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
            EXPECT_STREQ(msqlGetErrState(), "55006");
        }
    }
    EXPECT_EQ(n, 5000);
    EXPECT_EQ(msqlNumRows(result), 5000);
    EXPECT_EQ(msqlFetchFailed(result), 0);
    msqlFreeResult(result);
    EXPECT_EQ(Rows("select 2"), std::vector<std::string>{"2"});
}

TEST_F(PgStream, AResultFreedEarlyLeavesTheConnectionIdle) {
    struct Case {
        const char *what;
        bool inTransaction;
    };
    Run("create table t (k int)");
    for (const Case &c : {Case{"outside a transaction", false}, Case{"in a transaction", true}}) {
        SCOPED_TRACE(c.what);
        if (c.inTransaction) Run("begin");
        m_result *result =
            Streamed(sock, c.inTransaction ? "select g from generate_series(1, 100000) g"
                                           : "select a.g from generate_series(1, 100000) a(g), "
                                             "generate_series(1, 100000) b(g)");
        ASSERT_NE(result, nullptr);
        ASSERT_NE(msqlFetchRow(result), nullptr);
        auto start = Clock::now();
        msqlFreeResult(result);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(Run("insert into t values (1)"), 1) << Error();
        if (c.inTransaction) {
            EXPECT_EQ(msqlCommit(sock), 0) << Error();  // not aborted
        }
    }
    EXPECT_EQ(Rows("select count(*) from t"), std::vector<std::string>{"2"});
}

TEST_F(PgStream, AFailureFailsTheFetchAfterTheRowsBeforeIt) {
    m_result *result = Streamed(sock, "select 1 / (g - 3000) from generate_series(1, 5000) g");
    ASSERT_NE(result, nullptr);
    long rows = FetchAll(result);
    EXPECT_LT(rows, 3000);
    EXPECT_EQ(msqlFetchFailed(result), 1);
    EXPECT_STREQ(msqlGetErrState(), "22012");
    EXPECT_EQ(msqlFetchRow(result), nullptr);  // and stays failed
    EXPECT_EQ(msqlFetchFailed(result), 1);
    msqlFreeResult(result);
    EXPECT_EQ(Rows("select 3"), std::vector<std::string>{"3"});
}

TEST_F(PgStream, AnInterruptCancelsTheQueryAtTheFetchThatMeetsIt) {
    Run("set statement_timeout = '60s'");  // should the interrupts miss
    m_result *result =
        Streamed(sock, "select g, pg_sleep(0.001) from generate_series(1, 1000000) g");
    ASSERT_NE(result, nullptr);
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            msqlInterrupt();
        }
    });
    auto start = Clock::now();
    long rows = FetchAll(result);
    done.store(true);
    interrupter.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_LT(rows, 1000000);
    EXPECT_EQ(msqlFetchFailed(result), 1);
    EXPECT_STREQ(msqlGetErrState(), "57014");
    msqlFreeResult(result);
    EXPECT_EQ(Rows("select 4"), std::vector<std::string>{"4"});
}

TEST_F(PgStream, TheSessionEndedMidStreamFailsTheFetch) {
    int pid = std::stoi(Rows("select pg_backend_pid()").at(0));
    m_result *result = Streamed(
        sock, "select a.g from generate_series(1, 3000) a(g), generate_series(1, 3000) b(g)");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(msqlFetchRow(result), nullptr);
    ASSERT_EQ(msqlQuery(admin_,
                        ("select pg_terminate_backend(" + std::to_string(pid) + ", 5000)").c_str()),
              1)
        << Error();
    msqlFreeResult(msqlConnStoreResult(admin_));
    auto start = Clock::now();
    FetchAll(result);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(msqlFetchFailed(result), 1);
    EXPECT_NE(std::string(msqlGetErrMsg(nullptr)).find("lost"), std::string::npos) << Error();
    msqlFreeResult(result);
    EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
    EXPECT_STREQ(msqlGetErrState(), "08003");
}

}  // namespace
