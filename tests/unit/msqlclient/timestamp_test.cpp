// timestamp_test.cpp - mSQL's _timestamp, the Unix time a row was last
// written, kept beside a table made by CREATE TABLE in a table of its own
// filled by triggers: read per row, renewed by every UPDATE, gone with its
// row and its table, kept by copies and moves, and shown by none of the
// ways a table's fields are read.
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/engine.h"
#include "test_support.h"

namespace msqltest {
namespace {

using StampTest = ClientTest;

// What CREATE TABLE made for `t (id int, v real)`, as SQLite SQL, before its
// stamps were written by an upsert: a database made then keeps working.
constexpr const char *kCompanionForm =
    "CREATE TABLE \"t\" (\"id\" INT, \"v\" REAL, \"v:decimals\" MSQL_DECIMALS);"
    "CREATE TABLE \"_msql_stamps_t\" (row INTEGER PRIMARY KEY, stamp INTEGER NOT NULL);"
    "CREATE TRIGGER \"_msql_stamp_insert_t\" AFTER INSERT ON \"t\" BEGIN INSERT OR REPLACE INTO"
    " \"_msql_stamps_t\" VALUES (new.rowid, CAST(strftime('%s', 'now') AS INTEGER)); END;"
    "CREATE TRIGGER \"_msql_stamp_update_t\" AFTER UPDATE ON \"t\" BEGIN INSERT OR REPLACE INTO"
    " \"_msql_stamps_t\" VALUES (new.rowid, CAST(strftime('%s', 'now') AS INTEGER)); END;"
    "CREATE TRIGGER \"_msql_stamp_delete_t\" AFTER DELETE ON \"t\" BEGIN DELETE FROM"
    " \"_msql_stamps_t\" WHERE row = old.rowid; END";

// Runs plain SQLite SQL on the database file, beside the connections open.
void Raw(const std::string &path, const std::string &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "") << "\n"
        << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// The names of `fields` of a result's columns, or of msqlListFields' list.
std::vector<std::string> FieldNames(m_result *result) {
    std::vector<std::string> names;
    if (!result) return names;
    while (m_field *field = msqlFetchField(result))
        if (field->type != IDX_TYPE) names.emplace_back(field->name);
    msqlFreeResult(result);
    return names;
}

std::vector<std::string> SelectedNames(int sock, const char *query) {
    if (msqlQuery(sock, query) < 0) return {"failed: " + ErrorText()};
    return FieldNames(msqlStoreResult());
}

// The Unix time from the clock SQLite's 'now' reads. time() may read a
// coarser clock that is still in the second before a stamp just written.
long long UnixNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Whether each row's _timestamp (by id) is `old` or was written now.
std::string Stamps(int sock, long long since, long long old) {
    std::string seen;
    for (const Row &row : Rows(sock, "select id, _timestamp from t order by id")) {
        long long stamp = row[1] ? std::stoll(*row[1]) : -1;
        long long now = UnixNow();
        seen += *row[0] + (stamp == old ? "=old "
                           : stamp >= since && stamp <= now
                               ? "=now "
                               : std::string("=").append(std::to_string(stamp)).append(" "));
    }
    return seen;
}

// Gives every row of `t` the time 1000.
constexpr const char *kBackdate = "UPDATE \"_msql_stamps_t\" SET stamp = 1000";

int BoundInsert(int sock, const char *id, const char *v) {
    const char *values[] = {id, v};
    const std::size_t lengths[] = {std::strlen(id), std::strlen(v)};
    const char query[] = "insert into t values (?, ?)";
    return msqlQueryParams(sock, query, sizeof query - 1, 2, values, lengths);
}

// A table made by mSQL's CREATE TABLE, and one made directly of the SQL
// an earlier CREATE TABLE wrote: written, renewed by mSQL's UPDATE and by plain SQL's, backdated
// by plain SQL, and never shown.
TEST_F(StampTest, ReadAndRenewedPerRow) {
    struct Form {
        const char *name;
        const char *made;  // plain SQLite SQL, or null: mSQL's CREATE TABLE
    };
    const Form forms[] = {{"made by create table", nullptr}, {"made of its SQL", kCompanionForm}};
    const std::string file = DataDir() + "/test.db";
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        int sock = Open();
        if (form.made)
            Raw(file, form.made);
        else
            Exec(sock, "create table t (id int, v real)");
        long long since = UnixNow();
        Exec(sock, "insert into t values (1, 1.50), (2, 2.5)");
        EXPECT_EQ(BoundInsert(sock, "3", "3.25"), 1) << ErrorText();
        EXPECT_EQ(Stamps(sock, since, 1000), "1=now 2=now 3=now ");
        Raw(file, kBackdate);
        EXPECT_EQ(Stamps(sock, since, 1000), "1=old 2=old 3=old ");
        // mSQL's UPDATE, then one of plain SQL, each renew their rows only.
        Exec(sock, "update t set v = 9.50 where id = 1");
        Exec(sock, "UPDATE t SET v = v WHERE id IN (SELECT 2)");
        EXPECT_EQ(Stamps(sock, since, 1000), "1=now 2=now 3=old ");
        EXPECT_EQ(Rows(sock, "select id from t where _timestamp < 2000"), std::vector<Row>{{"3"}});
        EXPECT_EQ(Rows(sock, "select a.id from t a, t b where a._timestamp < 2000 and a.id = b.id"),
                  std::vector<Row>{{"3"}});
        EXPECT_EQ(Rows(sock, "select v from t order by _timestamp, id"),
                  (std::vector<Row>{{"3.25"}, {"9.50"}, {"2.5"}}));

        // Only the fields, however they are read.
        const std::vector<std::string> fields{"id", "v"};
        EXPECT_EQ(SelectedNames(sock, "select * from t"), fields);
        EXPECT_EQ(SelectedNames(sock, "select t.* from t"), fields);
        EXPECT_EQ(SelectedNames(sock, "SELECT * FROM t WHERE id IN (SELECT 1)"), fields);
        EXPECT_EQ(FieldNames(msqlListFields(sock, "t")), fields);
        EXPECT_EQ(Rows(sock, "SELECT * FROM t WHERE id IN (SELECT 3)"),
                  (std::vector<Row>{{"3", "3.25"}}));

        // A row deleted takes its time along; a table dropped, all of them.
        Exec(sock, "delete from t where id = 3");
        EXPECT_EQ(Stamps(sock, since, 1000), "1=now 2=now ");
        EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM _msql_stamps_t"), "2");
        Exec(sock, "drop table t");
        EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM sqlite_schema WHERE name LIKE '%stamp%'"),
                  "0");
        msqlClose(sock);
        connections_.clear();
    }
}

// Imported rows are written now; a copied or moved database keeps the
// times its rows had.
TEST_F(StampTest, ImportCopyAndMove) {
    int sock = Open("source");
    Exec(sock, "create table t (id int, v real)");
    long long since = UnixNow();
    long long failedRow = -1;
    std::vector<std::vector<msql::BindValue>> rows{{{"1", false}, {"1.5", false}},
                                                   {{"2", false}, {"", true}}};
    std::size_t next = 0;
    struct Source final : msql::RowSource {
        std::vector<std::vector<msql::BindValue>> &rows;
        std::size_t &next;
        Source(std::vector<std::vector<msql::BindValue>> &r, std::size_t &n) : rows(r), next(n) {}
        Status Next(std::span<const msql::BindValue> &row) override {
            if (next == rows.size()) return kEnd;
            row = rows[next++];
            return kRow;
        }
    } source(rows, next);
    EXPECT_EQ(msql::ImportRows(sock, "t", std::vector<std::string>{"id", "v"}, source, failedRow),
              2)
        << ErrorText();
    EXPECT_EQ(Stamps(sock, since, 1000), "1=now 2=now ");
    Exec(sock, "insert into t values (3, 3.0)");
    Raw(DataDir() + "/source.db", std::string(kBackdate) + " WHERE row = 3");
    msqlClose(sock);
    connections_.clear();

    std::string error;
    ASSERT_TRUE(msql::CopyDatabase("source", "copied", error)) << error;
    ASSERT_TRUE(msql::MoveDatabase("source", "moved", error)) << error;
    for (const char *database : {"copied", "moved"}) {
        SCOPED_TRACE(database);
        int opened = Open(database);
        EXPECT_EQ(Stamps(opened, since, 1000), "1=now 2=now 3=old ");
        EXPECT_EQ(SelectedNames(opened, "select * from t"), (std::vector<std::string>{"id", "v"}));
    }
}

}  // namespace
}  // namespace msqltest
