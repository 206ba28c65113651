// bound_insert_test.cpp - values bound to an INSERT's first row are checked
// and converted before they are bound; those of later rows, and computed
// ones, when the row is written. Both take the same values the same way
// and refuse the others with the same words.
#include <cstring>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/engine.h"
#include "test_support.h"

namespace msqltest {
namespace {

using BoundInsertTest = ClientTest;

// Runs `query` with `values` bound (null: NULL); msqlQueryParams' value.
int RunBound(int sock, const std::string &query, const std::vector<const char *> &values) {
    std::vector<std::size_t> lengths;
    for (const char *value : values) lengths.push_back(value ? std::strlen(value) : 0);
    return msqlQueryParams(sock, query.data(), query.size(), static_cast<int>(values.size()),
                           values.data(), lengths.data());
}

const char *const kFields = "(i int not null, c char(3), r real, d date, m money)";

TEST_F(BoundInsertTest, FirstRowAndLaterRowsAlike) {
    int sock = Open();
    Exec(sock, std::string("create table b ") + kFields);
    const std::string one = "insert into b values (?, ?, ?, ?, ?)";
    const std::string two = "insert into b values (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)";
    const std::vector<const char *> good{"0", "abc", "1", "1-Jan-2000", "1"};
    struct Case {
        std::vector<const char *> values;
        std::vector<Value> stored;  // read back; empty: refused
    };
    const Case cases[] = {
        {{"1", "abcdef", "2.50", "1-Jan-2001", "1.5"}, {"1", "abc", "2.50", "01-Jan-2001", "1.50"}},
        {{"-2", "", "1e2", nullptr, "-0.014"}, {"-2", "", "100", std::nullopt, "-0.01"}},
        {{"3", nullptr, nullptr, "29-Feb-2000", "12"},
         {"3", std::nullopt, std::nullopt, "29-Feb-2000", "12.00"}},
        {{"x", "a", "1", "1-Jan-2001", "1"}, {}},
        {{"99999999999", "a", "1", "1-Jan-2001", "1"}, {}},
        {{"4", "a", "one", "1-Jan-2001", "1"}, {}},
        {{"4", "a", "1", "2001-01-01", "1"}, {}},
        {{"4", "a", "1", "1-Jan-2001", "1.2.3"}, {}},
        {{nullptr, "a", "1", "1-Jan-2001", "1"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values[0] ? c.values[0] : "NULL");
        // The value in the first row, then in the second.
        int first = RunBound(sock, one, c.values);
        std::string firstError = first < 0 ? ErrorText() : "";
        std::vector<const char *> both = good;
        both.insert(both.end(), c.values.begin(), c.values.end());
        int second = RunBound(sock, two, both);
        std::string secondError = second < 0 ? ErrorText() : "";
        EXPECT_EQ(firstError, secondError);
        if (c.stored.empty()) {
            EXPECT_NE(firstError, "");
            EXPECT_EQ(first, -1);
            EXPECT_EQ(second, -1);
        } else {
            EXPECT_EQ(first, 1) << firstError;
            EXPECT_EQ(second, 2) << secondError;
            std::vector<Row> rows = Rows(sock, "select i, c, r, d, m from b where i <> 0");
            EXPECT_EQ(rows, (std::vector<Row>{c.stored, c.stored}));
        }
        Exec(sock, "delete from b");
    }
}

// A statement run again, and an import's rows, keep no value of the row
// before: a REAL's decimals go with its value.
TEST_F(BoundInsertTest, NothingOfTheRowBefore) {
    int sock = Open();
    Exec(sock, std::string("create table b ") + kFields);
    const char *reals[] = {"2.50", nullptr, "7", "1.0"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RunBound(sock, "insert into b (i, r) values (?, ?)",
                           {std::to_string(i).c_str(), reals[i]}),
                  1)
            << ErrorText();
    const std::vector<Row> expected{{"0", "2.50"}, {"1", std::nullopt}, {"2", "7"}, {"3", "1.0"}};
    const char *decimals = "SELECT group_concat(typeof(\"r:decimals\")) FROM b";
    EXPECT_EQ(Rows(sock, "select i, r from b order by i"), expected);
    EXPECT_EQ(Scalar(sock, decimals), "integer,null,integer,integer");

    Exec(sock, "delete from b");
    struct Source final : msql::RowSource {
        std::vector<std::vector<msql::BindValue>> rows{{{"0", false}, {"2.50", false}},
                                                       {{"1", false}, {"", true}},
                                                       {{"2", false}, {"7", false}},
                                                       {{"3", false}, {"1.0", false}}};
        std::size_t next = 0;
        Status Next(std::span<const msql::BindValue> &row) override {
            if (next == rows.size()) return kEnd;
            row = rows[next++];
            return kRow;
        }
    } source;
    long long failedRow = -1;
    EXPECT_EQ(msql::ImportRows(sock, "b", std::vector<std::string>{"i", "r"}, source, failedRow), 4)
        << ErrorText();
    EXPECT_EQ(Rows(sock, "select i, r from b order by i"), expected);
    EXPECT_EQ(Scalar(sock, decimals), "integer,null,integer,integer");
}

}  // namespace
}  // namespace msqltest
