// values_test.cpp - the text of values (integers, reals, MONEY), NULLs,
// large and odd inputs, large results and the size of stored results.
#include "msqlclient/result_set.h"
#include "test_support.h"

namespace msqltest {
namespace {

using ValuesTest = ClientTest;

TEST_F(ValuesTest, NumbersAsText) {
    struct Case {
        const char *expression, *text;
    };
    const Case cases[] = {
        {"42", "42"},
        {"-17", "-17"},
        {"9223372036854775807", "9223372036854775807"},
        {"0.1", "0.1"},
        {"1.0 / 3", "0.3333333333333333"},
        {"2.0", "2"},
        {"-2.5e-7", "-2.5e-07"},
        {"1e300", "1e+300"},
        {"0.1 + 0.2", "0.30000000000000004"},
        {"'text'", "text"},
        {"''", ""},
    };
    int sock = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Scalar(sock, std::string("SELECT ") + c.expression), c.text);
    }
}

TEST_F(ValuesTest, MoneyHasTwoDecimals) {
    struct Case {
        const char *stored, *text;
    };
    const Case cases[] = {
        {"12", "12.00"},     {"12.5", "12.50"}, {"3.14159", "3.14"}, {"-7.5", "-7.50"},
        {"12.345", "12.34"}, {"0", "0.00"},     {"-0.5", "-0.50"},   {"21474836.47", "21474836.47"},
    };
    int sock = Open();
    Exec(sock, "CREATE TABLE prices (id INT, amount MONEY)");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Exec(sock,
             "INSERT INTO prices VALUES (" + std::to_string(i) + ", " + cases[i].stored + ")");
    std::vector<Row> rows = Rows(sock, "SELECT amount FROM prices ORDER BY id");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(rows[i][0], cases[i].text);
    }
}

TEST_F(ValuesTest, NullsAreNullPointers) {
    int sock = Open();
    Exec(sock, "CREATE TABLE n (a INT, b TEXT, c REAL)");
    Exec(sock, "INSERT INTO n VALUES (1, NULL, 2.5), (NULL, 'x', NULL), (NULL, NULL, NULL)");
    std::vector<Row> rows = Rows(sock, "SELECT * FROM n ORDER BY rowid");
    std::vector<Row> expected = {{"1", std::nullopt, "2.5"},
                                 {std::nullopt, "x", std::nullopt},
                                 {std::nullopt, std::nullopt, std::nullopt}};
    EXPECT_EQ(rows, expected);
    // Empty text is not NULL.
    EXPECT_EQ(Scalar(sock, "SELECT ''"), "");
    EXPECT_EQ(Scalar(sock, "SELECT x''"), "");
}

TEST_F(ValuesTest, SparseNullsInManyRows) {
    int sock = Open();
    // Every seventh b is NULL, the last NULL long before the end.
    Exec(sock,
         "CREATE TABLE s AS WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
         "WHERE i < 5000) SELECT i AS a, CASE WHEN i % 7 = 0 AND i < 1000 THEN NULL ELSE "
         "'v' || i END AS b FROM k");
    std::vector<Row> rows = Rows(sock, "SELECT a, b FROM s ORDER BY a");
    ASSERT_EQ(rows.size(), 5000u);
    for (int i = 1; i <= 5000; ++i) {
        const Row &row = rows[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(row[0], std::to_string(i));
        if (i % 7 == 0 && i < 1000) {
            ASSERT_EQ(row[1], std::nullopt) << i;
        } else {
            ASSERT_EQ(row[1], std::string("v").append(std::to_string(i)));
        }
    }
}

TEST_F(ValuesTest, OddBytesAndEmbeddedNul) {
    int sock = Open();
    Exec(sock, "CREATE TABLE b (v TEXT)");
    // Invalid UTF-8 goes in and comes back byte for byte.
    std::string invalid = "\xff\xfe\xc3(\x80";
    EXPECT_EQ(Exec(sock, "INSERT INTO b VALUES ('" + invalid + "')"), 1);
    EXPECT_EQ(Scalar(sock, "SELECT v FROM b"), invalid);
    // A value holding NUL arrives whole: its length travels with it.
    EXPECT_EQ(Scalar(sock, "SELECT 'ab' || char(0) || 'cd'"), std::string("ab\0cd", 5));
    EXPECT_EQ(Scalar(sock, "SELECT x'41420043'"), std::string("AB\0C", 4));
    // Lengths of 128 bytes and more take a longer prefix in the stored result.
    for (std::size_t size : {127u, 128u, 16383u, 16384u, 70000u}) {
        std::string value(size, 'z');
        value[size / 2] = '\0';
        Exec(sock, "DELETE FROM b");
        std::string hex;
        for (unsigned char c : value) hex += c ? "7A" : "00";
        Exec(sock, "INSERT INTO b VALUES (x'" + hex + "')");
        EXPECT_EQ(Rows(sock, "SELECT v, 'after' FROM b"), (std::vector<Row>{{value, "after"}}))
            << size;
    }
}

TEST_F(ValuesTest, StatementTextIsSentWholeOrRefused) {
    int sock = Open();
    Exec(sock, "CREATE TABLE n (v TEXT)");
    // Only "INSERT INTO n VALUES (1)" would run if the text were cut at the NUL.
    const char text[] = "INSERT INTO n VALUES (1)\0; DROP TABLE n";
    EXPECT_EQ(msqlQueryParams(sock, text, sizeof text - 1, 0, nullptr, nullptr), -1);
    EXPECT_EQ(ErrorText(), "The statement text holds a NUL byte");
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM n"), "0");
    // With its length, a text need not be terminated.
    const char *select = "SELECT 42 trailing garbage";
    EXPECT_EQ(msqlQueryParams(sock, select, 9, 0, nullptr, nullptr), 1);
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(msqlFetchRow(result)[0], "42");
    msqlFreeResult(result);
}

TEST_F(ValuesTest, LargeTextsAndValues) {
    int sock = Open();
    Exec(sock, "CREATE TABLE big (v TEXT)");
    std::string megabyte(1 << 20, 'm');
    EXPECT_EQ(Exec(sock, "INSERT INTO big VALUES ('" + megabyte + "')"), 1);
    EXPECT_EQ(Scalar(sock, "SELECT v FROM big"), megabyte);
    EXPECT_EQ(Scalar(sock, "SELECT length(v) FROM big"), std::to_string(1 << 20));

    // A 10 MB statement is run like any other...
    std::string tenMegabytes(10 << 20, 't');
    EXPECT_EQ(Exec(sock, "INSERT INTO big VALUES ('" + tenMegabytes + "')"), 1);
    EXPECT_EQ(Scalar(sock, "SELECT max(length(v)) FROM big"), std::to_string(10 << 20));
    // ... and 10 MB of garbage is an error.
    Outcome garbage = Query(sock, std::string(10 << 20, '('));
    EXPECT_EQ(garbage.code, -1);
    EXPECT_FALSE(garbage.error.empty());
    Outcome unclosed = Query(sock, "SELECT '" + tenMegabytes);
    EXPECT_EQ(unclosed.code, -1);
    // The engine quotes the bad token; the error text stays short all the same.
    EXPECT_EQ(unclosed.error, "syntax error. Line 1 near '''");
    EXPECT_LE(unclosed.error.size(), 1024u);
}

TEST_F(ValuesTest, HundredThousandRows) {
    int sock = Open();
    Exec(sock,
         "CREATE TABLE h AS WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
         "WHERE i < 100000) SELECT i, 'row ' || i AS label, i * 0.5 AS half FROM k");
    EXPECT_EQ(Exec(sock, "SELECT * FROM h"), 100000);
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumRows(result), 100000);
    long count = 0;
    while (m_row row = msqlFetchRow(result)) {
        ++count;
        if (count == 99999) {
            EXPECT_STREQ(row[0], "99999");
            EXPECT_STREQ(row[1], "row 99999");
            EXPECT_STREQ(row[2], "49999.5");
        }
    }
    EXPECT_EQ(count, 100000);
    // Stored compactly: well within twice the values' text.
    EXPECT_LE(result->storedBytes, 2 * result->textBytes);
    msqlFreeResult(result);
}

}  // namespace
}  // namespace msqltest
