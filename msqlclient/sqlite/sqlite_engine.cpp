// sqlite_engine.cpp - opening databases and running statements with SQLite.
//
// Outside a transaction the script opens (BEGIN ... COMMIT) a statement is
// committed when sqlite3_step reports it done; closing the connection rolls
// back a transaction still open. A commit survives the end of the process,
// not always an operating-system crash (connection_setup.h: WAL with
// synchronous=NORMAL, no fsync per statement).
#include "msqlclient/sqlite/sqlite_engine.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "msqlclient/sqlite/data_dir.h"
#include "msqlclient/datatypes.h"
#include "msqlclient/interrupt.h"
#include "msqlclient/sqlite/msqlsql/bound_values.h"
#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sqlite/columns.h"
#include "msqlclient/sqlite/connection_setup.h"
#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/stepped_rows.h"
#include "msqlclient/sql_filler.h"
#include "support/ascii.h"

namespace msql {
namespace {

// Longest error text handed on from the engine.
constexpr std::size_t kMaxErrorLength = 1000;

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// "Cannot open database "name": reason".
std::string CannotOpen(std::string_view name, std::string_view reason) {
    return "Cannot open database \"" + std::string(name) + "\": " + std::string(reason);
}

// Whether the literals `lifted` from the text split as `literals` give the
// values the translation bound, as every later text of its key must.
bool LiftedAlike(const std::vector<lang::LiftedLiteral> &lifted, const lang::TextLiterals &literals,
                 std::span<const lang::Stored> bound) {
    std::vector<lang::Stored> values;
    if (!lang::LiftedValues(lifted, literals, values) || values.size() != bound.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].kind != bound[i].kind ||
            (values[i].kind == lang::Stored::Integer ? values[i].integer != bound[i].integer
                                                     : values[i].text != bound[i].text))
            return false;
    return true;
}

}  // namespace

SqliteEngine::SqliteEngine() {
    // To a script this is an mSQL database that needs no server.
    identity_.name = "mSQL";
    identity_.version = SqliteVersion();
    identity_.hostInfo = "Embedded database";
    identity_.transactions = true;
    identity_.placemarkers = true;
    identity_.forcedDrop = true;
    // Every type its CREATE TABLE makes, which SQLDESCRIBE reports; no
    // column of the embedded engine reads as BYTE.
    identity_.types = DatatypeCodes(true, [](int code) { return code != BYTE_TYPE; });
}

long long SqliteEngine::FailQuery(std::string message) {
    Fail(std::move(message));
    return -1;
}

// mSQL's words for a failure the engine reports with `message`.
std::string SqliteEngine::EngineText(std::string message) {
    std::string text = lang::EngineMessage(std::move(message));
    // The engine quotes offending tokens whole, which for a runaway literal
    // can be megabytes; the start says enough.
    if (text.size() > kMaxErrorLength) {
        text.resize(kMaxErrorLength - 3);
        text += "...";
    }
    return text;
}

long long SqliteEngine::FailFromEngine(int code) {
    std::string refusal = std::move(authorizer_.refusal);
    authorizer_.refusal.clear();
    // Waiting cannot help a transaction whose snapshot another process has
    // overtaken, so SQLite does not wait.
    if (code == SQLITE_BUSY_SNAPSHOT)
        return FailQuery("Database \"" + name_ +
                         "\" was changed by another process since this transaction read it: "
                         "roll back and begin again");
    if (IsBusy(code)) return FailQuery(BusyMessage(name_));
    // Also when the refusal came from a statement the engine prepared itself
    // (a pragma table such as pragma_journal_mode('OFF')).
    if (!refusal.empty()) return FailQuery(std::move(refusal));
    const char *message = sqlite3_errmsg(db_.get());
    std::string text = EngineText(message && *message ? message : sqlite3_errstr(code));
    // Some failures (a full disk, say) make SQLite roll back the open
    // transaction; the script must know that its earlier statements are gone.
    if (transactionOpen_ && sqlite3_get_autocommit(db_.get()))
        text += " (the open transaction was rolled back)";
    return FailQuery(std::move(text));
}

// The reasons a database cannot be opened are told as they are: "Unknown
// database" only when there is no such file, the system's text for a
// directory or file without permission, a path too long, or a process out
// of file descriptors.
bool SqliteEngine::SelectDatabase(std::string_view name) {
    CloseDatabase();
    if (auto refused = CheckDatabaseName(name)) {
        error_ = *refused;
        return false;
    }
    std::string unknown = "Unknown database \"" + std::string(name) + "\"";
    if (name.size() > kMaxStoredNameLength) {  // valid, but no database can have it
        error_ = unknown;
        return false;
    }
    std::string directory, problem;
    if (int failure = RealDataDirectory(directory, problem); failure != 0) {
        error_ = failure == ENOENT ? unknown : problem;
        return false;
    }
    std::string path = DatabaseFile(directory, name);
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        error_ = errno == ENOENT ? unknown : CannotOpen(name, std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = CannotOpen(
            name, S_ISLNK(info.st_mode) ? "the file is a symbolic link" : "not a regular file");
        return false;
    }
    // Held while the database is open, so msqladmin does not drop it; taken
    // once the file is known to exist, so no name asked for makes a lock file.
    if (!lock_.Take(path, name, false, kBusyTimeoutMs, error_)) return false;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {  // dropped meanwhile
        lock_.Release();
        error_ = unknown;
        return false;
    }
    // Without SQLITE_OPEN_CREATE: a database is made by msqladmin only.
    int code = SQLITE_OK;
    SqliteDatabase db = OpenSqlite(path, kOpenFlags, code);
    if (code != SQLITE_OK) {
        int system = db ? sqlite3_system_errno(db.get()) : 0;
        if ((code & 0xff) == SQLITE_CANTOPEN && system == ENOENT)
            error_ = unknown;  // dropped since the lstat
        else if ((code & 0xff) == SQLITE_CANTOPEN && system != 0)
            error_ = CannotOpen(name, std::strerror(system));
        else
            error_ = CannotOpen(name, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
        lock_.Release();
        return false;
    }
    StartWaits();
    if (!Configure(db.get(), &authorizer_, problem, OnBusy, this)) {
        int failure = sqlite3_extended_errcode(db.get());
        int system = sqlite3_system_errno(db.get());
        error_ = IsBusy(failure) ? BusyMessage(name)
                 : system != 0 && (failure & 0xff) == SQLITE_CANTOPEN
                     ? CannotOpen(name, std::strerror(system))
                     : CannotOpen(name, problem);
        lock_.Release();
        return false;
    }
    db_ = std::move(db);
    sqlite3_commit_hook(db_.get(), OnCommit, this);
    sqlite3_progress_handler(db_.get(), kProgressSteps, OnProgress, this);
    open_.store(db_.get());
    name_ = name;
    path_ = std::move(path);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

int SqliteEngine::OnCommit(void *engine) {
    auto *self = static_cast<SqliteEngine *>(engine);
    if (self->StillTheFileOpened()) return 0;
    // The commit becomes a rollback, failing with this.
    self->authorizer_.refusal = self->error_;
    if (self->transactionOpen_)
        self->authorizer_.refusal += " (the open transaction was rolled back)";
    return 1;
}

// A database dropped (or dropped and made again) under an open connection
// would take statements into a deleted file: they must fail instead.
bool SqliteEngine::StillTheFileOpened() {
    if (dropped_.empty()) {
        struct stat info {};
        if (stat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
            return true;
        dropped_ = "Database \"" + name_ + "\" was dropped";
    }
    return Fail(dropped_);
}

void SqliteEngine::RollBackOpen() {
    if (db_ && !sqlite3_get_autocommit(db_.get()))
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Binds each value as text (the column's affinity makes a number of it
// where the column holds numbers). Only `?` placemarkers, as many as there
// are values: a placemarker left unbound would be NULL. `numbered`: the
// statement is the front end's translation, whose placemarkers are "?N",
// the N-th of those written; the values of `bound` then go in converted for
// their fields, and the decimals of some of them to placemarkers of their
// own after those written.
long long SqliteEngine::Bind(sqlite3_stmt *statement, std::span<const BindValue> values,
                             bool numbered, std::span<const lang::BoundField> bound,
                             bool namesChecked, std::span<const lang::Stored> lifted) {
    int count = sqlite3_bind_parameter_count(statement);
    for (const lang::BoundField &field : bound) count -= field.decimalsAt != 0;
    count -= static_cast<int>(lifted.size());
    if (static_cast<std::size_t>(count) != values.size())
        return FailQuery("Placemarkers in the statement: " + std::to_string(count) +
                         ", values given: " + std::to_string(values.size()));
    std::size_t next = 0;  // the first of `bound` not passed, which go by their placemarkers
    for (int i = 1; i <= count; ++i) {
        const char *named = namesChecked ? nullptr : sqlite3_bind_parameter_name(statement, i);
        if (named && !(numbered && named[0] == '?'))
            return FailQuery(std::string("Named placemarker ") + named + " cannot be bound: use ?");
        if (next < bound.size() && bound[next].placemarker == i) {
            ++next;  // bound converted below
            continue;
        }
        const BindValue &value = values[static_cast<std::size_t>(i - 1)];
        int code = value.isNull ? sqlite3_bind_null(statement, i)
                                : sqlite3_bind_text64(
                                      statement, i, value.text.data() ? value.text.data() : "",
                                      value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (code != SQLITE_OK) return FailFromEngine(code);
    }
    // The lifted literals' placemarkers follow those written.
    for (const lang::Stored &value : lifted) {
        int code = value.kind == lang::Stored::Integer
                       ? sqlite3_bind_int64(statement, ++count, value.integer)
                       : sqlite3_bind_text64(statement, ++count, value.text.data(),
                                             value.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (code != SQLITE_OK) return FailFromEngine(code);
    }
    for (const lang::BoundField &field : bound) {
        const BindValue &value = values[static_cast<std::size_t>(field.placemarker - 1)];
        std::string refused;
        int code = SQLITE_OK;
        if (!value.isNull)
            code = lang::BindStored(statement, field, value.text, refused);
        else if ((code = sqlite3_bind_null(statement, field.placemarker)) == SQLITE_OK &&
                 field.decimalsAt)
            code = sqlite3_bind_null(statement, field.decimalsAt);
        // In the words the engine would have failed in when the row was written.
        if (!refused.empty()) return FailQuery(EngineText(std::move(refused)));
        if (code != SQLITE_OK) return FailFromEngine(code);
    }
    return 0;
}

// sqlite3_interrupt only sets a flag the running statement checks, which a
// signal handler may do.
void SqliteEngine::StopRunning() {
    if (sqlite3 *db = open_.load()) sqlite3_interrupt(db);
}

void SqliteEngine::Unfollow(SqliteRows *rows) { std::erase(feeds_, rows); }

void SqliteEngine::CloseDatabase() {
    open_.store(nullptr);
    WaitForInterrupts();
    while (!feeds_.empty()) feeds_.back()->Abandon();
    statements_.Clear();
    columnFacts_.Clear();
    numberedAfter_ = 0;
    versionHeld_ = -1;
    beginPending_ = false;
    dropped_.clear();
    schemaVersion_.reset();
    db_.reset();
    lock_.Release();
    name_.clear();
}

SqliteEngine::~SqliteEngine() { CloseDatabase(); }

long long SqliteEngine::Execute(std::string_view query, std::span<const BindValue> values,
                                ResultPtr &result) {
    return Run(query, values, result, nullptr);
}

long long SqliteEngine::Stream(std::string_view query, std::span<const BindValue> values,
                               ResultPtr &result, std::unique_ptr<RowFeed> &rows) {
    rows.reset();
    return Run(query, values, result, &rows);
}

namespace {

// Whether `text` holds the word REPLACE in any case (maybe in a string or
// as a function's name: then a note is made that was not needed).
bool MayReplace(std::string_view text) {
    constexpr std::string_view kWord = "replace";
    for (std::size_t at = text.find_first_of("rR"); at != std::string_view::npos;
         at = text.find_first_of("rR", at + 1)) {
        std::size_t i = 0;
        while (i < kWord.size() && at + i < text.size() && ToAsciiLower(text[at + i]) == kWord[i])
            ++i;
        if (i == kWord.size()) return true;
    }
    return false;
}

}  // namespace

long long SqliteEngine::Run(std::string_view query, std::span<const BindValue> values,
                            ResultPtr &result, std::unique_ptr<RowFeed> *rows) {
    result.reset();
    if (!db_) return FailQuery("No database selected");
    // Interrupted as it started (a signal just before it).
    if (interrupted_.load()) return FailQuery("interrupted");
    StartWaits();
    sqlite3 *db = db_.get();
    transactionOpen_ = !sqlite3_get_autocommit(db);
    // Inside a transaction the file is checked as it commits (OnCommit): a
    // statement's changes only reach the file then.
    if ((!transactionOpen_ || !dropped_.empty()) && !StillTheFileOpened()) {
        RollBackOpen();
        return -1;
    }
    // Read once a statement, for the statements kept and the front end's
    // catalog. Within a transaction its snapshot keeps the schema as it was
    // read, but for changes of the connection's own, which none of mSQL's
    // INSERT, UPDATE and DELETE kept makes: after one of them the version
    // read before it holds.
    long long version = transactionOpen_ && versionHeld_ >= 0 ? versionHeld_ : SchemaVersion();
    versionHeld_ = -1;
    // Read where it lies: a long text is not copied to be read.
    std::string_view start = SkipFiller(query);
    // A statement is kept by its text as the front end reads it, and one
    // whose literals were lifted serves every text that differs only there.
    std::string_view text = start;
    lang::TextLiterals &literals = literals_;
    // The same text again (a query run in a loop) is split as it was; a
    // text too long to be kept is not split at all.
    if (text.size() > kLongestKeptText) {
        split_ = splitRead_ = false;
        splitText_.clear();
    } else if (text != splitText_ || !splitRead_) {
        splitText_.assign(text);
        split_ = lang::SplitLiterals(splitText_, literals);
        splitRead_ = true;
    }
    bool split = split_;
    std::string_view key = split ? std::string_view(literals.key) : text;
    std::span<const std::string_view> written;
    if (split) written = literals.written;
    // A streamed query gets a statement of its own: one kept is reset by
    // its next run, which may come while the stream still reads it.
    SqliteStatementCache::Kept *kept =
        version >= 0 ? statements_.Find(key, written, version) : nullptr;
    if (kept && rows && sqlite3_column_count(kept->statement.get()) > 0) kept = nullptr;
    if (kept && !lang::LiftedValues(kept->lifted, literals, liftedValues_)) kept = nullptr;
    if (kept) {
        // A kept statement that may write takes the write lock at a
        // pending BEGIN; the version read before the transaction began
        // may be another's by the time it has.
        if (beginPending_) {
            if (!OpenPendingTransaction(!sqlite3_stmt_readonly(kept->statement.get()))) return -1;
        } else if (transactionOpen_ && kept->translated) {
            versionHeld_ = version;
        }
        return RunKept(*kept, values, version, result);
    }
    numberedAfter_ = 0;

    if (start.empty()) return FailQuery("Query is empty");
    if (long long count; TransactionControl(start, count)) return count;

    // mSQL's language, made ready for SQLite (a definition is made by then).
    lang::Prepared mine;
    if (std::string refused;
        !lang::Prepare(db, start, mine, refused, version, &interrupted_, split))
        return FailQuery(std::move(refused));
    if (mine.done) {
        statements_.Clear();  // a sequence is no part of the schema's version
        return 1;
    }
    bool translated = !mine.sql.empty();
    if (translated) start = mine.sql;

    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // A text the front end passes on as written may not name its own
    // tables, columns and triggers; its translations do.
    authorizer_.userText = !translated;
    authorizer_.deleting.clear();
    authorizer_.writing.clear();
    // REPLACE deletes the rows in its way without firing their triggers, so
    // a text that may name it (SQLite's own, passed on) notes what it writes.
    const bool replaces = !translated && MayReplace(start);
    authorizer_.notesWrites = replaces;
    authorizer_.refusal.clear();  // one of the front end's own reads may have left one
    // A translation is given with its terminator, which spares SQLite a copy
    // of its own of a text it cannot tell is terminated.
    std::size_t length = start.size() + (translated ? 1 : 0);
    if (length > static_cast<std::size_t>(INT_MAX)) return FailQuery(sqlite3_errstr(SQLITE_TOOBIG));
    int code = sqlite3_prepare_v2(db, start.data(), static_cast<int>(length), &raw, &tail);
    authorizer_.userText = false;
    authorizer_.notesWrites = false;
    authorizer_.dropping.clear();
    SqliteStatement statement(raw);
    if (code != SQLITE_OK) return FailFromEngine(code);
    liftedValues_ = std::move(mine.liftedValues);
    if (!statement) return FailQuery("Query is empty");
    // Checked before anything runs, so a refused text has no effect at all.
    std::size_t used = tail ? static_cast<std::size_t>(tail - start.data()) : start.size();
    if (!SkipFiller(start.substr(std::min(used, start.size()))).empty())
        return FailQuery("Only one statement can be sent in a query");
    // The statement holds its own copy of what it runs: a long translation
    // need not stay beside it.
    std::string().swap(mine.sql);
    // WITH ... DELETE, DELETE ... RETURNING: mSQL's DELETE notes this itself.
    if (replaces)
        authorizer_.deleting.insert(authorizer_.deleting.end(), authorizer_.writing.begin(),
                                    authorizer_.writing.end());
    for (const std::string &table : authorizer_.deleting)
        if (std::string refused; !lang::NoteDeletes(db, table, refused))
            return FailQuery(EngineText(std::move(refused)));

    bool reads = sqlite3_column_count(statement.get()) > 0;
    if (reads && rows) {
        if (Bind(statement.get(), values, translated, mine.bound, false, liftedValues_) < 0)
            return -1;
        columnFacts_.Begin(version);
        *rows = std::make_unique<SqliteRows>(*this, db, std::move(statement), columnFacts_,
                                             mine.columns);
        return 0;
    }
    long long count =
        reads ? RunQuery(statement.get(), values, translated, mine.bound, mine.columns, version,
                         result, false, liftedValues_)
              : RunChanges(statement.get(), values, translated, mine.bound, false, liftedValues_);
    // Kept only when it ran, and only a text that changes rows or one that
    // only reads them (whose columns are described afresh for every run),
    // the latter when it runs again. Nor one whose deletes are noted first
    // (a kept statement runs alone).
    if (count >= 0 && mine.repeatable && version >= 0 && query.size() <= kLongestKeptText &&
        reads == static_cast<bool>(sqlite3_stmt_readonly(statement.get())) &&
        (!reads || statements_.SeenBefore(key)) && authorizer_.deleting.empty() &&
        (mine.lifted.empty() || LiftedAlike(mine.lifted, literals, liftedValues_)))
        statements_.Keep(version, {std::string(key),
                                   std::vector<std::string>(written.begin(), written.end()),
                                   std::move(mine.lifted),
                                   std::move(statement),
                                   translated,
                                   std::move(mine.bound),
                                   std::move(mine.numbered),
                                   {},
                                   std::move(mine.columns)});
    return count;
}

long long SqliteEngine::RunQuery(sqlite3_stmt *statement, std::span<const BindValue> values,
                                 bool translated, std::span<const lang::BoundField> bound,
                                 const std::vector<lang::ResultColumn> &reported,
                                 long long schemaVersion, ResultPtr &result, bool namesChecked,
                                 std::span<const lang::Stored> lifted,
                                 std::unique_ptr<ColumnReader> *reader) {
    long long rows = Bind(statement, values, translated, bound, namesChecked, lifted);
    if (rows == 0) rows = StoreRows(statement, reported, schemaVersion, result, reader);
    // Ready to run again, and holding no pointer into the caller's values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rows;
}

long long SqliteEngine::RunChanges(sqlite3_stmt *statement, std::span<const BindValue> values,
                                   bool translated, std::span<const lang::BoundField> bound,
                                   bool namesChecked, std::span<const lang::Stored> lifted) {
    long long count = Bind(statement, values, translated, bound, namesChecked, lifted);
    if (count == 0) {
        sqlite3 *db = db_.get();
        // Counted by total changes: sqlite3_changes keeps the figure of the
        // last INSERT/UPDATE/DELETE across other statements.
        sqlite3_int64 before = sqlite3_total_changes64(db);
        int code = StepWaiting(statement);
        if (code != SQLITE_DONE && code != SQLITE_ROW)
            count = FailFromEngine(code);
        else if (sqlite3_total_changes64(db) != before)
            count = sqlite3_changes64(db);
    }
    // Ready to run again, and holding no pointer into the caller's values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return count;
}

// An INSERT kept runs as its twin that leaves the row numbers to SQLite
// (lang::Prepared::numbered) when its run just before, in the same write
// transaction, numbered a row past every row its table ever had: nothing
// has run since, and no other process writes while the transaction holds
// the lock, so the highest number is still that row's.
long long SqliteEngine::RunKept(SqliteStatementCache::Kept &kept, std::span<const BindValue> values,
                                long long schemaVersion, ResultPtr &result) {
    sqlite3_stmt *statement = kept.statement.get();
    // Its placemarkers' names passed Bind's check when it was kept.
    if (sqlite3_column_count(statement) > 0) {
        numberedAfter_ = 0;
        return RunQuery(statement, values, kept.translated, kept.bound, kept.columns, schemaVersion,
                        result, true, liftedValues_, &kept.reader);
    }
    if (transactionOpen_ && numberedAfter_ == kept.serial) {
        if (!kept.numberedStatement) {
            sqlite3_stmt *raw = nullptr;
            if (sqlite3_prepare_v2(db_.get(), kept.numbered.c_str(), -1, &raw, nullptr) ==
                SQLITE_OK)
                kept.numberedStatement.reset(raw);
            else
                sqlite3_finalize(raw);  // the statement kept still serves
        }
        if (kept.numberedStatement) statement = kept.numberedStatement.get();
    }
    // Its placemarkers' names passed Bind's check when it was kept.
    long long count =
        RunChanges(statement, values, kept.translated, kept.bound, true, liftedValues_);
    // Past the highest number SQLite would pick one at random.
    sqlite3 *db = db_.get();
    numberedAfter_ = count > 0 && !kept.numbered.empty() && !sqlite3_get_autocommit(db) &&
                             sqlite3_last_insert_rowid(db) < INT64_MAX
                         ? kept.serial
                         : 0;
    return count;
}

long long SqliteEngine::SchemaVersion() {
    if (!schemaVersion_) {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "PRAGMA schema_version", -1, &raw, nullptr) != SQLITE_OK)
            return -1;
        schemaVersion_.reset(raw);
    }
    long long version = sqlite3_step(schemaVersion_.get()) == SQLITE_ROW
                            ? sqlite3_column_int64(schemaVersion_.get(), 0)
                            : -1;
    sqlite3_reset(schemaVersion_.get());
    return version;
}

bool SqliteEngine::EndTransaction(bool commit) {
    numberedAfter_ = 0;
    versionHeld_ = -1;
    StartWaits();
    if (beginPending_) {
        beginPending_ = false;  // nothing was done in it
        return true;
    }
    if (!db_ || sqlite3_get_autocommit(db_.get())) return true;  // none open
    if ((commit || !dropped_.empty()) && !StillTheFileOpened()) {
        RollBackOpen();
        error_ += " (the open transaction was rolled back)";
        return !commit;
    }
    transactionOpen_ = true;
    int code = sqlite3_exec(db_.get(), commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    FailFromEngine(code);
    return false;
}

long long SqliteEngine::StoreRows(sqlite3_stmt *statement,
                                  const std::vector<lang::ResultColumn> &reported,
                                  long long schemaVersion, ResultPtr &result,
                                  std::unique_ptr<ColumnReader> *kept) {
    columnFacts_.Begin(schemaVersion);
    std::unique_ptr<ColumnReader> fresh;
    ColumnReader *columns = kept ? kept->get() : nullptr;
    if (columns) {
        columns->Restart();
    } else {
        fresh = std::make_unique<ColumnReader>(db_.get(), statement, columnFacts_, reported);
        columns = fresh.get();
    }
    ResultBuilder builder;
    int code = StepWaiting(statement);  // DELETE ... RETURNING, say, may wait for the lock
    for (; code == SQLITE_ROW; code = sqlite3_step(statement))
        if (!columns->StoreRow(builder)) return FailQuery("out of memory");
    if (code != SQLITE_DONE) return FailFromEngine(code);
    result.reset(builder.Finish(columns->Fields()));
    if (kept && fresh && fresh->Reusable()) *kept = std::move(fresh);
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
