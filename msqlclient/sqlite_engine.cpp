// sqlite_engine.cpp - opening databases and running statements with SQLite.
//
// Every statement runs in SQLite's autocommit mode, so it is committed by the
// time sqlite3_step reports it done. The databases use WAL journaling with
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
#include "msqlclient/msqlsql/front_end.h"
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
}

long long SqliteEngine::FailQuery(std::string message) {
    Fail(std::move(message));
    return -1;
}

long long SqliteEngine::FailFromEngine(int code) {
    if (IsBusy(code)) return FailQuery(BusyMessage(name_));
    const char *message = sqlite3_errmsg(db_.get());
    std::string text = lang::EngineMessage(message && *message ? message : sqlite3_errstr(code));
    // The engine quotes offending tokens whole, which for a runaway literal
    // can be megabytes; the start says enough.
    if (text.size() > kMaxErrorLength) {
        text.resize(kMaxErrorLength - 3);
        text += "...";
    }
    return FailQuery(std::move(text));
}

bool SqliteEngine::SelectDatabase(std::string_view name) {
    db_.reset();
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
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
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
        return false;
    }
    std::string problem;
    if (!Configure(db.get(), problem)) {
        int failure = sqlite3_extended_errcode(db.get());
        error_ = IsBusy(failure) ? BusyMessage(name)
                                 : "Cannot open database \"" + std::string(name) + "\": " + problem;
        return false;
    }
    db_ = std::move(db);
    name_ = name;
    return true;
}

long long SqliteEngine::Execute(std::string_view query, std::span<const BindValue> values,
                                ResultPtr &result) {
    result.reset();
    if (!db_) return FailQuery("No database selected");
    if (!values.empty()) return FailQuery("This engine cannot bind values to placemarkers");
    const std::string owned(query);  // the parser wants a terminated text
    const char *start = SkipFiller(owned.c_str());
    if (!*start) return FailQuery("Query is empty");

    sqlite3 *db = db_.get();
    // mSQL's language, made ready for SQLite (a definition is made by then).
    lang::Prepared mine;
    if (std::string refused; !lang::Prepare(db, start, mine, refused))
        return FailQuery(std::move(refused));
    if (mine.done) return 1;
    if (!mine.sql.empty()) start = mine.sql.c_str();

    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    int code = sqlite3_prepare_v2(db, start, -1, &raw, &tail);
    Statement statement(raw);
    if (code != SQLITE_OK) return FailFromEngine(code);
    if (!statement) return FailQuery("Query is empty");
    // Checked before anything runs, so a refused text has no effect at all.
    if (tail && *SkipFiller(tail)) return FailQuery("Only one statement can be sent in a query");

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
    statement.reset();

    // Each statement must be committed when it returns, so none may leave a
    // transaction open (BEGIN, SAVEPOINT).
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        result.reset();
        return FailQuery("Transactions are not supported: every statement is committed by itself");
    }
    return count;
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

bool SqliteEngine::SequenceInfo(std::string_view table, int &step, int &value) {
    step = value = 0;
    if (!db_) return Fail("No Database Selected");
    std::string refused;
    if (!lang::ReadSequence(db_.get(), table, step, value, refused)) return Fail(refused);
    return true;
}

}  // namespace msql
