// sqlite_engine.h - the embedded engine: each database is one SQLite file in
// the data directory, opened by the client process itself.
#ifndef MSQLCLIENT_SQLITE_SQLITE_ENGINE_H
#define MSQLCLIENT_SQLITE_SQLITE_ENGINE_H

#include <sqlite3.h>
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/data_dir.h"
#include "msqlclient/engine.h"
#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/statement_cache.h"

namespace msql {

class SqliteRows;

class SqliteEngine final : public Engine {
public:
    SqliteEngine();
    ~SqliteEngine() override;

    const EngineIdentity &Identity() const override { return identity_; }
    bool SequenceInfo(std::string_view table, int &step, int &value) override;
    bool SelectDatabase(std::string_view name) override;
    void Interrupt() override;
    long long Execute(std::string_view text, std::span<const BindValue> values,
                      ResultPtr &result) override;
    // Other statements run beside a streamed query (SQLite keeps each
    // statement's place of its own).
    long long Stream(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                     std::unique_ptr<RowFeed> &rows) override;
    bool EndTransaction(bool commit) override;

    // The catalogue (listings.cpp).
    bool ListDatabases(ResultPtr &result) override;
    bool ListTables(ResultPtr &result) override;
    bool ListFields(std::string_view table, ResultPtr &result) override;
    bool ListIndex(std::string_view table, std::string_view index, ResultPtr &result) override;

    // Administration of the data directory and imports (administration.cpp).
    bool CreateDatabase(std::string_view name) override;
    bool DropDatabase(std::string_view name) override;
    bool ForceDropDatabase(std::string_view name) override;
    bool CopyDatabase(std::string_view from, std::string_view to) override;
    bool MoveDatabase(std::string_view from, std::string_view to) override;
    long long ImportRows(std::string_view table, std::span<const std::string> columns,
                         RowSource &rows, long long &failedRow) override;

private:
    friend class SqliteRows;
    // Execute, or with `rows` Stream.
    long long Run(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                  std::unique_ptr<RowFeed> *rows);
    // The feeds of queries still being read, ended before the database closes.
    void Follow(SqliteRows *rows) { feeds_.push_back(rows); }
    void Unfollow(SqliteRows *rows);
    long long FailQuery(std::string message);
    long long FailFromEngine(int code);
    static std::string EngineText(std::string message);
    // The selected database, or null having failed with "No database selected".
    sqlite3 *Selected();
    // Fails with the engine's message for `code`; false.
    bool FailWith(int code);
    // `namesChecked`: the statement's placemarkers passed the check of their
    // names before.
    long long Bind(sqlite3_stmt *statement, std::span<const BindValue> values, bool numbered,
                   std::span<const lang::BoundField> bound = {}, bool namesChecked = false);
    bool StillTheFileOpened();
    // The commit hook: a transaction that would commit into a file dropped
    // since it was opened is rolled back instead.
    static int OnCommit(void *engine);
    // Binds the values (`translated` and `bound` as Bind's `numbered` and
    // `bound`) and runs a statement without result columns, leaving it
    // reset: the rows it changed, or -1 having failed.
    long long RunChanges(sqlite3_stmt *statement, std::span<const BindValue> values,
                         bool translated, std::span<const lang::BoundField> bound,
                         bool namesChecked = false);
    // Runs a statement kept, as RunChanges does, or its twin (RunKept).
    long long RunKept(SqliteStatementCache::Kept &kept, std::span<const BindValue> values);
    // The schema's version now, or -1 when it cannot be read.
    long long SchemaVersion();
    // Longer texts are compiled afresh each time: a long text is rarely run twice.
    static constexpr std::size_t kLongestKeptText = 8192;

    // Closes the database, if one is open, once no interrupt can reach it.
    void CloseDatabase();

    // Declared before db_, so the database is closed before its lock goes.
    DatabaseLock lock_;
    SqliteDatabase db_;
    std::atomic<sqlite3 *> open_{nullptr};  // db_, for Interrupt
    std::string name_;                      // the selected database
    std::string path_;                      // its file, and which file that was when it was opened
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool transactionOpen_ = false;  // when the statement now running began
    EngineIdentity identity_;
    SqliteStatementCache statements_;  // closed before db_, by CloseDatabase
    SqliteStatement schemaVersion_;
    // The kept statement that last numbered a row past its table's highest
    // in the open write transaction (its serial, see RunKept); 0 for none.
    unsigned long long numberedAfter_ = 0;
    // The schema version the open transaction last read, while the schema
    // stays as it was; -1 when unknown.
    long long versionHeld_ = -1;
    std::string refusal_;  // why the authorizer refused the statement being prepared
    std::vector<SqliteRows *> feeds_;
};

}  // namespace msql

#endif
