// Statements on a PostgreSQL server: rows with their lengths, bind values,
// the server's SQLSTATEs, transactions, the catalogue, and a connection
// that breaks or a call that would take too long.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/postgres/pg_test_support.h"

namespace {

using pgtest::Error;
using Lines = std::vector<std::string>;

// Runs statements through the client calls on a live PostgreSQL server and checks their return
// values, stored rows, messages and SQLSTATEs. A query leaves its result pending, so a test reads
// it with StoredRows or msqlStoreResult before running the next statement. The error calls report
// the latest failure and are read straight after the call that failed. What has been committed is
// judged from a second connection, which cannot see the first one's open transaction.
class PgQuery : public pgtest::PgTest {
protected:
    // Runs `query` with `values` (null for NULL), as msqlQueryParams does.
    int Bind(const std::string &query, const std::vector<const char *> &values) {
        // An empty string and a NULL both get length 0; the null pointer is what tells them apart.
        // strlen stops at a NUL byte, so a value holding one has to be passed to msqlQueryParams
        // directly.
        std::vector<size_t> lengths;
        for (const char *value : values) lengths.push_back(value ? std::strlen(value) : 0);
        return msqlQueryParams(sock, query.data(), query.size(), static_cast<int>(values.size()),
                               values.data(), lengths.data());
    }
    // Runs `query` expecting failure with SQLSTATE `state`; the message.
    std::string Refused(const std::string &query, const char *state) {
        // These are EXPECT checks because an ASSERT cannot be used in a function that returns a
        // value; the message is returned even when a check fails.
        EXPECT_EQ(msqlQuery(sock, query.c_str()), -1) << query;
        EXPECT_STREQ(msqlGetErrState(), state) << query << ": " << msqlGetErrMsg(nullptr);
        return msqlGetErrMsg(nullptr);
    }
    // The row count of `table`, on a connection of its own.
    std::string CountElsewhere(const char *table) {
        // A separate session sees committed rows only, which is what makes the count a test of
        // commit and rollback.
        int other = pgtest::ConnectSuperuser();
        msqlSelectDB(other, database_.c_str());
        // The question mark survives a failed query, so a failure cannot pass for a count.
        std::string count = "?";
        if (msqlQuery(other, (std::string("select count(*) from ") + table).c_str()) == 1)
            count = pgtest::StoredRows()[0];
        // An open session would keep the test's database in use.
        msqlClose(other);
        return count;
    }
};

TEST_F(PgQuery, RowsKeepTheirLengthsAndNullsStayNull) {
    Run("create table t (id int, name text)");
    EXPECT_EQ(Run("insert into t values (1, 'a'), (2, ''), (3, null), (4, 'Grüße')"), 4);
    // octet_length counts bytes: Grüße has five letters, but ü and ß take two bytes each in UTF-8,
    // giving 7. The empty string has length 0, while NULL has none.
    EXPECT_EQ(Rows("select id, name, octet_length(name) from t order by id"),
              (Lines{"1|a|1", "2||0", "3|NULL|NULL", "4|Grüße|7"}));
    EXPECT_EQ(Run("update t set name = 'b' where id > 1"), 3);
    EXPECT_EQ(Run("delete from t"), 4);
    EXPECT_EQ(Run("select * from t"), 0);
    // A query that finds no rows still leaves a result, with its columns described.
    m_result *empty = msqlStoreResult();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(msqlNumFields(empty), 2);
    msqlFreeResult(empty);
}

TEST_F(PgQuery, ValuesAreBoundToPlacemarkers) {
    Run("create table t (id int, name text)");
    // The value itself holds a ? and a comment mark; neither may be taken for part of the
    // statement.
    EXPECT_EQ(Bind("insert into t values (?, ?)", {"1", "it's ? -- not a comment"}), 1) << Error();
    // The ? in the trailing comment does not count, so two values are enough. The null pointer
    // must arrive as NULL, which the count below confirms.
    EXPECT_EQ(Bind("insert into t values (?, ?) -- ?", {"2", nullptr}), 1) << Error();
    EXPECT_EQ(Bind("select name, '?' from t where id = ?", {"1"}), 1) << Error();
    EXPECT_EQ(pgtest::StoredRows(), Lines{"it's ? -- not a comment|?"});
    EXPECT_EQ(Bind("select count(*) from t where name is null and id = ?", {"2"}), 1);
    EXPECT_EQ(pgtest::StoredRows(), Lines{"1"});

    // Only those of the statement itself are numbered.
    EXPECT_EQ(Bind("select $$?$$, $t$ ? $t$, E'\\' ?', \"?\".x, ? /* ? */ from (select 1 x) "
                   "\"?\"",
                   {"v"}),
              1)
        << Error();
    // From left to right: the dollar-quoted ?, the tagged one with its spaces, the E literal whose
    // escaped quote keeps it open, column x of the table named ?, and the one bound value.
    EXPECT_EQ(pgtest::StoredRows(), Lines{"?| ? |' ?|1|v"});

    // The counts are compared before anything is run: two placemarkers and one value are refused
    // with both numbers told.
    EXPECT_EQ(Bind("select ?, ?", {"1"}), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "Placemarkers in the statement: 2, values given: 1");
    EXPECT_EQ(Bind("select $1", {"1"}), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "Named placemarker $1 cannot be bound: use ?");
    const char *withNul[] = {"a\0b"};
    // The length of 3 covers the NUL byte and the b after it; strlen would have stopped at 1.
    size_t length = 3;
    EXPECT_EQ(msqlQueryParams(sock, "select ?", 8, 1, withNul, &length), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr),
                 "A bind value holds a NUL byte, which PostgreSQL text cannot hold");
    // Here the count is right and the server does the refusing, because x is not an integer, so
    // the error carries a SQLSTATE.
    EXPECT_EQ(Bind("select ?::int", {"x"}), -1);
    EXPECT_STREQ(msqlGetErrState(), "22P02");
}

// A text run with values again and again runs as a statement prepared on
// the server under a name: the script's own DEALLOCATE and DISCARD, one in
// a function, a table changed under it and a failed transaction leave it
// working as the unnamed statement would.
TEST_F(PgQuery, BoundStatementsRunAgainAndAgain) {
    Run("create table t (id int, name text)");
    const std::string insert = "insert into t (id, name) values (?, ?)";
    // Each insert takes the next number, so at the end a lost run shows in the count and a
    // repeated one in the distinct count.
    int id = 0;
    auto insertThrice = [&] {
        for (int run = 0; run < 3; ++run) {
            std::string next = std::to_string(++id);
            EXPECT_EQ(Bind(insert, {next.c_str(), "x"}), 1) << Error();
        }
    };
    // The null entry stands for the first three runs with nothing disturbed. The insert names its
    // columns, so adding and dropping x leaves it valid although the table has changed under the
    // prepared statement.
    const char *const changes[] = {
        nullptr,
        "deallocate all",
        "discard all",
        "do $$ begin execute 'deallocate all'; end $$",
        "alter table t add column x int",
        "alter table t drop column x",
    };
    for (const char *change : changes) {
        SCOPED_TRACE(change ? change : "the first runs");
        if (change) Run(change);
        insertThrice();
    }
    // from_sql is false for statements prepared through the protocol rather than by PREPARE.
    // Exactly one must remain: the text is prepared again after each loss, but copies do not pile
    // up.
    EXPECT_EQ(Rows("select count(*) from pg_catalog.pg_prepared_statements where not from_sql"),
              Lines{"1"});
    Run("begin");
    insertThrice();
    Refused("select 1/0", "22012");
    // Inside a failed transaction the insert must report 25P02, as an unnamed statement would, and
    // not some error about the prepared name.
    EXPECT_EQ(Bind(insert, {"0", "x"}), -1);
    EXPECT_STREQ(msqlGetErrState(), "25P02");
    Run("rollback");
    // The six rounds gave ids 1 to 18 and the transaction 19 to 21, which the rollback removed.
    // Stepping back to 18 lets the last three runs use 19 to 21 again, so count, distinct count
    // and maximum are all 21.
    id -= 3;
    insertThrice();
    EXPECT_EQ(Rows("select count(*), count(distinct id), max(id) from t"),
              (Lines{std::to_string(id) + "|" + std::to_string(id) + "|" + std::to_string(id)}));
}

TEST_F(PgQuery, ErrorsCarryTheServersSqlState) {
    Run("create table t (id int primary key)");
    Run("insert into t values (1)");
    // The server's detail is joined to its main message. Where it reports an error position, as
    // for the missing relation below, the word found there is added after "near".
    EXPECT_EQ(Refused("insert into t values (1)", "23505"),
              "duplicate key value violates unique constraint \"t_pkey\". Key (id)=(1) already "
              "exists.");
    EXPECT_EQ(Refused("select * from missing", "42P01"),
              "relation \"missing\" does not exist near 'missing'");
    Refused("selec 1", "42601");
    Refused("select 1/0", "22012");
    // One statement per query, as on the other engines.
    Refused("select 1; select 2", "42601");
    // A text of only a comment and a semicolon holds no statement, so it is refused rather than
    // counted as a success.
    EXPECT_EQ(msqlQuery(sock, " -- nothing\n;"), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "Query is empty");
    // This refusal comes from the client, so there is no SQLSTATE to report. The COPY FROM below
    // is ended on the server as a cancelled statement instead.
    EXPECT_EQ(Refused("copy t to stdout", ""), "COPY to the client is not supported");
    Refused("copy t from stdin", "57014");
    // The connection must be usable again after both COPY attempts, with the table unchanged.
    EXPECT_EQ(Rows("select count(*) from t"), Lines{"1"});
}

TEST_F(PgQuery, TransactionsAreReal) {
    Run("create table t (id int)");
    Run("begin");
    Run("insert into t values (1)");
    // The insert is not committed yet, so another session still counts no rows.
    EXPECT_EQ(CountElsewhere("t"), "0");
    EXPECT_EQ(msqlCommit(sock), 0) << Error();
    EXPECT_EQ(CountElsewhere("t"), "1");
    Run("begin");
    Run("insert into t values (2)");
    EXPECT_EQ(msqlRollback(sock), 0) << Error();
    Run("start transaction");
    Run("insert into t values (3)");
    Run("commit");
    // Rows 1 and 3 are committed and row 2 was rolled back. The third transaction is begun and
    // ended by SQL text alone, which must work as well as msqlCommit.
    EXPECT_EQ(CountElsewhere("t"), "2");
    EXPECT_EQ(msqlCommit(sock), 0);  // none open: nothing to do

    // A failed statement dooms its transaction: COMMIT must not pass for a save.
    Run("begin");
    Run("insert into t values (4)");
    Refused("select 1/0", "22012");
    Refused("insert into t values (5)", "25P02");
    // PostgreSQL answers COMMIT in a failed transaction by rolling back without raising an error,
    // so the client has to turn that answer into a failure.
    EXPECT_EQ(Refused("commit", "25P02"),
              "The transaction was rolled back: a statement in it had failed");
    Run("begin");
    Refused("select 1/0", "22012");
    // The same must hold when the commit is made by the call instead of SQL text.
    EXPECT_EQ(msqlCommit(sock), -1);
    EXPECT_STREQ(msqlGetErrState(), "25P02");
    EXPECT_EQ(CountElsewhere("t"), "2");

    // An open transaction is rolled back at disconnect.
    Run("begin");
    Run("insert into t values (6)");
    msqlClose(sock);
    // The handle is closed, so it must not be used again.
    sock = -1;
    EXPECT_EQ(CountElsewhere("t"), "2");
}

TEST_F(PgQuery, ASnapshotSeesEveryTableAsAtItsFirstStatement) {
    Run("create table a (id int)");
    Run("create table b (id int)");
    Run("insert into a values (1)");
    Run("insert into b values (1)");
    // Success is 1 here, while msqlCommit and msqlRollback return 0.
    ASSERT_EQ(msqlBeginSnapshot(sock), 1) << Error();
    EXPECT_EQ(msqlBeginSnapshot(sock), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "A transaction is open already");
    // PostgreSQL fixes such a snapshot at the first statement, not at the begin, so this query has
    // to run before the other session inserts. It reads only a, yet b must be held at the same
    // moment.
    Run("select count(*) from a");
    // Committed after its first statement, to a table it read and to one
    // it had not read yet: neither shows, streamed or stored.
    int other = pgtest::ConnectSuperuser();
    ASSERT_EQ(msqlSelectDB(other, database_.c_str()), 0) << Error();
    EXPECT_EQ(msqlQuery(other, "insert into a values (2)"), 1) << Error();
    EXPECT_EQ(msqlQuery(other, "insert into b values (2)"), 1) << Error();
    msqlClose(other);
    EXPECT_EQ(Rows("select * from a"), Lines{"1"});
    std::string text = "select * from b";
    ASSERT_EQ(msqlQueryStream(sock, text.c_str(), text.size(), 0, nullptr, nullptr), 0) << Error();
    EXPECT_EQ(pgtest::StoredRows(), Lines{"1"});
    // It is for reading only.
    Refused("insert into a values (3)", "25006");
    // The refused insert has failed the transaction, which must be rolled back before the
    // connection is used again.
    EXPECT_EQ(msqlRollback(sock), 0) << Error();
    // Outside the snapshot the row committed by the other session appears.
    EXPECT_EQ(Rows("select * from b"), (Lines{"1", "2"}));
    // Not inside a transaction begun otherwise.
    Run("begin");
    EXPECT_EQ(msqlBeginSnapshot(sock), -1);
    EXPECT_EQ(msqlRollback(sock), 0) << Error();
}

TEST_F(PgQuery, ABrokenConnectionFailsEveryLaterCallAtOnce) {
    int other = pgtest::ConnectSuperuser();
    ASSERT_GE(other, 0);
    ASSERT_EQ(msqlSelectDB(other, "postgres"), 0);
    // The process number is asked for on the connection under test, since that session is the one
    // to be ended from the other.
    std::string pid = Rows("select pg_backend_pid()")[0];
    ASSERT_EQ(msqlQuery(other, ("select pg_terminate_backend(" + pid + ")").c_str()), 1);
    msqlClose(other);
    EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
    // Only the start is compared, because the text after the colon depends on how the loss was
    // noticed. rfind from position 0 gives 0 just when the message begins with these words.
    EXPECT_EQ(std::string(msqlGetErrMsg(nullptr))
                  .rfind("The connection to the PostgreSQL server was lost: ", 0),
              0u)
        << Error();
    EXPECT_EQ(std::string(msqlGetErrState()).substr(0, 2), "08") << Error();
    // The first call discovers the loss; later ones fail with another message and 08003, without
    // reconnecting. Two rounds show that the state stays.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
        EXPECT_STREQ(msqlGetErrMsg(nullptr),
                     "The connection to the PostgreSQL server is broken: connect again");
        EXPECT_STREQ(msqlGetErrState(), "08003");
    }
    EXPECT_EQ(msqlSelectDB(sock, "postgres"), -1);
    EXPECT_EQ(msqlCommit(sock), -1);
    EXPECT_EQ(msqlListDBs(sock), nullptr);
}

TEST_F(PgQuery, ACallIsBoundedInTime) {
    // The server's own limit cancels the statement and keeps the connection.
    Run("set statement_timeout = 100");
    // The limit is in milliseconds, so 100 ends the five-second sleep early.
    EXPECT_EQ(Refused("select pg_sleep(5)", "57014"),
              "canceling statement due to statement timeout");
    // With the server's limit off, the client's own limit is what has to end the long sleep below.
    Run("set statement_timeout = 0");
    EXPECT_EQ(Rows("select 2"), Lines{"2"});

    // The client's limit gives up on a server that does not answer in time.
    setenv("MSQL_CALL_TIMEOUT", "1", 1);
    // The variable is set after the connection was made, so it has to take effect on a later call.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlQuery(sock, "select pg_sleep(10)"), -1);
    // The environment belongs to the whole process, so the limit is cleared before it can reach
    // other calls.
    unsetenv("MSQL_CALL_TIMEOUT");
    auto took = std::chrono::steady_clock::now() - start;
    // Four seconds lies well between the one-second limit and the ten-second sleep, leaving room
    // for a slow machine.
    EXPECT_LT(took, std::chrono::seconds(4));
    EXPECT_STREQ(msqlGetErrMsg(nullptr),
                 "No answer from the PostgreSQL server within 1 seconds (MSQL_CALL_TIMEOUT): "
                 "the connection is closed, and the statement may still complete on the server");
    // Unlike the server's timeout, the client's costs the connection, because the statement may
    // still be running on it.
    EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
    EXPECT_STREQ(msqlGetErrState(), "08003");
}

TEST_F(PgQuery, AnInterruptCancelsTheRunningStatementAndKeepsTheConnection) {
    Run("create table t (k int)");
    Run("insert into t values (1)");
    // The loop reads this flag while the runner may be setting it, so it is atomic. rc and state
    // are plain because they are read only after the join.
    std::atomic<bool> done{false};
    int rc = 0;
    std::string state;
    std::thread runner([&] {
        rc = msqlQuery(sock, "insert into t select g from generate_series(1, 10) g, pg_sleep(20)");
        // The state is taken in the thread that made the call, before anything else can replace
        // it.
        state = msqlGetErrState();
        done = true;
    });
    auto start = std::chrono::steady_clock::now();
    // The interrupt is repeated because an early one may arrive before the statement is running.
    // The 15-second cap keeps the loop from going on without end.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        msqlInterrupt();
    }
    runner.join();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(state, "57014");
    // The sleep alone would take 20 seconds, so finishing within 5 shows that the cancel took
    // effect.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Of the ten rows the cancelled insert would have added none may remain, and the connection
    // still answers.
    EXPECT_EQ(Rows("select count(*) from t"), Lines{"1"});
    // Nothing is running: an interrupt now touches no later statement.
    msqlInterrupt();
    EXPECT_EQ(Run("insert into t values (2)"), 1);
}

TEST_F(PgQuery, TheCatalogueInMsqlsShapes) {
    Run("create table one (id int not null, name varchar(12))");
    Run("create table two (x text)");
    m_result *tables = msqlListTables(sock);
    ASSERT_NE(tables, nullptr) << Error();
    // The listing is a result like that of a query, with its single heading fixed as Table.
    EXPECT_STREQ(msqlFetchField(tables)->name, "Table");
    msqlFreeResult(tables);
    EXPECT_EQ(msqlQuery(sock, "select 1"), 1);  // a pending result is not the catalogue's
    msqlFreeResult(msqlStoreResult());

    Run("create unique index one_id on one (id)");
    Run("create index one_name_id on one (name, id)");
    m_result *fields = msqlListFields(sock, "one");
    ASSERT_NE(fields, nullptr) << Error();
    // The fields are described by the columns of a result that has no rows.
    EXPECT_EQ(msqlNumRows(fields), 0);
    struct Expected {
        const char *name;
        int type, length, flags;
    };
    // Indexes follow the table's columns as entries of IDX_TYPE with length 0, and a unique one is
    // told by its flag. Two columns and two indexes make the four fields. varchar(12) keeps its
    // declared 12, while integer gives its 4 bytes.
    const Expected expected[] = {{"id", INT_TYPE, 4, NOT_NULL_FLAG},
                                 {"name", CHAR_TYPE, 12, 0},
                                 {"one_id", IDX_TYPE, 0, UNIQUE_FLAG},
                                 {"one_name_id", IDX_TYPE, 0, 0}};
    ASSERT_EQ(msqlNumFields(fields), 4);
    for (const Expected &e : expected) {
        // Each call steps on to the next field, so the order of the expected entries matters.
        m_field *field = msqlFetchField(fields);
        EXPECT_STREQ(field->name, e.name);
        EXPECT_STREQ(field->table, "one");
        EXPECT_EQ(field->type, e.type) << e.name;
        EXPECT_EQ(field->length, e.length) << e.name;
        EXPECT_EQ(field->flags, e.flags) << e.name;
    }
    msqlFreeResult(fields);

    Run("insert into one values (1, 'a'), (2, 'b')");
    m_result *index = msqlListIndex(sock, "one", "one_name_id");
    ASSERT_NE(index, nullptr) << Error();
    std::vector<std::string> listed;
    while (m_row row = msqlFetchRow(index)) listed.push_back(row[0]);
    // The index comes back as one value per row, ending with its columns in key order: name before
    // id, the reverse of their order in the table.
    EXPECT_EQ(listed, (Lines{"btree", "2", "2", "name", "id"}));
    msqlFreeResult(index);
    // An unknown index gives an empty result, while an unknown table below gives null and an
    // SQLSTATE.
    index = msqlListIndex(sock, "one", "nosuch");
    ASSERT_NE(index, nullptr) << Error();
    EXPECT_EQ(msqlNumRows(index), 0);
    msqlFreeResult(index);
    EXPECT_EQ(msqlListFields(sock, "missing"), nullptr);
    EXPECT_STREQ(msqlGetErrState(), "42P01");

    m_result *databases = msqlListDBs(sock);
    ASSERT_NE(databases, nullptr) << Error();
    // The server holds other databases too, so only the presence of the test's own is checked.
    bool found = false;
    while (m_row row = msqlFetchRow(databases)) found = found || database_ == row[0];
    EXPECT_TRUE(found);
    msqlFreeResult(databases);
}

TEST_F(PgQuery, DatabasesAreCreatedAndDropped) {
    std::string name = database_ + "_extra";
    // Clears what an interrupted run may have left. The outcome is ignored, since usually there is
    // nothing to drop.
    msqlDropDB(sock, name.c_str());
    EXPECT_EQ(msqlCreateDB(sock, name.c_str()), 0) << Error();
    EXPECT_EQ(msqlCreateDB(sock, name.c_str()), -1);
    EXPECT_STREQ(msqlGetErrState(), "42P04");
    EXPECT_EQ(msqlDropDB(sock, name.c_str()), 0) << Error();
    EXPECT_EQ(msqlDropDB(sock, name.c_str()), -1);
    EXPECT_STREQ(msqlGetErrState(), "3D000");
    EXPECT_EQ(msqlCreateDB(sock, name.c_str()), 0) << Error();
    // The copy leaves its source in place and the move does not, so the databases to drop
    // afterwards are the moved one and the original.
    EXPECT_EQ(msqlCopyDB(sock, name.c_str(), (name + "_copy").c_str()), 0) << Error();
    EXPECT_EQ(msqlMoveDB(sock, (name + "_copy").c_str(), (name + "_moved").c_str()), 0) << Error();
    EXPECT_EQ(msqlDropDB(sock, (name + "_moved").c_str()), 0) << Error();
    EXPECT_EQ(msqlDropDB(sock, name.c_str()), 0) << Error();
    // A name is quoted whole, never read as SQL.
    EXPECT_EQ(msqlCreateDB(sock, "x\"; drop database postgres; --"), 0) << Error();
    // Dropping by the same string succeeds only if the name was stored exactly as given.
    EXPECT_EQ(msqlDropDB(sock, "x\"; drop database postgres; --"), 0) << Error();
}

TEST_F(PgQuery, ABigResultArrivesWhole) {
    // g % 50 gives texts of 0 to 49 characters, so row sizes vary and some values are empty.
    EXPECT_EQ(Run("select g, repeat('x', g % 50) from generate_series(1, 100000) g"), 100000);
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    long long total = 0;
    while (m_row row = msqlFetchRow(result)) total += std::atoll(row[0]);
    // The sum of 1 to 100000 is 5000050000, too large for 32 bits, hence long long. A lost or
    // repeated row would change it.
    EXPECT_EQ(total, 100000LL * 100001 / 2);
    msqlFreeResult(result);
}

// msqlInsertRows: the rows in one COPY, every byte as it was; a refused
// row told by its number, and none of the rows left, in a transaction of
// the caller's or outside one.
TEST_F(PgQuery, InsertRowsGoInAllOrNone) {
    Run("create table r (id int not null unique, name text, n int check (n >= 0))");
    // The values are one flat list, three to a row, so nine values make three rows.
    auto insert = [&](std::vector<const char *> values, int *failedRow) {
        std::vector<size_t> lengths;
        for (const char *value : values) lengths.push_back(value ? std::strlen(value) : 0);
        return msqlInsertRows(sock, "r", 3, nullptr, static_cast<int>(values.size() / 3),
                              values.data(), lengths.data(), failedRow);
    };
    // Starting at -1 shows that success writes 0, meaning that no row failed.
    int failedRow = -1;
    EXPECT_EQ(insert({"1", "tab\there\\ and\nline\r", "0", "2", nullptr, "5", "3", "", nullptr},
                     &failedRow),
              3)
        << Error();
    EXPECT_EQ(failedRow, 0);
    // The comparison is made on the server, so tab, backslash, newline and carriage return are
    // checked byte for byte. Row 3 gives f and not NULL, which shows that an empty string was not
    // turned into NULL.
    EXPECT_EQ(Rows("select id, name = E'tab\\there\\\\ and\\nline\\r', n from r order by id"),
              (Lines{"1|t|0", "2|NULL|5", "3|f|NULL"}));
    struct Case {
        bool inTransaction;
        std::vector<const char *> values;
        int failedRow;
    };
    // Rows are numbered from 1. In the first case id 4 is acceptable and id 1 is already there, so
    // row 2 is the one named; in the third, x is not an integer, so it is row 1.
    const Case cases[] = {
        {false, {"4", "a", "0", "1", "again", "0"}, 2},  // id 1 is there
        {true, {"4", "a", "0", "5", "b", "-1"}, 2},      // the check
        {true, {"x", "a", "0"}, 1},
        {false, {"4", "a", "0", "4", "b", "0"}, 2},  // among themselves
    };
    for (const Case &c : cases) {
        if (c.inTransaction) Run("BEGIN");
        EXPECT_EQ(insert(c.values, &failedRow), -1) << c.values[0];
        EXPECT_EQ(failedRow, c.failedRow) << c.values[0] << ": " << Error();
        // The open transaction is still usable: the rows are gone, not it.
        if (c.inTransaction) {
            // In a failed transaction this query would be refused, so its answer shows both that
            // the transaction is alive and that the good row before the bad one is gone.
            EXPECT_EQ(Rows("select count(*) from r"), (Lines{"3"})) << Error();
            EXPECT_EQ(msqlCommit(sock), 0) << Error();
        }
    }
    EXPECT_EQ(CountElsewhere("r"), "3");
    const char *nul[] = {"6", "a", "0", "7", "a\0b", "0"};
    // The lengths are written out because the fifth value holds a NUL byte inside its 3 bytes.
    // That value belongs to the second row, which is the one reported.
    const size_t lengths[] = {1, 1, 1, 1, 3, 1};
    EXPECT_EQ(msqlInsertRows(sock, "r", 3, nullptr, 2, nul, lengths, &failedRow), -1);
    EXPECT_EQ(failedRow, 2);
    EXPECT_STREQ(msqlGetErrState(), "22021");
    // The first row was valid on its own, yet it must not have been kept.
    EXPECT_EQ(CountElsewhere("r"), "3");
}

}  // namespace
