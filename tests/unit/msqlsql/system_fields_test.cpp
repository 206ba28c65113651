// mSQL's row numbers, row times and sequences as the SQL of system_fields.h
// keeps them, run on a database in memory.
#include "msqlclient/sqlite/msqlsql/system_fields.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/functions.h"

namespace {

using msql::lang::FieldInfo;
using msql::lang::InsertRows;
using msql::lang::TableInfo;

// A catalog of the one table `info`, which sees the front end's own tables
// as the database has them.
class OneTableCatalog : public msql::lang::Catalog {
public:
    OneTableCatalog(sqlite3 *db, TableInfo info) : db_(db), info_(std::move(info)) {}
    // A name found in the database gets the description of the one table, so the fields returned
    // are not its own; for such names just the null or non-null answer means something. The
    // pointer is into this catalog and lasts as long as it does.
    const TableInfo *Table(std::string_view name) override {
        if (name == info_.name) return &info_;
        return Exists(name) ? &info_ : nullptr;
    }
    bool HasTableInOtherCase(std::string_view) override { return false; }
    bool HasIndex(std::string_view, std::string_view) override { return false; }
    bool HasSequence(std::string_view) override { return false; }
    bool HasPlainTriggers() override { return plainTriggers; }

    // Set by a test to play a table with triggers of its own.
    bool plainTriggers = false;

private:
    // Asks the database on each call, so tables made or dropped in the middle of a test are seen
    // at once.
    bool Exists(std::string_view name) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        bool found = sqlite3_step(statement) == SQLITE_ROW;
        // A statement left open would keep sqlite3_close from closing the database.
        sqlite3_finalize(statement);
        return found;
    }

    sqlite3 *db_;
    TableInfo info_;
};

class SystemFields : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // SQL functions belong to one connection, so they are registered again for each test's new
        // database.
        ASSERT_NE(msql::lang::RegisterFunctions(db_), nullptr);
    }
    void TearDown() override { sqlite3_close(db_); }

    void Run(const std::string &sql) {
        char *message = nullptr;
        int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        // The message is copied before it is freed, and is null when the statement succeeded.
        std::string text = message ? message : "";
        sqlite3_free(message);
        // A fatal assertion in a helper returns from the helper alone; the test that called it
        // goes on.
        ASSERT_EQ(code, SQLITE_OK) << sql << ": " << text;
    }
    void Run(const std::vector<std::string> &steps) {
        for (const std::string &step : steps) Run(step);
    }
    // The first column of each row of `sql`, NULL as "NULL".
    std::vector<std::string> Column(const std::string &sql) {
        // Stepping ends at whatever is not a row, an error included, so a query that fails while
        // running gives fewer values and no test failure. The sequence test relies on this.
        std::vector<std::string> values;
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char *text = sqlite3_column_text(statement, 0);
            // The text pointer is valid only until the next step, so it is copied here.
            values.emplace_back(text ? reinterpret_cast<const char *>(text) : "NULL");
        }
        sqlite3_finalize(statement);
        return values;
    }

    // Inserts the rows of values `rows` into t (a) as an INSERT does, by
    // `sql`, or by its twin when `twin`.
    void Insert(OneTableCatalog &catalog, std::vector<std::string> rows, bool twin = false) {
        // The table and field names are passed already quoted, and a row is the SQL that goes
        // between its parentheses.
        InsertRows insert{"\"t\"", "\"a\"", std::move(rows)};
        std::string sql, numbered;
        msql::lang::NumberInsert(insert, kTable, "t", catalog, sql, numbered);
        // The twin is the plain INSERT that leaves numbering to SQLite. NumberInsert leaves it
        // empty while no numbers are kept, so `twin` makes sense only after a Delete.
        Run(twin ? numbered : sql);
    }
    void Delete(const std::string &where) {
        // The highest number is noted before the rows go; afterwards it could no longer be read
        // from the table.
        std::vector<std::string> before;
        msql::lang::NoteHighestRowid(kTable, "t", false, before);
        Run(before);
        Run("DELETE FROM t WHERE " + where);
    }

    const TableInfo kTable{"t", {{"a", {INT_TYPE, 4}, false, false}}};
    sqlite3 *db_ = nullptr;
};

TEST(RowidName, TheFirstNameNoFieldTakes) {
    struct Case {
        std::vector<std::string> fields;
        const char *name;
    };
    // Names are compared without regard to case. When fields take all three, the row number cannot
    // be reached and the answer is empty.
    const Case cases[] = {{{"a"}, "rowid"},
                          {{"ROWID"}, "_rowid_"},
                          {{"rowid", "_Rowid_"}, "oid"},
                          {{"oid", "rowid", "_rowid_"}, ""}};
    for (const Case &c : cases) {
        TableInfo table{"t", {}};
        for (const std::string &field : c.fields) table.fields.push_back({field, {INT_TYPE, 4}});
        EXPECT_EQ(msql::lang::RowidName(table), c.name) << c.fields.front();
    }
}

TEST_F(SystemFields, NoRowTakesTheNumberOfOneDeleted) {
    Run("CREATE TABLE t (a INTEGER)");
    OneTableCatalog catalog(db_, kTable);
    Insert(catalog, {"1", "2", "3"});
    // Row 1 is left. SQLite by itself would number the next row 2, one past the highest present;
    // with 3 noted, the next two get 4 and 5.
    Delete("a >= 2");
    Insert(catalog, {"4", "5"});
    EXPECT_EQ(Column("SELECT rowid FROM t ORDER BY rowid"),
              (std::vector<std::string>{"1", "4", "5"}));
    // Once a row is numbered past them, SQLite's own numbers follow on.
    Insert(catalog, {"6"}, true);
    // The twin gave its row SQLite's own number, 5 + 1 = 6. Deleting rows 4 to 6 notes 6, so the
    // next is 7 and not 2.
    Delete("a >= 4");
    Insert(catalog, {"7"});
    EXPECT_EQ(Column("SELECT rowid FROM t ORDER BY rowid"), (std::vector<std::string>{"1", "7"}));
}

TEST_F(SystemFields, AnInsertHasATwinOnlyWhileNumbersAreKeptAndNoTriggerOfItsOwnRuns) {
    Run("CREATE TABLE t (a INTEGER)");
    OneTableCatalog catalog(db_, kTable);
    InsertRows insert{"\"t\"", "\"a\"", {"1"}};
    std::string sql, numbered;
    // Nothing was deleted yet, so the statement is plain and has no twin.
    msql::lang::NumberInsert(insert, kTable, "t", catalog, sql, numbered);
    EXPECT_EQ(sql, "INSERT INTO \"t\" (\"a\") VALUES (1)");
    EXPECT_EQ(numbered, "");
    // The INSERT was never run and no row matches; what counts is that noting the highest number
    // starts the keeping of numbers.
    Delete("a = 1");
    sql.clear();
    msql::lang::NumberInsert(insert, kTable, "t", catalog, sql, numbered);
    EXPECT_NE(sql, numbered);
    EXPECT_EQ(numbered, "INSERT INTO \"t\" (\"a\") VALUES (1)");
    catalog.plainTriggers = true;
    // Still holds the twin of the last call, which would hide whether this one writes any.
    numbered.clear();
    msql::lang::NumberInsert(insert, kTable, "t", catalog, sql, numbered);
    EXPECT_EQ(numbered, "");
}

TEST_F(SystemFields, ATableKeyedOtherwiseKeepsSqlitesNumbers) {
    TableInfo keyed = kTable;
    keyed.keyed = true;
    std::vector<std::string> before;
    // With `keyed` set no steps are added, though the table otherwise has a usable rowid name.
    msql::lang::NoteHighestRowid(keyed, "t", true, before);
    EXPECT_TRUE(before.empty());
    // Its fields take all the names SQLite has for the row number, so there is none left to read
    // it by.
    TableInfo full{"t", {{"rowid", {}}, {"_rowid_", {}}, {"oid", {}}}};
    msql::lang::NoteHighestRowid(full, "t", true, before);
    EXPECT_TRUE(before.empty());
}

TEST_F(SystemFields, TheNumbersOfATableMadeAgainStartAgain) {
    Run("CREATE TABLE t (a INTEGER)");
    OneTableCatalog catalog(db_, kTable);
    std::vector<std::string> steps;
    msql::lang::ForgetRowids(catalog, "t", steps);
    EXPECT_TRUE(steps.empty());  // none kept yet
    Insert(catalog, {"1", "2"});
    // The condition 1 holds for both rows, so the table is emptied with 2 noted as its highest
    // number.
    Delete("1");
    msql::lang::ForgetRowids(catalog, "t", steps);
    // Without these steps the note would outlive the table, and the new one's first row would be
    // numbered 3.
    Run(steps);
    Run("DROP TABLE t");
    Run("CREATE TABLE t (a INTEGER)");
    Insert(catalog, {"1"});
    EXPECT_EQ(Column("SELECT rowid FROM t"), (std::vector<std::string>{"1"}));
}

TEST_F(SystemFields, EachRowKeepsTheTimeItWasLastWritten) {
    Run("CREATE TABLE t (a INTEGER)");
    OneTableCatalog catalog(db_, kTable);
    // Before there is a stamp table the value is a plain NULL, so a query on such a table still
    // runs.
    EXPECT_EQ(msql::lang::TimestampValue(kTable, "t", catalog), "NULL");
    std::vector<std::string> steps;
    msql::lang::AddStamps("t", steps);
    Run(steps);
    Run("INSERT INTO t VALUES (1), (2)");
    // Built after the stamps are added, because TimestampValue asks the catalog whether they
    // exist; the same text is then used for the checks below.
    std::string stamp = "SELECT " + msql::lang::TimestampValue(kTable, "t", catalog) + " FROM t";
    // Within a few seconds of SQLite's clock, which the triggers read.
    std::vector<std::string> stamps = Column(stamp);
    ASSERT_EQ(stamps.size(), 2u);
    for (const std::string &value : stamps) {
        long long now = std::stoll(Column("SELECT strftime('%s', 'now')").front());
        EXPECT_LE(std::llabs(std::stoll(value) - now), 5) << value;
    }
    // Times count whole seconds, so a row rewritten at once could keep an equal time. Setting them
    // to 0 shows which row the update stamps again.
    Run("UPDATE " + msql::lang::StampTable("t") + " SET stamp = 0");
    Run("UPDATE t SET a = 3 WHERE a = 2");
    EXPECT_EQ(Column(stamp + " WHERE a = 1"), (std::vector<std::string>{"0"}));
    EXPECT_NE(Column(stamp + " WHERE a = 3"), (std::vector<std::string>{"0"}));
    Run("DELETE FROM t WHERE a = 1");
    // The delete trigger took the time of the deleted row along and left the other.
    EXPECT_EQ(Column("SELECT count(*) FROM " + msql::lang::StampTable("t")),
              (std::vector<std::string>{"1"}));
    // A table of that name made again after a drop by plain SQL starts
    // with no times left.
    Run("DROP TABLE t");
    Run("CREATE TABLE t (a INTEGER)");
    // Dropping t removes its triggers but not the stamp table, where the row for a = 3 still
    // stands. The steps can be run again because they begin by dropping that table.
    Run(steps);
    EXPECT_EQ(Column("SELECT count(*) FROM " + msql::lang::StampTable("t")),
              (std::vector<std::string>{"0"}));
    Run(msql::lang::ForgetStamps("t"));
    EXPECT_EQ(msql::lang::TimestampValue(kTable, "t", catalog), "NULL");
}

TEST_F(SystemFields, ASequenceGivesItsValuesByItsStep) {
    std::vector<std::string> steps;
    // A step of 5 from 4294967285 reaches 4294967295, the largest unsigned 32-bit number, at the
    // third value; the fourth would be 4294967300.
    msql::lang::AddSequence("t", 5, 4294967285, steps);
    Run(steps);
    // Reading the value also advances the sequence, so the same query gives a new one each time it
    // runs.
    std::string next = "SELECT " + msql::lang::NextSequenceValue("t");
    EXPECT_EQ(Column(next), (std::vector<std::string>{"4294967285"}));
    EXPECT_EQ(Column(next), (std::vector<std::string>{"4294967290"}));
    EXPECT_EQ(Column(next), (std::vector<std::string>{"4294967295"}));
    EXPECT_EQ(Column(next), (std::vector<std::string>{}));  // past mSQL's UINT: fails
    Run(msql::lang::ForgetSequence("t"));
    // The sequence's row is gone, but the table that holds sequences stays.
    EXPECT_EQ(Column("SELECT count(*) FROM _msql_sequence"), (std::vector<std::string>{"0"}));
}

TEST_F(SystemFields, RowNumbersCountFromZero) {
    Run("CREATE TABLE t (a INTEGER)");
    Run("INSERT INTO t VALUES (7), (8)");
    // SQLite numbers these rows 1 and 2; mSQL's numbers are one less.
    EXPECT_EQ(Column("SELECT " + msql::lang::RowNumberValue("t.") + " FROM t"),
              (std::vector<std::string>{"0", "1"}));
}

}  // namespace
