// query_test.cpp - what msqlQuery returns for each kind of statement, the
// pending result and its store-once rule, the one-statement rule, empty
// texts and engine errors.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>

#include "test_support.h"

namespace msqltest {
namespace {

using QueryTest = ClientTest;

// The statements run in order on one connection and share table t, so each expected number depends
// on the rows left by the ones before. Moving or adding a case shifts the later counts.
TEST_F(QueryTest, ReturnValueOfEachKind) {
    int sock = Open();
    struct Case {
        const char *text;
        int expected;
        bool rows;  // yields a result set
    };
    const Case cases[] = {
        {"CREATE TABLE t (k INT, v TEXT)", 1, false},
        {"INSERT INTO t VALUES (1, 'a')", 1, false},
        {"INSERT INTO t VALUES (2, 'b'), (3, 'c'), (4, 'd')", 3, false},
        {"UPDATE t SET v = 'z' WHERE k > 1", 3, false},
        {"UPDATE t SET v = 'y' WHERE k > 100", 0, false},
        // Not the row count of the UPDATE before.
        {"CREATE INDEX t_k ON t (k)", 1, false},
        {"SELECT * FROM t", 4, true},
        {"SELECT * FROM t WHERE k > 100", 0, true},
        {"SELECT count(*) FROM t", 1, true},
        {"PRAGMA table_info(t)", 2, true},
        {"PRAGMA user_version = 7", 0, false},
        {"DELETE FROM t WHERE k <= 2", 2, false},
        {"INSERT INTO t VALUES (9, 'r') RETURNING k", 1, true},
        {"DROP TABLE t", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Exec(sock, c.text), c.expected);
        // Tried for statements without rows too, where it must give null. A SELECT that matches
        // nothing still has a result set, so a return value of 0 does not tell the two apart.
        m_result *result = msqlStoreResult();
        EXPECT_EQ(result != nullptr, c.rows);
        if (result) {
            EXPECT_EQ(msqlNumRows(result), c.expected);
        }
        // Reached with a null result for the statements that have no rows, so the test relies on
        // null being accepted here.
        msqlFreeResult(result);
    }
}

TEST_F(QueryTest, ResultIsStoredOnce) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT)");
    EXPECT_EQ(msqlStoreResult(), nullptr);  // CREATE has no rows
    Exec(sock, "INSERT INTO t VALUES (5)");
    EXPECT_EQ(msqlStoreResult(), nullptr);

    EXPECT_EQ(Exec(sock, "SELECT k FROM t"), 1);
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    // The first store took the pending result, so a second one finds nothing, although no row has
    // been fetched yet.
    EXPECT_EQ(msqlStoreResult(), nullptr);
    m_row row = msqlFetchRow(result);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "5");
    // The end of the rows is lasting: fetching again after the first null gives null once more and
    // does not start over at the first row.
    EXPECT_EQ(msqlFetchRow(result), nullptr);
    EXPECT_EQ(msqlFetchRow(result), nullptr);
    msqlFreeResult(result);

    // A failed query leaves nothing to store.
    EXPECT_EQ(Exec(sock, "SELECT k FROM t"), 1);
    // The SELECT just before succeeded and its row was never stored. If the failing query left
    // that row pending, the store below would hand out the result of an older statement.
    EXPECT_EQ(msqlQuery(sock, "SELECT nope FROM t"), -1);
    EXPECT_EQ(msqlStoreResult(), nullptr);
}

TEST_F(QueryTest, NewQueryDiscardsPendingResult) {
    int sock = Open();
    Exec(sock, "SELECT 'first'");
    // The first result is neither stored nor freed by the caller, so replacing it is up to the
    // library.
    Exec(sock, "SELECT 'second'");
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(msqlFetchRow(result)[0], "second");
    msqlFreeResult(result);
}

TEST_F(QueryTest, StoredResultOutlivesConnection) {
    int sock = Open();
    Exec(sock, "SELECT 'kept'");
    m_result *result = msqlStoreResult();
    // The row is fetched after this close, so a stored result must hold its own data and not read
    // through the connection.
    msqlClose(sock);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(msqlFetchRow(result)[0], "kept");
    msqlFreeResult(result);
}

TEST_F(QueryTest, OneStatementPerQuery) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT)");
    // The third text has a second part that is not SQL, yet it gets the same message as the
    // others: the refusal comes from there being more text after the first statement, not from a
    // syntax check of it.
    const char *refused[] = {
        "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)",
        "INSERT INTO t VALUES (1);DROP TABLE t",
        "INSERT INTO t VALUES (1); this is not sql",
        "SELECT 1; SELECT 2;",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(msqlQuery(sock, text), -1);
        EXPECT_EQ(ErrorText(), "Only one statement can be sent in a query");
    }
    // Nothing of a refused text ran.
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "0");

    // Blanks, comments and further semicolons around the one statement do not count as statements,
    // even in front of it. A semicolon within a string or a comment separates nothing. Each text
    // yields a single row, hence the 1 expected below.
    const char *accepted[] = {
        "SELECT 1;",
        "SELECT 1 ;  \n\t",
        "SELECT 1; -- done",
        "SELECT 1 /* one */ ;; /* two */",
        "  ; SELECT 1",
        "SELECT ';' -- ; SELECT 2",
        "-- leading comment\nSELECT 1",
    };
    for (const char *text : accepted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Exec(sock, text), 1);
    }
}

TEST_F(QueryTest, EmptyTextIsAnError) {
    int sock = Open();
    // A comment that is never closed counts as a comment up to the end of the text, and a null
    // pointer is reported just like an empty text.
    const char *texts[] = {"",      "   ",         "\n\t ", ";", " ; ; ", "-- only a comment",
                           "/* */", "/* unclosed", nullptr};
    for (const char *text : texts) {
        SCOPED_TRACE(text ? text : "(null)");
        EXPECT_EQ(msqlQuery(sock, text), -1);
        EXPECT_EQ(ErrorText(), "Query is empty");
    }
}

TEST_F(QueryTest, EngineMessagesAreTheErrorText) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT NOT NULL UNIQUE)");
    // This row is what makes the later insert of the same value break the unique index.
    Exec(sock, "INSERT INTO t VALUES (1)");
    struct Case {
        const char *text, *error;
    };
    // The COMMIT case needs a connection with no transaction open. Sent as a statement it fails
    // then, whereas msqlCommit returns 0 in the same situation.
    const Case cases[] = {
        {"SELEC 1", "syntax error. Line 1 near 'SELEC'"},
        {"SELECT * FROM nope", "Unknown table \"nope\""},
        {"SELECT nope FROM t", "Unknown field \"t.nope\""},
        {"INSERT INTO t VALUES (NULL)", "Field \"k\" cannot be null"},
        {"INSERT INTO t VALUES (1)", "Non unique value for unique index"},
        {"CREATE TABLE t (x INT)", "Table \"t\" exists"},
        // Statements the engine reads itself keep its messages, in mSQL's words.
        {"SELECT * FROM nope WHERE rowid IN (SELECT 1)", "Unknown table \"nope\""},
        {"COMMIT", "cannot commit - no transaction is active"},
        {"INSERT INTO t (k, nope) SELECT 1, 2", "Unknown field \"t.nope\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(msqlQuery(sock, c.text), -1);
        EXPECT_EQ(ErrorText(), c.error);
    }
}

TEST_F(QueryTest, TransactionsCommitOrRollBack) {
    int sock = Open();
    // The second connection sees just what has been committed, so counts read through it tell a
    // commit from a change that is still pending on the first.
    int other = Open();
    Exec(sock, "CREATE TABLE t (k INT)");
    Exec(sock, "BEGIN");
    Exec(sock, "INSERT INTO t VALUES (1)");
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "0");  // not committed yet
    EXPECT_EQ(msqlRollback(sock), 0) << ErrorText();
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "0");
    // Both spellings must open a transaction that msqlCommit can end. Each pass commits one row,
    // which makes the 2 counted afterwards.
    for (const char *begin : {"BEGIN TRANSACTION", "begin"}) {
        Exec(sock, begin);
        Exec(sock, "INSERT INTO t VALUES (2)");
        EXPECT_EQ(msqlCommit(sock), 0) << ErrorText();
    }
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "2");
    Exec(sock, "BEGIN");
    Exec(sock, "INSERT INTO t VALUES (3)");
    Exec(sock, "END");
    // Without a transaction open both do nothing, and outside one every
    // statement is committed at once.
    EXPECT_EQ(msqlCommit(sock), 0);
    EXPECT_EQ(msqlRollback(sock), 0);
    Exec(sock, "INSERT INTO t VALUES (4)");
    // Two rows came from the loop, one from the transaction closed by END and one from the insert
    // outside a transaction: 4 in all.
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "4");
    // Closing a connection rolls back its open transaction.
    Exec(sock, "BEGIN");
    Exec(sock, "INSERT INTO t VALUES (5)");
    msqlClose(sock);
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "4");
    m_engine_info info{};
    // Asked through the second connection, since the first is closed by now.
    ASSERT_EQ(msqlGetEngineInfo(other, &info), 0);
    EXPECT_EQ(info.transactions, 1);
    EXPECT_EQ(info.placemarkers, 1);
}

TEST_F(QueryTest, BindsValuesToPlacemarkers) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT, v TEXT)");
    // The explicit length keeps the whole value: built from the bare literal, the string would end
    // at the NUL after 4 bytes. The quote and the byte above 127 must also arrive unchanged.
    const std::string value("O'Br\0ien\xe9", 9);
    const char *values[] = {"7", value.data()};
    const size_t lengths[] = {1, value.size()};
    const char text[] = "INSERT INTO t VALUES (?, ?)";
    EXPECT_EQ(msqlQueryParams(sock, text, sizeof text - 1, 2, values, lengths), 1) << ErrorText();
    // The lengths are reused, so the second one still says 9 here. The null pointer alone makes
    // the value NULL.
    const char *withNull[] = {"8", nullptr};
    EXPECT_EQ(msqlQueryParams(sock, text, sizeof text - 1, 2, withNull, lengths), 1);
    // SQLite's length() of a text stops at the first NUL and would give 4. As a blob the value is
    // counted in bytes, which gives all 9.
    EXPECT_EQ(Scalar(sock, "SELECT length(CAST(v AS BLOB)) FROM t WHERE k = 7"), "9");
    EXPECT_EQ(Scalar(sock, "SELECT v IS NULL FROM t WHERE k = 8"), "1");
    EXPECT_EQ(Scalar(sock, "SELECT k + 1 FROM t WHERE k = 7"), "8");  // a number after all
    struct Case {
        const char *text;
        int count;
        const char *error;
    };
    // In the last case the number of values equals the number of marks if :a is counted, yet the
    // named form is refused by name and not as a wrong count.
    const Case refused[] = {
        {"INSERT INTO t VALUES (?, ?)", 1, "Placemarkers in the statement: 2, values given: 1"},
        {"INSERT INTO t VALUES (?, ?)", 0, "Placemarkers in the statement: 2, values given: 0"},
        {"SELECT 1", 1, "Placemarkers in the statement: 0, values given: 1"},
        {"SELECT :a, ?", 2, "Named placemarker :a cannot be bound: use ?"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(msqlQueryParams(sock, c.text, std::strlen(c.text), c.count, values, lengths), -1);
        EXPECT_EQ(ErrorText(), c.error);
    }
    // The two rows are those with keys 7 and 8; the refused calls added none.
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "2");
}

// Statement text never reaches a file outside the data directory.
TEST_F(QueryTest, StatementsReachNoOtherFile) {
    int sock = Open();
    // Gives VACUUM INTO something to copy.
    Exec(sock, "CREATE TABLE t (k INT)");
    std::string outside = DataDir() + "/../outside.db";
    std::string other = DataDir() + "/other.db";
    Create("other");
    // The first path lies inside the data directory and is refused like the one outside it.
    for (const std::string &text :
         {"ATTACH DATABASE '" + other + "' AS o", "ATTACH DATABASE '" + outside + "' AS o",
          "VACUUM INTO '" + outside + "'"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(msqlQuery(sock, text.c_str()), -1);
        EXPECT_NE(ErrorText(), "");
    }
    EXPECT_NE(access(outside.c_str(), F_OK), 0) << "a file was made outside the data directory";
    // What touches no file still works.
    EXPECT_EQ(msqlQuery(sock, "VACUUM"), 0) << ErrorText();
    EXPECT_EQ(msqlQuery(sock, "ATTACH DATABASE ':memory:' AS m"), 0) << ErrorText();
}

// msqlInterrupt stops the statement another thread is running; nothing of it
// is committed, and the connection works on afterwards.
TEST_F(QueryTest, InterruptStopsTheRunningStatement) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT)");
    Exec(sock, "INSERT INTO t VALUES (1)");
    // Atomic because the runner sets it while the loop below reads it. The plain rc and error are
    // read after join, when the runner has finished writing them.
    std::atomic<bool> done{false};
    int rc = 0;
    std::string error;
    std::thread runner([&] {
        rc = msqlQuery(sock,
                       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                       "WHERE x < 100000000) INSERT INTO t SELECT x FROM c");
        error = ErrorText();
        done = true;
    });
    auto start = std::chrono::steady_clock::now();
    // One interrupt may come before the statement has started and would then stop nothing, so it
    // is repeated every 100 ms until the call returns. After 30 seconds the loop gives up sending.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        msqlInterrupt();
    }
    runner.join();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(error, "interrupted");
    // The single row is the one inserted beforehand: whatever the stopped INSERT had already added
    // is gone.
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "1");
    // Nothing is running: an interrupt now touches no later statement.
    msqlInterrupt();
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (2)"), 1);
}

// msqlInterruptNext while no call runs (a signal just before a call starts)
// stops the next call at once, whatever it is; the call after it runs.
TEST_F(QueryTest, InterruptNextStopsTheCallAboutToStart) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT)");
    // Two million terms of 10 characters make a condition of about 20 million characters, long
    // enough for the interrupt to arrive while the text is still being translated.
    const std::string condition = "k = 1" + [] {
        std::string terms;
        for (int i = 0; i < 2000000; ++i) terms += " AND k = 1";
        return terms;
    }();
    const std::vector<std::string> calls = {
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
        "WHERE x < 300000000) INSERT INTO t SELECT x FROM c",
        "SELECT k FROM t WHERE " + condition,  // stopped in its translation
        "INSERT INTO t VALUES (7)",            // short: refused as it starts
    };
    for (const std::string &call : calls) {
        // Cut to 60 characters, as the second text would otherwise flood a failure message.
        SCOPED_TRACE(call.substr(0, 60));
        msqlInterruptNext();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(msqlQuery(sock, call.c_str()), -1);
        EXPECT_EQ(ErrorText(), "interrupted");
        // The bound tells a call stopped early from one that ran on through its 300 million rows.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // This query is itself the call after the interrupted one, so it also shows that the
        // interrupt was used up.
        EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "0");
    }
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (2)"), 1);
    // One that reached a running call is not kept for the next. (Should the
    // call not have started yet, it takes the interrupt as it starts.)
    int rc = 0;
    std::thread runner([&] { rc = msqlQuery(sock, calls[0].c_str()); });
    // Gives the runner time to get into its call before the interrupt is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    msqlInterruptNext();
    runner.join();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (3)"), 1);
    // One forgotten before the call stops nothing.
    msqlInterruptNext();
    msqlInterruptForget();
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (4)"), 1);
}

TEST_F(QueryTest, ConnectionsShareTheDatabase) {
    int writer = Open("shared");
    // Opened before the table exists, so the reader must pick up both the new table and its row
    // from the other connection.
    int reader = Open("shared");
    Exec(writer, "CREATE TABLE t (k INT)");
    Exec(writer, "INSERT INTO t VALUES (42)");
    EXPECT_EQ(Scalar(reader, "SELECT k FROM t"), "42");
}

}  // namespace
}  // namespace msqltest
