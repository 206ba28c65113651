// front_end.cpp - translating statements for the embedded engine, making
// definitions, and mSQL's words for SQLite's failures.
#include "msqlclient/sqlite/msqlsql/front_end.h"

#include <climits>
#include <memory>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/functions.h"
#include "msqlclient/sqlite/msqlsql/pass_through.h"
#include "msqlclient/sqlite/msqlsql/sqlite_catalog.h"
#include "msqlclient/sqlite/msqlsql/system_fields.h"
#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/msqlsql/translate.h"
#include "msqlclient/sqlite/msqlsql/values.h"
#include "support/ascii.h"

namespace msql::lang {
namespace {

// Whether SQLite reads `text` itself: it prepares it, or fails for another
// reason than its syntax (or, with `names`, than a name it does not know),
// which it then reports when the statement runs.
bool SqliteReads(sqlite3 *db, std::string_view text, bool names) {
    sqlite3_stmt *raw = nullptr;
    // The length is passed because a string_view need not end in a NUL. Preparing only compiles
    // the text, so asking SQLite here runs nothing.
    int code = sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &raw, nullptr);
    // On failure raw is null and finalizing it does nothing, so the message read below is still
    // that of the prepare.
    sqlite3_finalize(raw);
    if (code == SQLITE_OK) return true;
    std::string_view message = sqlite3_errmsg(db);
    auto says = [message](std::string_view what) {
        return message.find(what) != std::string_view::npos;
    };
    // An unknown name counts as not read here, so that Prepare answers with the translator's own
    // message. Without `names` the same failure counts as read, and SQLite reports it when the
    // statement runs.
    if (names && (says("no such table") || says("no such column"))) return false;
    // Any other failure, such as "no such function", still means that the syntax was understood.
    return !says("syntax error") && !says("incomplete input") && !says("unrecognized token");
}

// Whether `text`, which SQLite is to read as written, names a table or a
// field that is stored apart from another case of its name: SQLite, whose
// names are not case-sensitive, would take the other one.
bool NamesStoredApart(std::string_view text, Catalog &catalog) {
    std::vector<Token> tokens = Tokenize(text);
    auto nameOf = [](const Token &token) {
        return token.kind == Token::QuotedName ? token.value : std::string(token.text);
    };
    // Tables are gathered in a first pass because a field may be written before its table, as in
    // SELECT a FROM t.
    std::vector<const TableInfo *> tables;
    for (const Token &token : tokens) {
        if (token.kind != Token::Name && token.kind != Token::QuotedName) continue;
        if (const TableInfo *table = catalog.Table(nameOf(token))) {
            if (!table->stored.empty()) return true;
            tables.push_back(table);
        }
    }
    for (const TableInfo *table : tables)
        for (const FieldInfo &field : table->fields) {
            // An empty `stored` means the field goes by its own name in SQLite, so no other field
            // can be taken for it.
            if (field.stored.empty()) continue;
            // Every name in the text is compared, whatever its role, so an alias spelled like such
            // a field also gives true. That errs towards keeping the statement from SQLite:
            // Prepare then reports the translator's error.
            for (const Token &token : tokens)
                if ((token.kind == Token::Name || token.kind == Token::QuotedName) &&
                    SameAsciiNoCase(nameOf(token), field.name))
                    return true;
        }
    return false;
}

// Why a statement SQLite reads as written would give a name of the front
// end's own forms (ReservedNameRefusal) that SQLite's authorizer is not
// told of: a column ALTER TABLE adds or renames, the name ALTER TABLE
// renames a table to, the columns of CREATE TABLE or VIEW (those written,
// and those its AS SELECT gives, SQLite naming a repeated one "name:N").
// Empty when it gives none.
std::string NewNamesRefusal(sqlite3 *db, std::string_view text) {
    // Most texts are told by their first word, without splitting them all
    // (one may be long); one that starts with a comment is split.
    std::size_t first = text.find_first_not_of(" \t\r\n");
    // Only the first five or six letters are compared, so a longer word starting with "create"
    // passes too and is told apart by the tokens below.
    if (first != std::string_view::npos &&
        std::string_view("#-/").find(text[first]) == std::string_view::npos &&
        !SameAsciiNoCase(text.substr(first, 5), "alter") &&
        !SameAsciiNoCase(text.substr(first, 6), "create"))
        return {};
    std::vector<Token> tokens = Tokenize(text);
    auto isName = [](const Token &token) {
        return token.kind == Token::Name || token.kind == Token::QuotedName;
    };
    auto nameOf = [](const Token &token) {
        return token.kind == Token::QuotedName ? token.value : std::string(token.text);
    };
    // Gives an empty text for a place past the end or a token that is no name, so the callers may
    // step ahead without checking bounds.
    auto refusalAt = [&](std::size_t at) {
        return at < tokens.size() && isName(tokens[at]) ? ReservedNameRefusal(nameOf(tokens[at]))
                                                        : std::string();
    };
    if (tokens[0].IsWord("alter")) {
        // In "ADD COLUMN c" the name is two tokens after ADD, in "ADD c" or "RENAME a TO b" one
        // after ADD or TO. The loop's bound covers only the first step; refusalAt covers the
        // second.
        for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
            std::size_t at = i + 1;
            if (tokens[i].IsWord("add") && tokens[at].IsWord("column")) ++at;
            if (!tokens[i].IsWord("add") && !tokens[i].IsWord("to")) continue;
            if (std::string refused = refusalAt(at); !refused.empty()) return refused;
        }
        return {};
    }
    if (!tokens[0].IsWord("create")) return {};
    std::size_t at = 1;
    if (tokens[at].IsWord("temp") || tokens[at].IsWord("temporary")) ++at;
    // CREATE of anything else gives no column or table names to check here.
    if (!tokens[at].IsWord("table") && !tokens[at].IsWord("view")) return {};
    // The names written up to the AS of AS SELECT (all of them: a column's,
    // a constraint's, a table referred to), then the columns SELECT gives.
    std::size_t select = tokens.size();
    for (std::size_t i = at + 1; i < tokens.size() && select == tokens.size(); ++i) {
        // The word after AS is looked at too, since AS alone can also introduce a generated
        // column, as in "c AS (a + b)", and the names after that one still have to be checked.
        if (tokens[i].IsWord("as") && i + 1 < tokens.size() &&
            (tokens[i + 1].IsWord("select") || tokens[i + 1].IsWord("with") ||
             tokens[i + 1].IsWord("values")))
            select = i + 1;
        else if (std::string refused = refusalAt(i); !refused.empty())
            return refused;
    }
    if (select == tokens.size()) return {};
    // The tokens' texts are views into `text`, so the distance between the two pointers is where
    // the query starts.
    std::string_view query =
        text.substr(static_cast<std::size_t>(tokens[select].text.data() - text.data()));
    // The query is prepared by itself so that SQLite tells the column names, which need not be
    // written in it: SELECT * has them too.
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, query.data(), static_cast<int>(query.size()), &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return {};  // SQLite refuses the statement itself
    }
    // Owns the statement from here on, as the loop below may return early.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        // SQLite gives a null name when it runs out of memory.
        const char *column = sqlite3_column_name(raw, i);
        std::string name = column ? column : "";
        for (const std::string &seen : names)
            if (SameAsciiNoCase(seen, name)) {
                // For SELECT a, a the second column is checked as "a:1", the form SQLite gives a
                // repeated name, and not as a second "a".
                name += ":1";
                break;
            }
        if (std::string refused = ReservedNameRefusal(name); !refused.empty()) return refused;
        names.push_back(std::move(name));
    }
    return {};
}

// Keeps no message of its own: callers read sqlite3_errmsg straight after a failure, before
// another call on `db` replaces it.
bool Exec(sqlite3 *db, const std::string &sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes a definition's steps as one change: all of them or none.
bool Define(sqlite3 *db, const std::vector<std::string> &steps, std::string &error) {
    // A savepoint, unlike BEGIN, also works inside a transaction that is already open, and then
    // undoes only the definition.
    if (!Exec(db, "SAVEPOINT msql_definition")) {
        error = EngineMessage(sqlite3_errmsg(db));
        return false;
    }
    bool made = true;
    for (const std::string &step : steps)
        if (!(made = Exec(db, step))) break;
    // RELEASE can fail as well, since it commits when no transaction surrounds the savepoint. The
    // steps are then undone like those of a failed step.
    if (made && Exec(db, "RELEASE msql_definition")) return true;
    // Taken before the rollback, whose own calls would replace the message.
    error = EngineMessage(sqlite3_errmsg(db));
    Exec(db, "ROLLBACK TO msql_definition");
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be released too.
    Exec(db, "RELEASE msql_definition");
    return false;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// What follows `start` in `text`, without the schema SQLite may put first: "no such table: main.t"
// gives "t". The caller must have checked that `text` starts with `start`, because nothing here
// does.
std::string After(std::string_view text, std::string_view start) {
    std::string rest(text.substr(start.size()));
    if (StartsWith(rest, "main.")) rest.erase(0, 5);
    return rest;
}

}  // namespace

// Translates `text` and lets the outcome decide: hand the text to SQLite, give back SQL to run,
// make a definition at once, or fail with `error` set. On success `prepared.done` tells that
// nothing is left to run. An empty `prepared.sql` without it means that the text was accepted as
// written.
bool Prepare(sqlite3 *db, std::string_view text, Prepared &prepared, std::string &error,
             long long schemaVersion, const std::atomic<bool> *stop, bool lift) {
    prepared = Prepared{};
    // Comes first because translated SQL calls the front end's functions, such as msql_like, which
    // SQLite must know before it can prepare that SQL.
    CatalogCache *cache = RegisterFunctions(db);
    if (!cache) {
        error = EngineMessage(sqlite3_errmsg(db));
        return false;
    }
    SqliteCatalog catalog(db, *cache, schemaVersion);
    catalog.StopOn(stop);
    Translation translation = Translate(text, catalog, lift);
    switch (translation.outcome) {
        case Translation::PassOn:
        case Translation::SyntaxError:
        case Translation::UnknownName:
            // What mSQL does not read but SQLite gives a meaning keeps it,
            // unless SQLite would read another table or field than named;
            // its literals mean what they mean in mSQL's own statements.
            if (!NamesStoredApart(text, catalog)) {
                PassThrough literals = TranslatePassThrough(text, catalog);
                std::string_view read = literals.sql.empty() ? text : literals.sql;
                // Only after UnknownName does a name SQLite does not know either send the
                // statement back to the translator's error.
                if (SqliteReads(db, read, translation.outcome == Translation::UnknownName)) {
                    // A refused literal is reported only once SQLite is known to read the
                    // statement; otherwise the translator's error is the one given.
                    if (literals.refused) {
                        error = std::move(literals.error);
                        return false;
                    }
                    // `read` may be a view of literals.sql, so this check has to come before that
                    // text is moved into `prepared`.
                    if (std::string refused = NewNamesRefusal(db, read); !refused.empty()) {
                        error = std::move(refused);
                        return false;
                    }
                    prepared.sql = std::move(literals.sql);
                    prepared.repeatable = true;
                    return true;
                }
            }
            error = translation.error;
            return false;
        case Translation::Run:
            // These steps run now, while preparing, and not with the statement. A translation that
            // has some is therefore never marked repeatable below.
            for (const std::string &step : translation.before)
                if (!Exec(db, step)) {
                    error = EngineMessage(sqlite3_errmsg(db));
                    return false;
                }
            prepared.columns = std::move(translation.columns);
            prepared.sql = std::move(translation.sql);
            prepared.bound = std::move(translation.bound);
            prepared.numbered = std::move(translation.numbered);
            prepared.repeatable = translation.repeatable && translation.before.empty();
            // The two lists go together by index: lifted[i] says how a literal is converted and
            // bound, liftedValues[i] is its value in this text.
            prepared.lifted = std::move(translation.lifted);
            prepared.liftedValues = std::move(translation.liftedValues);
            return true;
        case Translation::Define:
            // Define has already put its message in `error` when it fails.
            if (!Define(db, translation.steps, error)) return false;
            prepared.done = true;
            return true;
        case Translation::Failed:
            error = translation.error;
            return false;
    }
    return true;
}

// Splits `text` into a key shared by texts that differ only in their literals, and those literals.
// "select a from t where b = 5 and c < 2.5" gives the key "select a from t where b = ?i and c <
// ?r", with a NUL byte where ? stands here, and the literals 5 and 2.5. The kind is part of the
// key, so b = 5 and b = 'x' do not share one. When it returns false, the key may be half built and
// must not be used.
bool SplitLiterals(std::string_view text, TextLiterals &literals) {
    literals.key.clear();
    literals.written.clear();
    std::size_t done = 0;  // of the text, in the key
    bool usable = true, first = true;
    EachToken(text, [&](Token &token) {
        // Only these statements lift literals: the others are kept by their text.
        if (first && !(token.IsWord("select") || token.IsWord("update") || token.IsWord("delete")))
            return usable = false;
        first = false;
        if (token.kind == Token::Bad) return usable = false;
        // The same three kinds that Parser::Lift counts, in the same order, so that a
        // LiftedLiteral's `literal` is an index into `written` and `values`. A kind added to one
        // must be added to the other.
        char marker = token.kind == Token::Integer  ? 'i'
                      : token.kind == Token::Real   ? 'r'
                      : token.kind == Token::String ? 's'
                                                    : 0;
        // Other tokens stay pending in the text after `done` and are copied, with the spaces
        // between them, when the next literal or the end is reached.
        if (!marker) return true;
        auto at = static_cast<std::size_t>(token.text.data() - text.data());
        literals.key.append(text.substr(done, at - done)).append(1, '\0').append(1, marker);
        done = at + token.text.size();
        std::size_t n = literals.written.size();
        literals.written.push_back(token.text);
        // `values` only grows, so its strings keep their memory from one text to the next. Entries
        // past written.size() are left over from earlier texts, which makes `written` the one that
        // tells the count.
        if (literals.values.size() <= n) literals.values.resize(n + 1);
        // Swapped rather than copied, as a text may be long; the token is not read again here.
        if (marker == 's')
            literals.values[n].swap(token.value);
        else
            literals.values[n].assign(token.text);
        return true;
    });
    // Without a literal there is nothing to share between texts.
    if (!usable || literals.written.empty()) return false;
    literals.key.append(text.substr(done));
    return true;
}

// Converts the literals of another text as those of the translated text were, by each entry's
// recorded kind, type and field. False when one cannot be converted that way; `values` is then
// only partly filled and not to be bound.
bool LiftedValues(const std::vector<LiftedLiteral> &lifted, const TextLiterals &literals,
                  std::vector<Stored> &values) {
    values.resize(lifted.size());
    // Checked against `written`, not `values`, whose later entries may belong to an earlier text.
    for (std::size_t i = 0; i < lifted.size(); ++i)
        if (lifted[i].literal >= literals.written.size() ||
            !LiftedValue(lifted[i], literals.values[lifted[i].literal], values[i]))
            return false;
    return true;
}

bool ReadSequence(sqlite3 *db, std::string_view table, int &step, int &value, std::string &error) {
    error.clear();
    sqlite3_stmt *raw = nullptr;
    std::string sql = "SELECT step, value FROM " + std::string(kSequenceTable) + " WHERE tbl = ?1";
    bool found = false;
    // A failing prepare, for one because the table of sequences does not exist, leaves `found`
    // false and is reported as no sequence.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) == SQLITE_OK) {
        sqlite3_bind_text64(raw, 1, table.data(), table.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (sqlite3_step(raw) == SQLITE_ROW) {
            // Both are read as 64-bit numbers, so that one too large for an int is seen below
            // instead of being cut.
            long long stored[2] = {sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1)};
            found = true;
            // The step and value of mSQL's UINT that an int cannot hold are
            // told, not read back as other numbers.
            for (long long number : stored)
                if (number > INT_MAX || number < INT_MIN)
                    error = "The sequence on '" + std::string(table) + "' holds " +
                            std::to_string(number) + ", more than the sequence information holds";
            // With a stored value of 3000000000 `error` is set by now, and both `step` and `value`
            // keep what the caller had in them.
            if (error.empty()) {
                step = static_cast<int>(stored[0]);
                value = static_cast<int>(stored[1]);
            }
        }
    }
    sqlite3_finalize(raw);
    if (!found) error = "No sequence defined on '" + std::string(table) + "'";
    return error.empty();
}

// The name SQLite knows the table by, which differs from `name` when the table is stored apart
// from another case of its name. Empty when there is no such table or the functions cannot be
// registered.
std::string StoredTableName(sqlite3 *db, std::string_view name) {
    CatalogCache *cache = RegisterFunctions(db);
    if (!cache) return "";
    SqliteCatalog catalog(db, *cache);
    const TableInfo *table = catalog.Table(name);
    return table ? table->Stored() : std::string();
}

// Runs the steps that note the highest row number of the table SQLite calls `stored`. A table the
// catalog does not know under that name needs no note and counts as success; only a failing step
// gives false.
bool NoteDeletes(sqlite3 *db, std::string_view stored, std::string &error) {
    CatalogCache *cache = RegisterFunctions(db);
    if (!cache) return true;
    SqliteCatalog catalog(db, *cache);
    const TableInfo *table = catalog.Table(ShownName(stored));
    // The shown name is looked up and must lead back to the same stored name, or the note would be
    // made for another table.
    if (!table || table->Stored() != stored) return true;
    std::vector<std::string> steps;
    NoteHighestRowid(*table, table->name, catalog.HasPlainTriggers(), steps);
    for (const std::string &step : steps) {
        char *message = nullptr;
        if (sqlite3_exec(db, step.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied into `error` before the message, which SQLite allocated, is freed.
            error = message ? message : "cannot note the highest row number";
            sqlite3_free(message);
            return false;
        }
    }
    return true;
}

// Recognises SQLite's messages by their fixed wording and puts the names from them into mSQL's; a
// message of no known form comes back unchanged.
std::string EngineMessage(std::string message) {
    if (StartsWith(message, "no such table: "))
        return "Unknown table \"" + After(message, "no such table: ") + "\"";
    if (StartsWith(message, "no such column: "))
        return "Unknown field \"" + After(message, "no such column: ") + "\"";
    if (StartsWith(message, "table ")) {
        // "table t has no column named c" has this phrase at 7, after the 6 characters of "table "
        // and the name. The phrase is 21 long, so the field starts at 28 and the result is:
        // Unknown field "t.c". A position of 6 would mean an empty table name.
        std::size_t named = message.find(" has no column named ");
        if (named != std::string::npos && named > 6)
            return "Unknown field \"" + std::string(ShownName(message.substr(6, named - 6))) + "." +
                   std::string(ShownName(message.substr(named + 21))) + "\"";
    }
    if (StartsWith(message, "no such function: "))
        return "Unknown function '" + After(message, "no such function: ") + "'";
    if (StartsWith(message, "UNIQUE constraint failed") ||
        StartsWith(message, "PRIMARY KEY must be unique"))
        return "Non unique value for unique index";
    if (StartsWith(message, "NOT NULL constraint failed: ")) {
        std::string field = After(message, "NOT NULL constraint failed: ");
        // SQLite names the field with its table, as in "t.f"; only the part after the last dot is
        // shown.
        if (std::size_t dot = field.rfind('.'); dot != std::string::npos) field.erase(0, dot + 1);
        return "Field \"" + std::string(ShownName(field)) + "\" cannot be null";
    }
    // 21 is the 6 characters of "table " and the 15 of " already exists", so what is left between
    // them is at least one character of a name.
    if (StartsWith(message, "table ") && message.size() > 21 &&
        message.compare(message.size() - 15, 15, " already exists") == 0)
        return "Table \"" + message.substr(6, message.size() - 21) + "\" exists";
    return message;
}

bool ColumnText(sqlite3_stmt *statement, int index, int code, std::string &out) {
    // Asked before sqlite3_column_text, which may convert the value and leave its type undefined.
    int type = sqlite3_column_type(statement, index);
    if (type == SQLITE_NULL) return false;
    // Money held as a number is written out by MoneyText; held as a text, it goes through TextForm
    // like the other types.
    if (code == MONEY_TYPE && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        out = MoneyText(sqlite3_column_double(statement, index));
        return true;
    }
    const unsigned char *text = sqlite3_column_text(statement, index);
    // SQLite gives null here for a value that is not NULL when it runs out of memory.
    if (!text) return false;
    // The byte count is asked after the text, so it is that of the UTF-8 form. It also keeps a
    // text whole that has a NUL inside.
    std::string_view stored(reinterpret_cast<const char *>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    return TextForm(code, stored, out);
}

const ResultColumn *ResultColumnOf(const std::vector<ResultColumn> &columns, int count, int index) {
    // The descriptions are used only when there is exactly one for each of SQLite's columns;
    // otherwise an index could meet the wrong one.
    if (columns.size() != static_cast<std::size_t>(count)) return nullptr;
    const ResultColumn &column = columns[static_cast<std::size_t>(index)];
    // Null for a description that says nothing. `decimalsAt` is compared with 0 because 0 is
    // itself a column's index. The pointer leads into `columns` and lasts no longer than that
    // vector's elements.
    return column.code || !column.table.empty() || column.decimalsAt >= 0 || column.hidden
               ? &column
               : nullptr;
}

int StoredFormType(const char *declared) {
    // SQLite has no declared type for a column computed by an expression.
    if (!declared) return 0;
    int code = TypeFromDeclared(declared).code;
    // 0 tells the caller that the stored form needs no conversion.
    return StoredDiffers(code) ? code : 0;
}

}  // namespace msql::lang
