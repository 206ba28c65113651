// sqlite_engine.cpp - opening databases and running statements with SQLite.
//
// Outside a transaction the script opens (BEGIN ... COMMIT), every statement
// runs in SQLite's autocommit mode, so it is committed by the time
// sqlite3_step reports it done; closing the connection rolls back a
// transaction still open. The databases use WAL journaling with
// synchronous=NORMAL: a commit is appended to the -wal file with write()
// before the statement returns, so it survives the death of the process
// (kill -9 included; the kernel still holds the data), and the database stays
// consistent. Only an operating-system crash or power loss may lose the most
// recent commits, never corrupt the file. FULL would add an fsync per
// statement, which mSQL-style one-statement-per-call use cannot afford.
#include "msqlclient/sqlite_engine.h"

#include <sys/stat.h>

#include <climits>
#include <string_view>
#include <utility>

#include "msqlclient/data_dir.h"
#include "msqlclient/sqlite_columns.h"
#include "msqlclient/statement_text.h"

namespace msql {
namespace {

struct Finalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Longest error text handed on from the engine.
constexpr std::size_t kMaxErrorLength = 1000;

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string BusyMessage(std::string_view name) {
    return "Database \"" + std::string(name) + "\" is locked by another process (waited " +
           std::to_string(SqliteEngine::kBusyTimeoutMs / 1000) + " seconds)";
}

// Runs a setting statement; false with the engine's message on failure.
bool Apply(sqlite3 *db, const char *sql, std::string &error) {
    char *message = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return false;
}

// A database is one file of the data directory, and a statement reaches
// nothing else: ATTACH of a file (which opens any file the user can reach,
// and makes one with VACUUM INTO) is refused, so statement text never names
// a path. A temporary database ("", which VACUUM itself attaches, or
// ":memory:") touches no file and stays allowed.
int Authorize(void *, int action, const char *file, const char *, const char *, const char *) {
    if (action != SQLITE_ATTACH) return SQLITE_OK;
    std::string_view name = file ? file : "";
    return (name.empty() || name == ":memory:") ? SQLITE_OK : SQLITE_DENY;
}

// The per-connection settings: bounded waiting on other processes, then the
// journal mode (stored in the file, set again in case a foreign tool
// changed it) and the sync level (per connection).
bool Configure(sqlite3 *db, std::string &error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, SqliteEngine::kBusyTimeoutMs);
    bool configured = Apply(db, "PRAGMA journal_mode=WAL", error) &&
                      Apply(db, "PRAGMA synchronous=NORMAL", error);
    sqlite3_set_authorizer(db, Authorize, nullptr);
    return configured;
}

}  // namespace

std::string SqliteEngine::VersionText() { return std::string("SQLite ") + sqlite3_libversion(); }

bool SqliteEngine::InitializeDatabaseFile(const std::string &path, std::string &error) {
    sqlite3 *raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (code != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return false;
    }
    // Setting WAL on the empty file writes the database header.
    return Configure(db.get(), error);
}

SqliteEngine::SqliteEngine() {
    // To a script this is an mSQL database that needs no server.
    identity_.name = "mSQL";
    identity_.version = VersionText();
    identity_.hostInfo = "Embedded database";
    identity_.transactions = true;
    identity_.placemarkers = true;
}

long long SqliteEngine::FailQuery(std::string message) {
    Fail(std::move(message));
    return -1;
}

long long SqliteEngine::FailFromEngine(int code) {
    // Waiting cannot help a transaction whose snapshot another process has
    // overtaken, so SQLite does not wait.
    if (code == SQLITE_BUSY_SNAPSHOT)
        return FailQuery("Database \"" + name_ +
                         "\" was changed by another process since this transaction read it: "
                         "roll back and begin again");
    if (IsBusy(code)) return FailQuery(BusyMessage(name_));
    const char *message = sqlite3_errmsg(db_.get());
    std::string text = message && *message ? message : sqlite3_errstr(code);
    // The engine quotes offending tokens whole, which for a runaway literal
    // can be megabytes; the start says enough.
    if (text.size() > kMaxErrorLength) {
        text.resize(kMaxErrorLength - 3);
        text += "...";
    }
    // Some failures (a full disk, say) make SQLite roll back the open
    // transaction; the script must know that its earlier statements are gone.
    if (transactionOpen_ && sqlite3_get_autocommit(db_.get()))
        text += " (the open transaction was rolled back)";
    return FailQuery(std::move(text));
}

bool SqliteEngine::SelectDatabase(std::string_view name) {
    db_.reset();
    lock_.Release();
    name_.clear();
    if (auto refused = CheckDatabaseName(name)) {
        error_ = *refused;
        return false;
    }
    std::string directory;
    if (!ResolveDataDirectory(directory, error_)) return false;
    std::string unknown = "Unknown database \"" + std::string(name) + "\"";
    std::string path = DatabaseFile(directory, name);
    struct stat info {};
    auto exists = [&] { return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode); };
    if (!exists()) {
        error_ = unknown;
        return false;
    }
    // Held while the database is open, so msqladmin does not drop it; taken
    // once the file is known to exist, so no name asked for makes a lock file.
    if (!lock_.Take(path, name, false, kBusyTimeoutMs, error_)) return false;
    if (!exists()) {  // dropped meanwhile
        lock_.Release();
        error_ = unknown;
        return false;
    }
    sqlite3 *raw = nullptr;
    // Without SQLITE_OPEN_CREATE: a database is made by msqladmin only.
    int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (code != SQLITE_OK) {
        error_ = (code & 0xff) == SQLITE_CANTOPEN ? unknown
                 : raw                            ? sqlite3_errmsg(raw)
                                                  : sqlite3_errstr(code);
        lock_.Release();
        return false;
    }
    std::string problem;
    if (!Configure(db.get(), problem)) {
        int failure = sqlite3_extended_errcode(db.get());
        error_ = IsBusy(failure) ? BusyMessage(name)
                                 : "Cannot open database \"" + std::string(name) + "\": " + problem;
        lock_.Release();
        return false;
    }
    db_ = std::move(db);
    name_ = name;
    path_ = std::move(path);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

// A database dropped (or dropped and made again) under an open connection
// would take statements into a deleted file: they must fail instead.
bool SqliteEngine::StillTheFileOpened() {
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
        return true;
    return Fail("Database \"" + name_ + "\" was dropped");
}

// Binds each value as text (the column's affinity makes a number of it
// where the column holds numbers). Only `?` placemarkers, as many as there
// are values: a placemarker left unbound would be NULL.
long long SqliteEngine::Bind(sqlite3_stmt *statement, std::span<const BindValue> values) {
    int count = sqlite3_bind_parameter_count(statement);
    if (static_cast<std::size_t>(count) != values.size())
        return FailQuery("Placemarkers in the statement: " + std::to_string(count) +
                         ", values given: " + std::to_string(values.size()));
    for (int i = 1; i <= count; ++i) {
        if (const char *named = sqlite3_bind_parameter_name(statement, i))
            return FailQuery(std::string("Named placemarker ") + named + " cannot be bound: use ?");
        const BindValue &value = values[static_cast<std::size_t>(i - 1)];
        int code = value.isNull ? sqlite3_bind_null(statement, i)
                                : sqlite3_bind_text64(
                                      statement, i, value.text.data() ? value.text.data() : "",
                                      value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (code != SQLITE_OK) return FailFromEngine(code);
    }
    return 0;
}

long long SqliteEngine::Execute(std::string_view query, std::span<const BindValue> values,
                                ResultPtr &result) {
    result.reset();
    if (!db_) return FailQuery("No database selected");
    if (!StillTheFileOpened()) return -1;
    const std::string owned(query);  // the parser wants a terminated text
    const char *start = SkipFiller(owned.c_str());
    if (!*start) return FailQuery("Query is empty");

    sqlite3 *db = db_.get();
    transactionOpen_ = !sqlite3_get_autocommit(db);
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    int code = sqlite3_prepare_v2(db, start, -1, &raw, &tail);
    Statement statement(raw);
    if (code != SQLITE_OK) return FailFromEngine(code);
    if (!statement) return FailQuery("Query is empty");
    // Checked before anything runs, so a refused text has no effect at all.
    if (tail && *SkipFiller(tail)) return FailQuery("Only one statement can be sent in a query");
    if (Bind(statement.get(), values) < 0) return -1;

    long long count = 0;
    if (sqlite3_column_count(statement.get()) > 0) {
        count = StoreRows(statement.get(), result);
        if (count < 0) return -1;
    } else {
        // Counted by total changes: sqlite3_changes keeps the figure of the
        // last INSERT/UPDATE/DELETE across other statements.
        sqlite3_int64 before = sqlite3_total_changes64(db);
        code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE && code != SQLITE_ROW) return FailFromEngine(code);
        if (sqlite3_total_changes64(db) != before) count = sqlite3_changes64(db);
    }
    return count;
}

bool SqliteEngine::EndTransaction(bool commit) {
    if (!db_ || sqlite3_get_autocommit(db_.get())) return true;  // none open
    if (commit && !StillTheFileOpened()) return false;
    transactionOpen_ = true;
    int code = sqlite3_exec(db_.get(), commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    FailFromEngine(code);
    return false;
}

long long SqliteEngine::StoreRows(sqlite3_stmt *statement, ResultPtr &result) {
    ColumnReader columns(db_.get(), statement);
    ResultBuilder builder;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!columns.StoreRow(builder)) return FailQuery("out of memory");
    }
    if (code != SQLITE_DONE) return FailFromEngine(code);
    result.reset(builder.Finish(columns.Fields()));
    if (!result) return FailQuery("out of memory");
    std::size_t rows = result->rowCount;
    return rows > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<long long>(rows);
}

}  // namespace msql
