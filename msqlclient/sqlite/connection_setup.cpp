// connection_setup.cpp - how the embedded engine opens a database file:
// the settings and guards of every connection, and a new file made a
// database. The store and the engine both use it; it uses neither.
#include "msqlclient/sqlite/connection_setup.h"

#include <strings.h>

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "msqlclient/sqlite/handles.h"
#include "msqlclient/sqlite/msqlsql/catalog.h"

namespace msql {
namespace {

// Runs a setting statement; false with the engine's message on failure.
bool Apply(sqlite3 *db, const char *sql, std::string &error) {
    char *message = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return false;
}

// Functions no statement may call, with the reason given. fts3_tokenizer
// hands out the address of engine code and takes one back (a pointer of the
// caller's choosing, the next full-text table then jumps to); SQLite's own
// switch for it still accepts the pointer as a bound value.
struct RefusedFunction {
    std::string_view name, reason;
};
constexpr RefusedFunction kRefusedFunctions[] = {
    {"fts3_tokenizer", "it reads and writes memory addresses"},
    {"load_extension", "it loads code into the process"},
};

// Settings that decide whether a commit survives a crash and whether the
// file stays readable: how the journal is kept, how writes reach the disk,
// who may lock the file, where temporary files go and whether the schema
// may be written directly. The engine chooses them; a statement may read
// them but not set them.
constexpr std::string_view kFixedPragmas[] = {
    "journal_mode",       "journal_size_limit",   "wal_autocheckpoint",   "synchronous",
    "fullfsync",          "checkpoint_fullfsync", "locking_mode",         "busy_timeout",
    "writable_schema",    "schema_version",       "temp_store_directory", "data_store_directory",
    "legacy_file_format", "trusted_schema",       "cell_size_check",
};

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The authorizer: a database is one file of the data directory, and a
// statement reaches nothing else and cannot undo what keeps that file safe.
// ATTACH is refused unless it names a temporary database as a literal (""
// or ":memory:", which touch no file; VACUUM attaches "" itself): SQLite
// passes an expression as a null name, so a path spelt by concatenation,
// char(), a subquery or a blob is refused as well, and VACUUM INTO gets the
// computed path. The reason of a refusal is left in the AuthorizerState
// `context` for the error message, SQLite's own being "not authorized".
// Refusal gives that reason, or nothing for an allowed action.
std::optional<std::string> Refusal(int action, const char *first, const char *second) {
    if (action == SQLITE_ATTACH) {
        std::string_view file = first ? first : "-";
        if (file.empty() || file == ":memory:") return std::nullopt;
        return "Statements cannot reach another database file (ATTACH, VACUUM INTO)";
    }
    if (action == SQLITE_FUNCTION && second) {
        for (const RefusedFunction &refused : kRefusedFunctions)
            if (SameName(second, refused.name))
                return "Function " + std::string(refused.name) +
                       "() is refused: " + std::string(refused.reason);
    }
    if (action == SQLITE_PRAGMA && first && second) {
        for (std::string_view fixed : kFixedPragmas)
            if (SameName(first, fixed))
                return "PRAGMA " + std::string(fixed) +
                       " cannot be set: the engine keeps journaling, syncing, locking and the "
                       "schema's protection as they are";
    }
    return std::nullopt;
}

// The names an action of a user's text names, of which none may be the
// front end's own (ReservedNameRefusal): the tables, columns, indexes,
// triggers and views it makes, changes or drops. Reading them does no harm
// (`SELECT *` of SQLite reads the hidden columns too). A DROP TABLE drops
// the front end's triggers and indexes of that table with it. The tables a
// statement deletes from, and those it writes when asked, are noted in
// `state`.
std::optional<std::string> ReservedRefusal(AuthorizerState &state, int action, const char *first,
                                           const char *second) {
    const char *names[2] = {nullptr, nullptr};
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
            state.dropping = first ? first : "";
            names[0] = first;
            break;
        case SQLITE_DELETE:
            if (first) state.deleting.emplace_back(first);
            names[0] = first;
            break;
        case SQLITE_INSERT:
            if (first && state.notesWrites) state.writing.emplace_back(first);
            names[0] = first;
            break;
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TEMP_VIEW:
            names[0] = first;
            break;
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_TEMP_TRIGGER:
            if (second && !state.dropping.empty() && state.dropping == second) break;
            names[0] = first;
            names[1] = second;
            break;
        case SQLITE_UPDATE:
            if (first && state.notesWrites) state.writing.emplace_back(first);
            names[0] = first;
            names[1] = second;
            break;
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_TEMP_TRIGGER:
            names[0] = first;
            names[1] = second;
            break;
        case SQLITE_ALTER_TABLE:
            names[0] = second;
            break;
        default:
            break;
    }
    for (const char *name : names) {
        if (!name) continue;
        std::string refused = lang::ReservedNameRefusal(name);
        if (!refused.empty()) return refused;
    }
    return std::nullopt;
}

int Authorize(void *context, int action, const char *first, const char *second, const char *,
              const char *inner) {
    // Called from inside SQLite: nothing may be thrown through it.
    auto *state = static_cast<AuthorizerState *>(context);
    try {
        std::optional<std::string> refusal = Refusal(action, first, second);
        // The front end's own triggers and views may reach its tables; a
        // user's trigger, fired by any statement, may not.
        bool users = inner ? !lang::IsReservedName(inner) : state->userText;
        if (!refusal && users) refusal = ReservedRefusal(*state, action, first, second);
        if (!refusal) return SQLITE_OK;
        state->refusal = std::move(*refusal);
    } catch (const std::bad_alloc &) {
        // Refused all the same, with SQLite's own "not authorized".
    }
    return SQLITE_DENY;
}

// The per-connection settings: bounded waiting on other processes, then the
// journal mode (stored in the file, set again in case a foreign tool
// changed it) and the sync level (per connection). Then the guards: SQLite's
// defensive mode (no writing the schema table or a database page directly,
// no journal_mode=OFF), no attached database but a temporary one, and the
// authorizer, reporting its refusals into `state`.

}  // namespace

bool Configure(sqlite3 *db, AuthorizerState *state, std::string &error, int (*busy)(void *, int),
               void *waiter) {
    sqlite3_extended_result_codes(db, 1);
    if (busy)
        sqlite3_busy_handler(db, busy, waiter);
    else
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    bool configured = Apply(db, "PRAGMA journal_mode=WAL", error) &&
                      Apply(db, "PRAGMA synchronous=NORMAL", error);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // One: room for the database VACUUM attaches while it rebuilds the file.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 1);
    sqlite3_set_authorizer(db, Authorize, state);
    return configured;
}

std::string SqliteVersion() { return std::string("SQLite ") + sqlite3_libversion(); }

bool InitializeDatabaseFile(const std::string &path, std::string &error) {
    int code = SQLITE_OK;
    SqliteDatabase db = OpenSqlite(path, kOpenFlags, code);
    if (code != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        return false;
    }
    // Setting WAL on the empty file writes the database header.
    AuthorizerState state;
    return Configure(db.get(), &state, error);
}

}  // namespace msql
