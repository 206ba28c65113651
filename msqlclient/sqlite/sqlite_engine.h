// sqlite_engine.h - the embedded engine: each database is one SQLite file in
// the data directory, opened by the client process itself.
#ifndef MSQLCLIENT_SQLITE_SQLITE_ENGINE_H
#define MSQLCLIENT_SQLITE_SQLITE_ENGINE_H

#include <sqlite3.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/engine.h"
#include "msqlclient/sqlite/columns.h"
#include "msqlclient/sqlite/connection_setup.h"
#include "msqlclient/sqlite/data_dir.h"
#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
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
    long long Execute(std::string_view text, std::span<const BindValue> values,
                      ResultPtr &result) override;
    // Other statements run beside a streamed query (SQLite keeps each
    // statement's place of its own).
    long long Stream(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                     std::unique_ptr<RowFeed> &rows) override;
    // A deferred BEGIN: SQLite's read transaction takes its snapshot at its
    // first read (lock_waits.cpp).
    int BeginSnapshot() override;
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
    // sqlite3_interrupt: the running statement stops at its next step.
    void StopRunning() override;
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
    // The rows of the query `statement` into `result`, the schema at
    // `schemaVersion` (-1 when unknown): the row count, or -1 having failed.
    // `kept`: the reader of a statement kept, made by its first run when it
    // may serve the next ones (ColumnReader::Reusable).
    long long StoreRows(sqlite3_stmt *statement, const std::vector<lang::ResultColumn> &reported,
                        long long schemaVersion, ResultPtr &result,
                        std::unique_ptr<ColumnReader> *kept = nullptr);
    // Binds the values (as RunChanges does) and stores the rows of a query
    // (as StoreRows does, `reported` its translation's columns), leaving it
    // reset: the row count, or -1 having failed.
    long long RunQuery(sqlite3_stmt *statement, std::span<const BindValue> values, bool translated,
                       std::span<const lang::BoundField> bound,
                       const std::vector<lang::ResultColumn> &reported, long long schemaVersion,
                       ResultPtr &result, bool namesChecked = false,
                       std::span<const lang::Stored> lifted = {},
                       std::unique_ptr<ColumnReader> *reader = nullptr);
    // The selected database, or null having failed with "No database selected".
    sqlite3 *Selected();
    // Fails with the engine's message for `code`; false.
    bool FailWith(int code);
    // `namesChecked`: the statement's placemarkers passed the check of their
    // names before.
    // `lifted`: the values of the literals the translation lifted, bound to
    // the placemarkers after those written (lang::LiftedLiteral).
    long long Bind(sqlite3_stmt *statement, std::span<const BindValue> values, bool numbered,
                   std::span<const lang::BoundField> bound = {}, bool namesChecked = false,
                   std::span<const lang::Stored> lifted = {});
    // False, having failed, once the database's file was found dropped (or
    // dropped and made again) since it was opened; from then on every
    // statement fails so, and a transaction open is rolled back.
    bool StillTheFileOpened();
    void RollBackOpen();
    // The commit hook: a transaction that would commit into a file dropped
    // since it was opened is rolled back instead.
    static int OnCommit(void *engine);
    // Binds the values (`translated` and `bound` as Bind's `numbered` and
    // `bound`) and runs a statement without result columns, leaving it
    // reset: the rows it changed, or -1 having failed.
    long long RunChanges(sqlite3_stmt *statement, std::span<const BindValue> values,
                         bool translated, std::span<const lang::BoundField> bound,
                         bool namesChecked = false, std::span<const lang::Stored> lifted = {});
    // Runs a statement kept, as RunChanges or RunQuery does, or its twin
    // (RunKept), the schema at `schemaVersion`.
    long long RunKept(SqliteStatementCache::Kept &kept, std::span<const BindValue> values,
                      long long schemaVersion, ResultPtr &result);
    // The schema's version now, or -1 when it cannot be read.
    long long SchemaVersion();
    // Longer texts are compiled afresh each time: a long text is rarely run twice.
    static constexpr std::size_t kLongestKeptText = 8192;
    // How many of SQLite's virtual machine steps pass between two looks of
    // the progress handler: a small fraction of a millisecond.
    static constexpr int kProgressSteps = 1000;

    // Closes the database, if one is open, once no interrupt can reach it.
    void CloseDatabase();

    // Waiting for other processes' locks (sqlite_waits.cpp). Every wait of
    // one call shares one deadline, kBusyTimeoutMs after the call's first
    // wait, and ends at once when the call is interrupted.
    static int OnBusy(void *engine, int attempt);
    // SQLite's progress handler: stops the statement once the call is
    // interrupted. sqlite3_interrupt alone forgets an interrupt that comes
    // while no statement of the connection is stepping (before the first).
    static int OnProgress(void *engine);
    // Waits a little before the next attempt: false when the deadline has
    // passed or the call was interrupted.
    bool WaitForLock(int attempt);
    // Starts a call's waiting afresh.
    void StartWaits();
    // "Database "name" is locked by another process", saying how long the
    // call waited when it did.
    std::string BusyMessage(std::string_view name) const;
    // Runs `statement` (bound), trying again within the call's deadline while
    // the write lock a transaction must take is held by another process.
    int StepWaiting(sqlite3_stmt *statement);
    // The script's own BEGIN (DEFERRED) is not run at once but before the
    // transaction's first statement, as BEGIN IMMEDIATE when that statement
    // may write: the write lock is then waited for as a single statement
    // waits, where upgrading a read transaction would fail at once. True
    // when `text` (past its filler) was such a statement and was dealt
    // with, or the pending transaction could not be opened; `count` then is
    // the outcome.
    bool TransactionControl(std::string_view text, long long &count);
    // Opens the transaction a script's BEGIN left pending, for a statement
    // that may write or only reads; false, having failed, when it cannot.
    bool OpenPendingTransaction(bool mayWrite);

    // Declared before db_, so the database is closed before its lock goes.
    DatabaseLock lock_;
    SqliteDatabase db_;
    std::atomic<sqlite3 *> open_{nullptr};  // db_, for Interrupt
    std::string name_;                      // the selected database
    std::string path_;                      // its file, and which file that was when it was opened
    std::string dropped_;  // the failure of every statement once the file was dropped
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool transactionOpen_ = false;  // when the statement now running began
    bool beginPending_ = false;     // the script's BEGIN, not run yet
    // When the call now running first waited for a lock; the epoch when not.
    std::chrono::steady_clock::time_point waitStart_{};
    std::chrono::steady_clock::duration waited_{};
    EngineIdentity identity_;
    SqliteStatementCache statements_;  // closed before db_, by CloseDatabase
    SqliteStatement schemaVersion_;
    ColumnFacts columnFacts_;
    // The kept statement that last numbered a row past its table's highest
    // in the open write transaction (its serial, see RunKept); 0 for none.
    unsigned long long numberedAfter_ = 0;
    // The schema version the open transaction last read, while the schema
    // stays as it was; -1 when unknown.
    long long versionHeld_ = -1;
    AuthorizerState authorizer_;
    std::vector<SqliteRows *> feeds_;
    // The last text split into its literals (lang::SplitLiterals), which
    // they point into, whether it split, and the values of those lifted,
    // kept from call to call.
    std::string splitText_;
    bool splitRead_ = false;
    bool split_ = false;
    lang::TextLiterals literals_;
    std::vector<lang::Stored> liftedValues_;
};

}  // namespace msql

#endif
