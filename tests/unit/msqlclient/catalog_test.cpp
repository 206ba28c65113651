// catalog_test.cpp - the embedded engine's catalogue in mSQL's shapes
// (msqlListDBs, msqlListTables, msqlListFields, msqlListIndex) and the
// administration calls of admin.h on a connection.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/sqlite/data_dir.h"
#include "test_support.h"

namespace msqltest {
namespace {

using CatalogTest = ClientTest;

// The strings are copies, so a list of these stays valid after its result is freed. The member
// order is the order of the brace lists in the tests, and the defaulted equality compares all five
// members, so one EXPECT_EQ checks a whole field list.
struct FieldInfo {
    std::string name, table;
    int type, length, flags;
    bool operator==(const FieldInfo &) const = default;
};

// GoogleTest finds this through the namespace of FieldInfo and uses it to print lists that differ;
// elsewhere it would fall back to dumping bytes.
std::ostream &operator<<(std::ostream &out, const FieldInfo &f) {
    return out << f.table << '.' << f.name << ' ' << f.type << '/' << f.length << '/' << f.flags;
}

// Reads from the field cursor to the end and leaves it there, so a second pass over the same
// result needs msqlFieldSeek(result, 0) first. The result remains the caller's to free.
std::vector<FieldInfo> FieldsOf(m_result *result) {
    std::vector<FieldInfo> fields;
    while (m_field *field = msqlFetchField(result))
        fields.push_back({field->name, field->table, field->type, field->length, field->flags});
    return fields;
}

// The values of a one-field result, row by row; the result is freed.
std::vector<std::string> Column(m_result *result) {
    std::vector<std::string> values;
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the null result is turned away by hand.
    EXPECT_NE(result, nullptr) << ErrorText();
    if (!result) return values;
    // This counts from the field cursor: a result whose fields were already read and not rewound
    // would give 0 here.
    EXPECT_EQ(FieldsOf(result).size(), 1u);
    while (m_row row = msqlFetchRow(result)) values.push_back(row[0] ? row[0] : "(null)");
    msqlFreeResult(result);
    return values;
}

TEST_F(CatalogTest, ListsDatabasesAndTablesInOneCatalogField) {
    // beta is made before alpha, and zebra before apple, so lists in order of creation would fail
    // the comparisons below.
    Create("beta");
    int sock = Open("alpha");
    Exec(sock, "CREATE TABLE zebra (a INT)");
    Exec(sock, "CREATE TABLE apple (a INT)");
    m_result *databases = msqlListDBs(sock);
    ASSERT_NE(databases, nullptr);
    EXPECT_EQ(FieldsOf(databases),
              (std::vector<FieldInfo>{{"Database", "mSQL Catalog", CHAR_TYPE, 35, 0}}));
    // FieldsOf left the cursor behind the last field, and Column counts the fields again.
    msqlFieldSeek(databases, 0);
    EXPECT_EQ(Column(databases), (std::vector<std::string>{"alpha", "beta"}));
    m_result *tables = msqlListTables(sock);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(FieldsOf(tables),
              (std::vector<FieldInfo>{{"Table", "mSQL Catalog", CHAR_TYPE, 35, 0}}));
    msqlFieldSeek(tables, 0);
    EXPECT_EQ(Column(tables), (std::vector<std::string>{"apple", "zebra"}));

    // Connecting alone selects no database, so the call must fail with a null result instead of
    // giving an empty list.
    int bare = msqlConnect(nullptr);
    connections_.push_back(bare);
    EXPECT_EQ(msqlListTables(bare), nullptr);
    EXPECT_EQ(ErrorText(), "No database selected");
}

TEST_F(CatalogTest, FieldsAreColumnsThenIndexes) {
    int sock = Open();
    Exec(sock, "CREATE TABLE items (id INT NOT NULL, name CHAR(20), note TEXT, price MONEY, odd)");
    Exec(sock, "CREATE UNIQUE INDEX items_id ON items (id)");
    Exec(sock, "CREATE INDEX items_name ON items (name, id)");
    // The row supplies the lengths that the declarations lack: 12 for the TEXT value and 3 for the
    // untyped field. The one-character name must not change its declared 20.
    Exec(sock, "INSERT INTO items VALUES (1, 'a', 'twelve chars', 1.5, 'xyz')");
    m_result *result = msqlListFields(sock, "items");
    ASSERT_NE(result, nullptr) << ErrorText();
    // The description is all in the fields; the row just inserted must not show up.
    EXPECT_EQ(msqlNumRows(result), 0);
    EXPECT_EQ(FieldsOf(result), (std::vector<FieldInfo>{
                                    {"id", "items", INT_TYPE, 4, NOT_NULL_FLAG},
                                    {"name", "items", CHAR_TYPE, 20, 0},
                                    {"note", "items", TEXT_TYPE, 12, 0},  // the longest value
                                    {"price", "items", MONEY_TYPE, 4, 0},
                                    {"odd", "items", CHAR_TYPE, 3, 0},  // type from the values
                                    {"items_id", "items", IDX_TYPE, 0, UNIQUE_FLAG},
                                    {"items_name", "items", IDX_TYPE, 0, 0},
                                }));
    msqlFreeResult(result);

    // The third value is the number of indexed fields, and their names follow in index order: 2,
    // then name and id. The index on the other table below has 1, then id.
    EXPECT_EQ(Column(msqlListIndex(sock, "items", "items_name")),
              (std::vector<std::string>{"btree", "1", "2", "name", "id"}));
    // An unknown index gives a result without rows, not a null one, which Column would report as a
    // failure. An unknown table, further down, does give null.
    EXPECT_EQ(Column(msqlListIndex(sock, "items", "nosuch")), std::vector<std::string>{});
    // Index names are per table: another table has its own items_name.
    Exec(sock, "CREATE TABLE other (id INT)");
    Exec(sock, "CREATE INDEX items_name ON other (id)");
    EXPECT_EQ(Column(msqlListIndex(sock, "other", "items_name")),
              (std::vector<std::string>{"btree", "0", "1", "id"}));
    // Asked again now that the name exists twice, to show that the newer index has not taken the
    // place of the first.
    EXPECT_EQ(Column(msqlListIndex(sock, "items", "items_name")),
              (std::vector<std::string>{"btree", "1", "2", "name", "id"}));

    EXPECT_EQ(msqlListFields(sock, "nosuch"), nullptr);
    EXPECT_EQ(ErrorText(), "Unknown table \"nosuch\"");

    // What is kept beside a REAL field is not one of the fields.
    Exec(sock, "create table reals (v real, w real not null)");
    result = msqlListFields(sock, "reals");
    ASSERT_NE(result, nullptr) << ErrorText();
    EXPECT_EQ(FieldsOf(result), (std::vector<FieldInfo>{
                                    {"v", "reals", REAL_TYPE, 8, 0},
                                    {"w", "reals", REAL_TYPE, 8, NOT_NULL_FLAG},
                                }));
    msqlFreeResult(result);
}

TEST_F(CatalogTest, AdministrationOnAConnection) {
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    EXPECT_EQ(msqlCreateDB(sock, "one"), 0) << ErrorText();
    EXPECT_EQ(msqlCreateDB(sock, "one"), -1);
    EXPECT_EQ(ErrorText(), "Database \"one\" already exists");
    // The steps build on each other: one is copied to two and two is renamed to three, so the list
    // below must hold one and three but no longer two.
    EXPECT_EQ(msqlCopyDB(sock, "one", "two"), 0) << ErrorText();
    EXPECT_EQ(msqlMoveDB(sock, "two", "three"), 0) << ErrorText();
    EXPECT_EQ(Column(msqlListDBs(sock)), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(msqlDropDB(sock, "three"), 0) << ErrorText();
    // A null name is refused with the text for an empty one.
    EXPECT_EQ(msqlDropDB(sock, nullptr), -1);
    EXPECT_EQ(ErrorText(), "Database name is empty");
    EXPECT_EQ(msqlCreateDB(sock + 100, "x"), -1);
    EXPECT_EQ(ErrorText(), "Bad connection handle " + std::to_string(sock + 100));
}

// A copy holds all the source's commits, also those a killed process left
// in its -wal only; the source stays as it was.
TEST_F(CatalogTest, CopyAndMoveKeepEveryCommit) {
    Create("source");
    // The child opens its own connection after the fork, because an SQLite connection must not be
    // carried into a child process.
    pid_t writer = fork();
    if (writer == 0) {
        int sock = msqlConnect(nullptr);
        // A failed expectation in the child would be lost to the parent, so success travels back
        // as the exit status. The chain stops at the first call that fails.
        bool done = msqlSelectDB(sock, "source") == 0 &&
                    msqlQuery(sock, "CREATE TABLE t (a INT)") >= 0 &&
                    msqlQuery(sock, "INSERT INTO t VALUES (1), (2), (3)") >= 0;
        _exit(done ? 0 : 1);  // gone without closing: the commits are in the -wal
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_EQ(status, 0);
    // Without a -wal here the copy would prove nothing about commits that have not reached the
    // main file.
    ASSERT_TRUE(std::filesystem::exists(DataDir() + "/source.db-wal"));
    std::string error;
    ASSERT_TRUE(msql::CopyDatabase("source", "copied", error)) << error;
    EXPECT_EQ(Scalar(Open("copied"), "SELECT count(*) FROM t"), "3");
    EXPECT_EQ(Scalar(Open("source"), "SELECT count(*) FROM t"), "3");
    // A move is refused while the database is open, so the handles opened for the counts must go
    // first. The list is emptied because closed handles are given out again, and the next Open may
    // get one of them.
    for (int open : connections_) msqlClose(open);
    connections_.clear();
    ASSERT_TRUE(msql::MoveDatabase("source", "moved", error)) << error;
    // 1 + 2 + 3: all rows came along, not just the table.
    EXPECT_EQ(Scalar(Open("moved"), "SELECT sum(a) FROM t"), "6");
    for (const char *suffix : {".db", ".db-wal", ".db-shm"})
        EXPECT_FALSE(std::filesystem::exists(DataDir() + "/source" + suffix)) << suffix;
    // No temporary file of the copy is left behind.
    for (const auto &entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(CatalogTest, CopyAndMoveRefuse) {
    Create("taken");
    // This connection stays open through all the cases, which is what makes busy refuse to be
    // copied or moved.
    int busy = Open("busy");
    std::string error;
    // Valid, but NAME.db-journal would not fit a file name.
    const std::string tooLong(msql::kMaxStoredNameLength + 1, 'x');
    struct Case {
        bool move;
        const char *from, *to, *error;
    };
    // Later rows use taken as their source again, so they also depend on the earlier refusals
    // leaving it in place. tooLong has 245 characters, and the 11 of .db-journal make 256, one
    // more than a file name may have. The rows keep bare pointers, so tooLong must outlive them.
    const Case cases[] = {
        {false, "busy", "fresh", "Database \"busy\" is open in another process: not copied"},
        {true, "busy", "fresh", "Database \"busy\" is open in another process: not moved"},
        {false, "taken", "busy", "Database \"busy\" already exists"},
        {true, "taken", "busy", "Database \"busy\" already exists"},
        {false, "nosuch", "fresh", "Unknown database \"nosuch\""},
        {true, "taken", "taken", "Cannot move database \"taken\" onto itself"},
        {false, "taken", "bad/name", "Invalid database name \"bad/name\""},
        {true, "taken", tooLong.c_str(), "Database name is too long to be stored"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        bool done = c.move ? msql::MoveDatabase(c.from, c.to, error)
                           : msql::CopyDatabase(c.from, c.to, error);
        EXPECT_FALSE(done);
        // Just the beginning is compared, since some messages go on with details, such as the
        // permitted length.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
    // Refused calls must not leave a half-made target behind.
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/fresh.db"));
    // The open connection must still be able to write after the refused copy and move.
    EXPECT_EQ(Exec(busy, "CREATE TABLE still (a INT)"), 1);
}

}  // namespace
}  // namespace msqltest
