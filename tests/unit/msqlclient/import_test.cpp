// import_test.cpp - imports all or nothing: the embedded engine's, and the
// one every engine with transactions and placemarkers inherits, shown on an
// engine that records what it is asked to run.
#include <cstring>
#include <stdexcept>

#include "msqlclient/admin.h"
#include "msqlclient/engine.h"
#include "test_support.h"

namespace msqltest {
namespace {

// Hands out fixed rows; throws or fails at row `breakAt` (from 1) when asked.
class FixedRows final : public msql::RowSource {
public:
    // kFail makes Next report a failure through its status, kThrow makes it raise an exception. An
    // import has to undo its rows in both cases.
    enum Break { kNone, kFail, kThrow };
    FixedRows(std::vector<std::vector<msql::BindValue>> rows, std::size_t breakAt = 0,
              Break how = kNone)
        : rows_(std::move(rows)), breakAt_(breakAt), how_(how) {}
    // The span handed out points into rows_, so it is valid as long as this object lives. The
    // break is tested before the end, so a source can also break just after its last row.
    Status Next(std::span<const msql::BindValue> &row) override {
        // With breakAt_ 2 the first call finds 0 + 1 and hands out row 1; the second finds 1 + 1
        // and breaks. The default 0 never matches, as next_ + 1 is at least 1.
        if (next_ + 1 == breakAt_ && how_ == kThrow) throw std::runtime_error("source broke");
        if (next_ + 1 == breakAt_ && how_ == kFail) return kFailed;
        if (next_ == rows_.size()) return kEnd;
        row = rows_[next_++];
        return kRow;
    }

private:
    std::vector<std::vector<msql::BindValue>> rows_;
    std::size_t next_ = 0, breakAt_;
    Break how_;
};

const std::vector<std::string> kColumns{"id", "name"};

// The second row's name is NULL and the third's is an empty string. Only the flag tells them
// apart, and an import must keep the difference.
std::vector<std::vector<msql::BindValue>> ThreeRows() {
    return {
        {{"1", false}, {"one", false}}, {{"2", false}, {"", true}}, {{"3", false}, {"", false}}};
}

using ImportTest = ClientTest;

TEST_F(ImportTest, EmbeddedAllOrNothing) {
    int sock = Open();
    Exec(sock, "CREATE TABLE t (id INT NOT NULL UNIQUE, name TEXT)");
    long long failedRow = -1;
    FixedRows rows(ThreeRows());
    EXPECT_EQ(msql::ImportRows(sock, "t", kColumns, rows, failedRow), 3) << ErrorText();
    // A finished import sets the number to 0, which is no row, as rows count from 1.
    EXPECT_EQ(failedRow, 0);
    EXPECT_EQ(Rows(sock, "SELECT id, name FROM t ORDER BY id"),
              (std::vector<Row>{{"1", "one"}, {"2", std::nullopt}, {"3", ""}}));

    struct Case {
        FixedRows::Break how;
        std::size_t breakAt;
        // Not compared for kThrow, where the loop below skips the check.
        long long failedRow;
        const char *error;
    };
    const Case cases[] = {
        {FixedRows::kNone, 0, 1, "Non unique value for unique index"},  // row 1 is id 1 again
        {FixedRows::kFail, 2, 2, "the rows to import are not readable"},
        {FixedRows::kThrow, 2, 1, "source broke"},
    };
    // Leaves ids 2 and 3, the two rows that the count at the end of each pass must find. With id 1
    // free, the first row of a broken import can go in before the source breaks, so there is
    // something to undo.
    Exec(sock, "DELETE FROM t WHERE id = 1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        FixedRows broken(ThreeRows(), c.breakAt, c.how);
        // Puts id 1 back for this case alone, so that the very first row imported hits the unique
        // index. It is deleted again before the count.
        if (c.how == FixedRows::kNone) Exec(sock, "INSERT INTO t VALUES (1, 'again')");
        EXPECT_EQ(msql::ImportRows(sock, "t", kColumns, broken, failedRow), -1);
        EXPECT_EQ(ErrorText(), c.error);
        if (c.how != FixedRows::kThrow) {
            EXPECT_EQ(failedRow, c.failedRow);
        }
        if (c.how == FixedRows::kNone) Exec(sock, "DELETE FROM t WHERE id = 1");
        // Nothing of the import is left, and the connection goes on.
        EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "2");
    }
    FixedRows any(ThreeRows());
    EXPECT_EQ(msql::ImportRows(sock, "t; DROP TABLE t", kColumns, any, failedRow), -1);
    // Compares the message only up to and including the opening quote, which is its 20th
    // character.
    EXPECT_EQ(ErrorText().substr(0, 20), "Invalid table name \"");
    EXPECT_EQ(msql::ImportRows(sock, "nosuch", kColumns, any, failedRow), -1);
    EXPECT_EQ(ErrorText(), "Unknown table \"nosuch\"");
}

// Imported values meet the checks and conversions of mSQL's types, as
// values bound to an INSERT do: dates sort as dates, a REAL keeps its
// decimals, and a value of the wrong form fails the import.
TEST_F(ImportTest, EmbeddedValuesAsMsqlTypesTakeThem) {
    int sock = Open();
    Exec(sock, "create table typed (d date, v real)");
    const std::vector<std::string> columns{"d", "v"};
    long long failedRow = -1;
    // The dates are chosen so that text order and date order differ: as text "02-Feb-2001" would
    // come before "10-Jan-2001". The day is given as 2 and read back as 02, and 1e2 is read back
    // as 100.
    FixedRows rows(
        {{{"10-Jan-2001", false}, {"2.50", false}}, {{"2-Feb-2001", false}, {"1e2", false}}});
    EXPECT_EQ(msql::ImportRows(sock, "typed", columns, rows, failedRow), 2) << ErrorText();
    EXPECT_EQ(Rows(sock, "select d, v from typed order by d"),
              (std::vector<Row>{{"10-Jan-2001", "2.50"}, {"02-Feb-2001", "100"}}));
    // The first row is good and the second has its date in another form, so the number told must
    // be 2. The count below shows that the good row did not stay either.
    FixedRows bad({{{"3-Mar-2001", false}, {"1", false}}, {{"2001-03-04", false}, {"1", false}}});
    EXPECT_EQ(msql::ImportRows(sock, "typed", columns, bad, failedRow), -1);
    EXPECT_EQ(ErrorText(), "Invalid date format");
    EXPECT_EQ(failedRow, 2);
    EXPECT_EQ(Scalar(sock, "select count(*) from typed"), "2");
}

// Runs nothing: says what it was asked and fails the statement that
// inserts `failOn`.
class RecordingEngine final : public msql::Engine {
public:
    // `able` switches transactions and placemarkers together, the two things the inherited import
    // needs from an engine.
    explicit RecordingEngine(std::string failOn, bool able = true) : failOn_(std::move(failOn)) {
        identity_.name = "Recorder";
        identity_.transactions = identity_.placemarkers = able;
    }
    const msql::EngineIdentity &Identity() const override { return identity_; }
    bool SelectDatabase(std::string_view) override { return true; }
    long long Execute(std::string_view text, std::span<const msql::BindValue> values,
                      msql::ResultPtr &result) override {
        // No statement here gives rows, so a result left over from the caller is cleared.
        result.reset();
        std::string line(text);
        // Each statement becomes one log line with its values behind it, NULL bare and texts in
        // quotes, so that NULL and '' can be told apart in the log.
        for (const msql::BindValue &value : values)
            line += value.isNull ? " NULL" : " '" + std::string(value.text) + "'";
        log.push_back(line);
        // Only the first value is compared, which is the id in these tests. A statement without
        // values, such as BEGIN, cannot be refused.
        if (!values.empty() && values[0].text == failOn_) {
            Fail("refused " + failOn_);
            return -1;
        }
        return 1;
    }
    // The import ends through this call and not through a statement, so the two words are put in
    // the log by hand.
    bool EndTransaction(bool commit) override {
        log.push_back(commit ? "COMMIT" : "ROLLBACK");
        return true;
    }
    std::vector<std::string> log;

private:
    msql::EngineIdentity identity_;
    std::string failOn_;
};

TEST(EngineImportTest, OneTransactionThroughExecute) {
    // No row has the id "none", so nothing is refused and the whole sequence can be compared, from
    // BEGIN to COMMIT.
    RecordingEngine engine("none");
    FixedRows rows(ThreeRows());
    long long failedRow = -1;
    EXPECT_EQ(engine.ImportRows("t", kColumns, rows, failedRow), 3);
    EXPECT_EQ(engine.log, (std::vector<std::string>{
                              "BEGIN",
                              "INSERT INTO t (id, name) VALUES (?, ?) '1' 'one'",
                              "INSERT INTO t (id, name) VALUES (?, ?) '2' NULL",
                              "INSERT INTO t (id, name) VALUES (?, ?) '3' ''",
                              "COMMIT",
                          }));

    // The row with id 2 is also the second row, so the number told must be 2.
    RecordingEngine refusing("2");
    FixedRows again(ThreeRows());
    EXPECT_EQ(refusing.ImportRows("t", kColumns, again, failedRow), -1);
    EXPECT_EQ(failedRow, 2);
    EXPECT_EQ(refusing.LastError(), "refused 2");  // not lost in the rollback
    EXPECT_EQ(refusing.log.back(), "ROLLBACK");

    RecordingEngine throwing("none");
    FixedRows broken(ThreeRows(), 2, FixedRows::kThrow);
    // The exception reaches the caller, but only after the transaction has been rolled back.
    EXPECT_THROW(throwing.ImportRows("t", kColumns, broken, failedRow), std::runtime_error);
    EXPECT_EQ(throwing.log.back(), "ROLLBACK");

    RecordingEngine unable("none", false);
    FixedRows unused(ThreeRows());
    EXPECT_EQ(unable.ImportRows("t", kColumns, unused, failedRow), -1);
    EXPECT_EQ(unable.LastError(),
              "Recorder cannot import all rows or none: it lacks transactions or placemarkers");
    // The refusal comes before anything is run: not even BEGIN is in the log.
    EXPECT_TRUE(unable.log.empty());
}

}  // namespace
}  // namespace msqltest

namespace msqltest {
namespace {

// msqlInsertRows on the embedded engine: the rows in, in the table's field
// order or the fields named, and a refused row told by its number.
TEST_F(ImportTest, InsertRowsTellsTheRowRefused) {
    int sock = Open();
    Exec(sock, "CREATE TABLE r (id INT NOT NULL UNIQUE, name TEXT(10))");
    const char *fields[] = {"name", "id"};
    struct Case {
        const char *const *fields;  // null: the table's order
        std::vector<const char *> values;
        int inserted;  // -1: refused
        int failedRow;
    };
    // The values lie row after row, two to a row. With `fields` given they follow that order, so
    // "three", "3" is name and then id.
    const Case cases[] = {
        {nullptr, {"1", "one", "2", nullptr}, 2, 0},
        {fields, {"three", "3", "", "4"}, 2, 0},
        {nullptr, {"5", "five", "1", "again", "6", "six"}, -1, 2},  // id 1 is there
        {nullptr, {"x", "not a number"}, -1, 1},
    };
    for (const Case &c : cases) {
        std::vector<size_t> lengths;
        // A null pointer stands for NULL and gets length 0, as strlen must not be called on it.
        // The empty string has length 0 too, so only the pointer separates them.
        for (const char *value : c.values) lengths.push_back(value ? std::strlen(value) : 0);
        int failedRow = -1;
        // The transaction is the caller's: the test opens it and ends it according to the answer.
        // In the third case row 1 (id 5) is good and row 2 is refused, and the rollback takes care
        // of whatever went in.
        Exec(sock, "BEGIN");
        EXPECT_EQ(msqlInsertRows(sock, "r", 2, c.fields, static_cast<int>(c.values.size() / 2),
                                 c.values.data(), lengths.data(), &failedRow),
                  c.inserted)
            << ErrorText();
        EXPECT_EQ(failedRow, c.failedRow) << c.values[0];
        if (c.inserted < 0)
            msqlRollback(sock);
        else
            msqlCommit(sock);
    }
    // Ids 5 and 6 are absent, so nothing of the refused calls is left.
    EXPECT_EQ(Rows(sock, "SELECT id, name FROM r ORDER BY id"),
              (std::vector<Row>{{"1", "one"}, {"2", std::nullopt}, {"3", "three"}, {"4", ""}}));
    int failedRow = -1;
    EXPECT_EQ(msqlInsertRows(sock, "r; DROP TABLE r", 1, nullptr, 0, nullptr, nullptr, &failedRow),
              -1);
    // A call that names no fields to a row is refused, even with a good table.
    EXPECT_EQ(msqlInsertRows(sock, "r", 0, nullptr, 0, nullptr, nullptr, &failedRow), -1);
}

}  // namespace
}  // namespace msqltest
