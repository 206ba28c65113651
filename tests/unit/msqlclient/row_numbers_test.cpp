// row_numbers_test.cpp - an INSERT run again and again numbers its rows past
// every row its table ever had, also where it leaves the numbers to SQLite
// after its first run of a transaction: whatever else ran between its runs,
// on this connection or another, or a trigger of plain SQL, a deleted row's
// number is not given again.
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace msqltest {
namespace {

using RowNumbersTest = ClientTest;

int Insert(int sock, const char *id) {
    const char text[] = "insert into t values (?)";
    const char *values[] = {id};
    const std::size_t lengths[] = {std::strlen(id)};
    return msqlQueryParams(sock, text, sizeof text - 1, 1, values, lengths);
}

TEST_F(RowNumbersTest, NoNumberGivenAgain) {
    struct Step {
        int connection;    // 0 or 1
        const char *text;  // "+N": insert the row with id N through the statement bound
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<Row> rows;  // id, _rowid after them
    };
    const Case cases[] = {
        {"one transaction",
         {{0, "BEGIN"}, {0, "+5"}, {0, "+6"}, {0, "+7"}, {0, "COMMIT"}},
         {{"5", "3"}, {"6", "4"}, {"7", "5"}}},
        {"a delete between",
         {{0, "BEGIN"}, {0, "+5"}, {0, "+6"}, {0, "delete from t"}, {0, "+7"}, {0, "COMMIT"}},
         {{"7", "5"}}},
        {"a delete of plain SQL between",
         {{0, "BEGIN"},
          {0, "+5"},
          {0, "+6"},
          {0, "DELETE FROM t WHERE id IN (SELECT 5 UNION SELECT 6)"},
          {0, "+7"},
          {0, "COMMIT"}},
         {{"7", "5"}}},  // noted before it ran, as mSQL's DELETE does
        {"a savepoint rolled back between",
         {{0, "BEGIN"},
          {0, "+5"},
          {0, "SAVEPOINT s"},
          {0, "+6"},
          {0, "ROLLBACK TO s"},
          {0, "+7"},
          {0, "COMMIT"}},
         {{"5", "3"}, {"7", "4"}}},
        {"another connection deletes between",
         {{0, "+5"}, {1, "delete from t"}, {0, "+6"}, {0, "+7"}},
         {{"6", "4"}, {"7", "5"}}},
        {"a trigger of plain SQL deletes",
         {{0, "CREATE TRIGGER wipe AFTER INSERT ON t WHEN new.id = 0 BEGIN DELETE FROM t; END"},
          {0, "BEGIN"},
          {0, "+5"},
          {0, "+0"},
          {0, "+7"},
          {0, "COMMIT"}},
         {{"7", "5"}}},  // past the row the same statement made and its trigger deleted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int socks[] = {Open(), Open()};
        Exec(socks[0], "create table t (id int)");
        // Rows 0 to 2 made and deleted: the next is numbered 3.
        for (const char *id : {"1", "2", "3"}) ASSERT_EQ(Insert(socks[0], id), 1) << ErrorText();
        Exec(socks[0], "delete from t");
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.text);
            int sock = socks[step.connection];
            if (step.text[0] == '+')
                EXPECT_EQ(Insert(sock, step.text + 1), 1) << ErrorText();
            else
                Exec(sock, step.text);
        }
        EXPECT_EQ(Rows(socks[0], "select id, _rowid from t order by id"), c.rows);
        Exec(socks[0], "drop table t");
        for (int sock : socks) msqlClose(sock);
        connections_.clear();
    }
}

}  // namespace
}  // namespace msqltest
