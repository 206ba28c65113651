// repeated_statements_test.cpp - one statement text run again and again
// with other bound values, as a batch job's INSERT is, or one query read
// again and again: each run binds its own values and reads the rows as they
// are, and a change of the schema between runs is seen.
#include <string>
#include <vector>

#include "test_support.h"

namespace msqltest {
namespace {

using RepeatedStatementTest = ClientTest;

// Runs `text` with `values` bound; msqlQueryParams's value.
int RunWith(int sock, const std::string &text, const std::vector<std::string> &values) {
    std::vector<const char *> pointers;
    std::vector<std::size_t> lengths;
    for (const std::string &value : values) {
        pointers.push_back(value.data());
        lengths.push_back(value.size());
    }
    return msqlQueryParams(sock, text.data(), text.size(), static_cast<int>(values.size()),
                           pointers.data(), lengths.data());
}

TEST_F(RepeatedStatementTest, EachRunBindsItsOwnValues) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT, v CHAR(10))");
    const std::string insert = "INSERT INTO t VALUES (?, ?)";
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(
            RunWith(sock, insert, {std::to_string(k), std::string("v").append(std::to_string(k))}),
            1);
    // A run that fails leaves the statement fit for the next one.
    EXPECT_EQ(RunWith(sock, insert, {"four", "x"}), -1);
    EXPECT_EQ(RunWith(sock, insert, {"4", "v4"}), 1);
    EXPECT_EQ(RunWith(sock, "UPDATE t SET v = ? WHERE k = ?", {"w", "2"}), 1);
    EXPECT_EQ(RunWith(sock, "UPDATE t SET v = ? WHERE k = ?", {"w", "9"}), 0);
    EXPECT_EQ(Rows(sock, "SELECT k, v FROM t ORDER BY k"),
              (std::vector<Row>{{"1", "v1"}, {"2", "w"}, {"3", "v3"}, {"4", "v4"}}));
}

TEST_F(RepeatedStatementTest, SchemaChangedBetweenRunsIsSeen) {
    int sock = Open();
    const std::string insert = "INSERT INTO t (d) VALUES (?)";
    Exec(sock, "CREATE TABLE t (d CHAR(12))");
    EXPECT_EQ(RunWith(sock, insert, {"1-Jan-2000"}), 1);
    EXPECT_EQ(RunWith(sock, insert, {"1-Jan-2000"}), 1);
    // The same text into a DATE now, made by another connection: checked
    // and stored as a date.
    int other = Open();
    Exec(other, "DROP TABLE t");
    Exec(other, "CREATE TABLE t (d DATE NOT NULL)");
    EXPECT_EQ(RunWith(sock, insert, {"2-Feb-2001"}), 1);
    EXPECT_EQ(RunWith(sock, insert, {"31-Feb-2001"}), -1);
    EXPECT_EQ(ErrorText(), "Invalid date format");
    EXPECT_EQ(Rows(sock, "SELECT d FROM t"), (std::vector<Row>{{"02-Feb-2001"}}));
    // And a table gone is unknown, not written through an old statement.
    Exec(other, "DROP TABLE t");
    EXPECT_EQ(RunWith(sock, insert, {"2-Feb-2001"}), -1);
    EXPECT_EQ(ErrorText(), "Unknown table \"t\"");
}

// Within a transaction too, the connection's own change of the schema
// between runs is seen, made by mSQL's definitions or by plain SQL.
TEST_F(RepeatedStatementTest, OwnSchemaChangeInATransactionIsSeen) {
    const std::vector<std::vector<std::string>> changes{
        {"drop table t", "create table t (d date not null)"},
        {"DROP TABLE IF EXISTS t", "CREATE TABLE IF NOT EXISTS t (d DATE NOT NULL)"},
    };
    int sock = Open();
    const std::string insert = "INSERT INTO t (d) VALUES (?)";
    for (const std::vector<std::string> &change : changes) {
        SCOPED_TRACE(change[0]);
        Exec(sock, "CREATE TABLE t (d CHAR(12))");
        Exec(sock, "BEGIN");
        EXPECT_EQ(RunWith(sock, insert, {"1-Jan-2000"}), 1);
        EXPECT_EQ(RunWith(sock, insert, {"1-Jan-2000"}), 1);
        for (const std::string &statement : change) Exec(sock, statement);
        EXPECT_EQ(RunWith(sock, insert, {"2-Feb-2001"}), 1);
        EXPECT_EQ(RunWith(sock, insert, {"31-Feb-2001"}), -1);
        EXPECT_EQ(ErrorText(), "Invalid date format");
        Exec(sock, "COMMIT");
        EXPECT_EQ(Rows(sock, "SELECT d FROM t"), (std::vector<Row>{{"02-Feb-2001"}}));
        Exec(sock, "drop table t");
    }
}

// The names, tables and types of the fields of the result the last query
// left, "name table type" each, and its rows.
std::vector<std::string> Described(std::vector<Row> &rows) {
    std::vector<std::string> fields;
    rows.clear();
    m_result *result = msqlStoreResult();
    if (!result) return {"no result"};
    while (m_field *field = msqlFetchField(result))
        fields.push_back(std::string(field->name) + " " + (field->table ? field->table : "") + " " +
                         std::to_string(field->type));
    int count = msqlNumFields(result);
    while (m_row row = msqlFetchRow(result)) {
        Row values;
        for (int i = 0; i < count; ++i) values.push_back(row[i] ? Value(row[i]) : std::nullopt);
        rows.push_back(std::move(values));
    }
    msqlFreeResult(result);
    return fields;
}

TEST_F(RepeatedStatementTest, AQueryReadAgainSeesTheRowsAndTheSchemaAsTheyAre) {
    int sock = Open();
    int other = Open();
    Exec(sock, "CREATE TABLE q (k INT, price REAL)");
    const std::string query = "SELECT x.k AS key, x.price, _rowid FROM q x WHERE k > ? ORDER BY k";
    const std::vector<std::string> fields = {"key x " + std::to_string(INT_TYPE),
                                             "price x " + std::to_string(REAL_TYPE),
                                             "_rowid x " + std::to_string(INT_TYPE)};
    std::vector<Row> rows;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        Exec(k % 2 ? sock : other, "INSERT INTO q VALUES (" + std::to_string(k) + ", 0." +
                                       std::string(static_cast<std::size_t>(k), '5') + ")");
        ASSERT_EQ(RunWith(sock, query, {"1"}), k - 1);
        EXPECT_EQ(Described(rows), fields);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(k - 1));
        if (k == 1) continue;
        // The decimals as written.
        EXPECT_EQ(rows.back(),
                  (Row{std::to_string(k), "0." + std::string(k, '5'), std::to_string(k - 1)}));
    }
    ASSERT_EQ(RunWith(sock, query, {"3"}), 1);
    Described(rows);
    EXPECT_EQ(rows, (std::vector<Row>{{"4", "0.5555", "3"}}));
    // Made again by another connection, with a type of its own.
    Exec(other, "DROP TABLE q");
    Exec(other, "CREATE TABLE q (k CHAR(5), price MONEY)");
    Exec(other, "INSERT INTO q VALUES ('7', 2.5)");
    ASSERT_EQ(RunWith(sock, query, {"1"}), 1);
    EXPECT_EQ(Described(rows),
              (std::vector<std::string>{"key x " + std::to_string(CHAR_TYPE),
                                        "price x " + std::to_string(MONEY_TYPE), fields[2]}));
    EXPECT_EQ(rows, (std::vector<Row>{{"7", "2.50", "0"}}));
    Exec(other, "DROP TABLE q");
    EXPECT_EQ(RunWith(sock, query, {"1"}), -1);
    EXPECT_EQ(ErrorText(), "Unknown table \"q\"");
}

TEST_F(RepeatedStatementTest, ManyTextsInTurn) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (k INT, c INT)");
    // More texts than are kept, each run several times over.
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 40; ++c)
            EXPECT_EQ(RunWith(sock, "INSERT INTO t VALUES (?, " + std::to_string(c) + ")",
                              {std::to_string(round)}),
                      1);
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t WHERE k = 2 AND c = 39"), Value("1"));
    EXPECT_EQ(Scalar(sock, "SELECT sum(k) + sum(c) FROM t"),
              Value(std::to_string(40 * 3 + 3 * 780)));
}

}  // namespace
}  // namespace msqltest
