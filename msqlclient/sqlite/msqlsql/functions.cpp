// functions.cpp - SQLite functions for translated statements.
#include "msqlclient/sqlite/msqlsql/functions.h"

#include <pwd.h>
#include <regex.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/sqlite_catalog.h"
#include "msqlclient/sqlite/msqlsql/translate.h"
#include "msqlclient/sqlite/msqlsql/values.h"
#include "msqlclient/process_env.h"
#include "support/ascii.h"

namespace msql::lang {
namespace {

std::string_view TextOf(sqlite3_value *value) {
    const unsigned char *text = sqlite3_value_text(value);
    if (!text) return {};
    return {reinterpret_cast<const char *>(text),
            static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

void ResultText(sqlite3_context *context, const std::string &text) {
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// msql_store(value, code, length, field, computed): a value bound (computed
// 0) or computed from fields (1) on its way into a field, checked and
// converted as a literal is.
void Store(sqlite3_context *context, int, sqlite3_value **argv) {
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(context);
    // A number computed for a REAL is taken as it is: its text would keep
    // only 15 digits.
    if (sqlite3_value_int(argv[1]) == REAL_TYPE && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        return sqlite3_result_double(context, sqlite3_value_double(argv[0]));
    ValueKind kind = type == SQLITE_INTEGER ? ValueKind::Integer
                     : type == SQLITE_FLOAT ? ValueKind::Real
                                            : ValueKind::String;
    ColumnType column{sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2])};
    Stored stored;
    std::string error;
    bool computed = sqlite3_value_int(argv[4]) != 0;
    if (!ToStored(column, kind, TextOf(argv[0]), TextOf(argv[3]), true, stored, error, computed))
        return sqlite3_result_error(context, error.c_str(), -1);
    switch (stored.kind) {
        case Stored::Integer:
            return sqlite3_result_int64(context, stored.integer);
        case Stored::Real:
            return sqlite3_result_double(context, std::strtod(stored.text.c_str(), nullptr));
        case Stored::Text:
            return ResultText(context, stored.text);
    }
}

// msql_decimals(value): the decimals a REAL keeps of a value bound, which
// arrives as text (NULL when it keeps none).
void DecimalsOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_null(context);
    int decimals = LiteralDecimals(TextOf(argv[0]));
    if (decimals < 0) return sqlite3_result_null(context);
    sqlite3_result_int(context, decimals);
}

// msql_text(value, code): the text form of a stored value.
void TextFormOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    std::string text;
    if (TextForm(sqlite3_value_int(argv[1]), TextOf(argv[0]), text))
        return ResultText(context, text);
    sqlite3_result_value(context, argv[0]);
}

// msql_like(value, pattern): mSQL's LIKE, case-sensitive.
void Like(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    std::string glob = GlobFromLike(TextOf(argv[1]));
    std::string value(TextOf(argv[0]));
    sqlite3_result_int(context, sqlite3_strglob(glob.c_str(), value.c_str()) == 0);
}

void FreeRegex(void *compiled) {
    regfree(static_cast<regex_t *>(compiled));
    delete static_cast<regex_t *>(compiled);
}

// True when the extended regular expression `pattern` holds a
// back-reference (\1 to \9) outside a bracket expression, where a
// backslash is a plain character.
bool HasBackReference(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            if (++i < pattern.size() && pattern[i] >= '1' && pattern[i] <= '9') return true;
        } else if (pattern[i] == '[') {
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^') ++j;
            if (j < pattern.size() && pattern[j] == ']') ++j;  // a ']' first is a member
            for (; j < pattern.size() && pattern[j] != ']'; ++j) {
                // [:class:], [=equivalent=], [.collating.] run to their own ']'
                if (pattern[j] == '[' && j + 1 < pattern.size() &&
                    (pattern[j + 1] == ':' || pattern[j + 1] == '=' || pattern[j + 1] == '.')) {
                    std::size_t end = pattern.find(std::string{pattern[j + 1], ']'}, j + 2);
                    if (end == std::string_view::npos) break;
                    j = end + 1;
                }
            }
            i = j;
        }
    }
    return false;
}

// msql_rlike(value, pattern): a POSIX extended regular expression found in
// the value. The compiled pattern is kept for the rows of the statement.
// Back-references are refused: with them a match can take time exponential
// in the value, inside one call of regexec that no interrupt reaches;
// without them the matcher's time grows with the value's length alone.
void Rlike(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    auto *compiled = static_cast<regex_t *>(sqlite3_get_auxdata(context, 1));
    if (!compiled) {
        auto fresh = std::unique_ptr<regex_t>(new (std::nothrow) regex_t);
        if (!fresh) return sqlite3_result_error_nomem(context);
        std::string pattern(TextOf(argv[1]));
        if (HasBackReference(pattern))
            return sqlite3_result_error(
                context, "Back-references (\\1 to \\9) are refused in rlike patterns", -1);
        if (regcomp(fresh.get(), pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
            return sqlite3_result_error(context, "Bad regular expression", -1);
        compiled = fresh.release();
        sqlite3_set_auxdata(context, 1, compiled, FreeRegex);
        // SQLite may have freed it at once (out of memory): look again.
        compiled = static_cast<regex_t *>(sqlite3_get_auxdata(context, 1));
        if (!compiled) return sqlite3_result_error_nomem(context);
    }
    std::string value(TextOf(argv[0]));
    sqlite3_result_int(context, regexec(compiled, value.c_str(), 0, nullptr, 0) == 0);
}

void SoundexOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ResultText(context, Soundex(TextOf(argv[0])));
}

// msql_soundex_code(text): mSQL's numeric soundex.
void NumericSoundexOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    sqlite3_result_int64(context, NumericSoundex(TextOf(argv[0])));
}

// msql_chop(text)
void ChopOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    std::string_view chopped = Chopped(TextOf(argv[0]));
    sqlite3_result_text64(context, chopped.data(), chopped.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// msql_translate(text, from, to)
void TranslateOf(sqlite3_context *context, int, sqlite3_value **argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
    // TextOf's views stay valid: each argument is read as text once.
    std::string_view text = TextOf(argv[0]), from = TextOf(argv[1]), to = TextOf(argv[2]);
    ResultText(context, Translated(text, from, to));
}

// msql_cidr_holds(outer, inner): whether the network `outer` holds
// `inner` (NULL when either is NULL or no CIDR).
void CidrHoldsOf(sqlite3_context *context, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    std::string_view outer = TextOf(argv[0]), inner = TextOf(argv[1]);
    bool read = false;
    bool holds = CidrHolds(outer, inner, read);
    if (!read) return sqlite3_result_null(context);
    sqlite3_result_int(context, holds);
}

// msql_next_sequence(table): the sequence's value, which the read advances
// by its step.
void NextSequence(sqlite3_context *context, int, sqlite3_value **argv) {
    sqlite3 *db = sqlite3_context_db_handle(context);
    std::string sql = "UPDATE " + std::string(kSequenceTable) +
                      " SET value = value + step WHERE tbl = ?1 RETURNING value - step";
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_result_error(context, "No sequence defined for this table", -1);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    std::string_view table = TextOf(argv[0]);
    sqlite3_bind_text64(raw, 1, table.data(), table.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int code = sqlite3_step(raw);
    if (code != SQLITE_ROW) {
        if (code == SQLITE_DONE)
            return sqlite3_result_error(context, "No sequence defined for this table", -1);
        return sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    }
    long long value = sqlite3_column_int64(raw, 0);
    while (sqlite3_step(raw) == SQLITE_ROW) {
    }
    // Failing fails the statement, whose change of the sequence goes with it.
    if (value > kSequenceMax || value < 0)
        return sqlite3_result_error(context,
                                    ("The sequence has run out: its next value would be past " +
                                     std::to_string(kSequenceMax))
                                        .c_str(),
                                    -1);
    sqlite3_result_int64(context, value);
}

void User(sqlite3_context *context, int, sqlite3_value **) {
    ResultText(context, msql::EffectiveUserName());
}

// The connections the functions are registered on, with their catalog
// caches. A connection leaves the table when it closes, through the
// destructor of its marker function. A cache is used only by the thread
// using its connection.
std::mutex registeredLock;
std::unordered_map<sqlite3 *, std::unique_ptr<CatalogCache>> registered;

void Forget(void *db) {
    std::lock_guard<std::mutex> guard(registeredLock);
    registered.erase(static_cast<sqlite3 *>(db));
}

void Marker(sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_null(context); }

}  // namespace

std::string Soundex(std::string_view text) {
    // The digit for each letter A..Z; '0' for vowels and H, W, Y.
    static constexpr char kCodes[] = "01230120022455012623010202";
    std::string code;
    char last = 0;
    for (char c : text) {
        // ASCII letters only: the table has no code for any other byte.
        if (!IsAsciiLetter(c)) continue;
        char upper = ToAsciiUpper(c);
        char digit = kCodes[upper - 'A'];
        if (code.empty()) {
            code += upper;
        } else if (digit != '0' && digit != last) {
            code += digit;
            if (code.size() == 4) break;
        }
        if (upper != 'H' && upper != 'W') last = digit;
    }
    if (!code.empty()) code.resize(4, '0');
    return code;
}

std::uint32_t NumericSoundex(std::string_view text) {
    // The digit for each letter A..Z.
    static constexpr char kCodes[] = "01230120022455012623010202";
    std::uint32_t code = 0;
    int last = -1;  // no letter yet
    for (char c : text) {
        if (!IsAsciiLetter(c)) continue;
        int letter = ToAsciiUpper(c) - 'A';
        int digit = kCodes[letter] - '0';
        if (last < 0) {
            code = static_cast<std::uint32_t>(letter) * 8 + static_cast<std::uint32_t>(digit);
            last = digit;
        } else if (digit != 0 && digit != last) {
            code = code * 8 + static_cast<std::uint32_t>(digit);
            last = digit;
        }
    }
    return code;
}

std::string_view Chopped(std::string_view text) {
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

namespace {

// A list of translate(), its ranges written out.
std::string ExpandedRanges(std::string_view list) {
    std::string bytes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto low = static_cast<unsigned char>(list[i]);
        if (i + 2 < list.size() && list[i + 1] == '-' &&
            static_cast<unsigned char>(list[i + 2]) >= low) {
            for (unsigned c = low; c <= static_cast<unsigned char>(list[i + 2]); ++c)
                bytes += static_cast<char>(c);
            i += 2;
        } else {
            bytes += list[i];
        }
    }
    return bytes;
}

}  // namespace

std::string Translated(std::string_view text, std::string_view from, std::string_view to) {
    std::string source = ExpandedRanges(from), target = ExpandedRanges(to);
    int map[256];
    for (int &byte : map) byte = -1;
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i) {
        int &byte = map[static_cast<unsigned char>(source[i])];
        if (byte < 0) byte = static_cast<unsigned char>(target[i]);
    }
    std::string result(text);
    for (char &c : result) {
        int byte = map[static_cast<unsigned char>(c)];
        if (byte >= 0) c = static_cast<char>(byte);
    }
    return result;
}

CatalogCache *RegisterFunctions(sqlite3 *db) {
    {
        std::lock_guard<std::mutex> guard(registeredLock);
        if (auto found = registered.find(db); found != registered.end()) return found->second.get();
    }
    struct Function {
        const char *name;
        int arguments;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
        bool pure;
    };
    static constexpr Function kFunctions[] = {
        {"msql_store", 5, Store, true},
        {"msql_text", 2, TextFormOf, true},
        {"msql_like", 2, Like, true},
        {"msql_rlike", 2, Rlike, true},
        {"msql_soundex", 1, SoundexOf, true},
        {"msql_next_sequence", 1, NextSequence, false},
        {"msql_user", 0, User, false},
        {"msql_decimals", 1, DecimalsOf, true},
        {"msql_soundex_code", 1, NumericSoundexOf, true},
        {"msql_chop", 1, ChopOf, true},
        {"msql_translate", 3, TranslateOf, true},
        {"msql_cidr_holds", 2, CidrHoldsOf, true},
    };
    for (const Function &function : kFunctions) {
        int flags = SQLITE_UTF8 | (function.pure ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, function.name, function.arguments, flags, nullptr,
                                       function.call, nullptr, nullptr, nullptr) != SQLITE_OK)
            return nullptr;
    }
    CatalogCache *cache = nullptr;
    {
        auto fresh = std::make_unique<CatalogCache>();
        cache = fresh.get();
        std::lock_guard<std::mutex> guard(registeredLock);
        registered[db] = std::move(fresh);
    }
    // On failure SQLite calls Forget itself, so the lock is not held here.
    if (sqlite3_create_function_v2(db, "msql_registered", 0, SQLITE_UTF8, db, Marker, nullptr,
                                   nullptr, Forget) != SQLITE_OK)
        return nullptr;
    return cache;
}

}  // namespace msql::lang
