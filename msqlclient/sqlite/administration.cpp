// administration.cpp - administration through the embedded engine: its
// databases are the files of the data directory (admin.h's functions do the
// work), and an import is one SQLite transaction on the selected database,
// its rows bound to one INSERT of mSQL's language.
#include <string>

#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sql_names.h"
#include "msqlclient/sqlite/sqlite_engine.h"
#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/store.h"

namespace msql {

bool SqliteEngine::CreateDatabase(std::string_view name) {
    std::string error;
    return msql::CreateDatabase(name, error) || Fail(error);
}

bool SqliteEngine::DropDatabase(std::string_view name) {
    std::string error;
    return msql::DropDatabaseNotInUse(name, error) || Fail(error);
}

bool SqliteEngine::ForceDropDatabase(std::string_view name) {
    std::string error;
    return msql::DropDatabase(name, error) || Fail(error);
}

bool SqliteEngine::CopyDatabase(std::string_view from, std::string_view to) {
    std::string error;
    return msql::CopyDatabase(from, to, error) || Fail(error);
}

bool SqliteEngine::MoveDatabase(std::string_view from, std::string_view to) {
    std::string error;
    return msql::MoveDatabase(from, to, error) || Fail(error);
}

namespace {

// The import's transaction: rolled back on every way out (an exception
// from the row source included) but Commit.
class ImportTransaction {
public:
    explicit ImportTransaction(sqlite3 *db) : db_(db) {}
    ~ImportTransaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ImportTransaction(const ImportTransaction &) = delete;
    ImportTransaction &operator=(const ImportTransaction &) = delete;

    // Waits for other writers as a statement does; then no one else writes
    // until the commit.
    int Begin() {
        int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open_ = code == SQLITE_OK;
        return code;
    }
    int Commit() {
        int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) open_ = false;
        return code;
    }

private:
    sqlite3 *db_;
    bool open_ = false;
};

}  // namespace

long long SqliteEngine::ImportRows(std::string_view table, std::span<const std::string> columns,
                                   RowSource &rows, long long &failedRow) {
    failedRow = 0;
    sqlite3 *db = Selected();
    if (!db || !CheckImportNames(table, columns)) return -1;
    numberedAfter_ = 0;
    versionHeld_ = -1;
    ImportTransaction transaction(db);
    if (transaction.Begin() != SQLITE_OK) return FailFromEngine(sqlite3_extended_errcode(db));
    sqlite3_stmt *raw = nullptr;
    // Through the front end, which checks and converts each value as it
    // does a value bound to an INSERT of a script.
    const std::string insert = InsertStatement(table, columns, '"');
    lang::Prepared mine;
    if (std::string refused; !lang::Prepare(db, insert, mine, refused)) {
        Fail(refused);
        return -1;
    }
    const std::string &sql = mine.sql.empty() ? insert : mine.sql;
    int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    // Finalized before the transaction ends, which is declared before it.
    SqliteStatement statement(raw);
    if (code != SQLITE_OK) return FailFromEngine(code);
    long long count = InsertRows(rows, failedRow, [&](std::span<const BindValue> row) {
        if (row.size() != columns.size())
            return Fail("a row has " + std::to_string(row.size()) + " values for " +
                        std::to_string(columns.size()) + " columns");
        if (Bind(raw, row, !mine.sql.empty(), mine.bound) < 0) return false;
        code = sqlite3_step(raw);
        if (code != SQLITE_DONE) return FailWith(sqlite3_extended_errcode(db));
        sqlite3_reset(raw);
        return true;
    });
    if (count < 0) return -1;
    statement.reset();
    if (transaction.Commit() != SQLITE_OK) return FailFromEngine(sqlite3_extended_errcode(db));
    return count;
}

}  // namespace msql
