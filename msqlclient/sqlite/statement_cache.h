// statement_cache.h - compiled statements kept by their text.
//
// A batch job runs one INSERT or UPDATE text again and again with other
// bound values, a script one query again and again (SQLOPEN of one
// prepared statement, a count read in a loop), or texts that differ only
// in the values written in them (a point SELECT by key in a loop).
// Translating it and compiling it (with the triggers of its table) costs
// several times what running it does, so the embedded engine keeps the
// last few compiled statements that change rows or read them and runs them
// again while the schema stays as it was when they were compiled: for the
// same text, or for a text whose literals differ only where the
// translation lifted them to placemarkers (lang::LiftedLiteral).
#ifndef MSQLCLIENT_SQLITE_STATEMENT_CACHE_H
#define MSQLCLIENT_SQLITE_STATEMENT_CACHE_H

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/msqlsql/types.h"
#include "msqlclient/sqlite/msqlsql/values.h"
#include "msqlclient/sqlite/columns.h"
#include "msqlclient/sqlite/handles.h"

namespace msql {

class SqliteStatementCache {
public:
    static constexpr std::size_t kCapacity = 16;

    struct Kept {
        std::string text;  // the text, or its key (lang::TextLiterals) when it has literals
        // Its literals as written (lang::TextLiterals::written); a text with
        // other values where they are lifted is served too.
        std::vector<std::string> literals = {};
        std::vector<lang::LiftedLiteral> lifted = {};  // the translation's (Prepared::lifted)
        SqliteStatement statement;
        bool translated = false;  // compiled from the front end's translation of the text
        std::vector<lang::BoundField> bound = {};      // the translation's (Prepared::bound)
        std::string numbered = {};                     // its twin's text (Prepared::numbered)
        SqliteStatement numberedStatement = {};        // compiled when first run
        std::vector<lang::ResultColumn> columns = {};  // a query's (Prepared::columns)
        std::unique_ptr<ColumnReader> reader = {};     // a query's, once it ran (StoreRows)
        unsigned long long serial = 0;                 // no two kept have the same
        std::vector<char> liftedAt = {};               // per literal, whether lifted: made by Keep
    };

    // What is kept for `text` (a text's key) with the literals `written`,
    // the statement reset and without bindings, when the schema is still at
    // `schemaVersion` (every statement kept under an older version is
    // dropped); null otherwise. It stays owned here, valid until the next
    // call.
    Kept *Find(std::string_view text, std::span<const std::string_view> written,
               long long schemaVersion);

    // Keeps `kept` (its statement reset and without bindings), compiled at
    // `schemaVersion`, in place of the one used least recently when full.
    void Keep(long long schemaVersion, Kept kept);

    // Whether `text` was asked about here among the last kCapacity texts
    // asked about, which it then is: a query is kept from its second run
    // on, so that the many run once do not push out what runs again.
    bool SeenBefore(std::string_view text);

    // Drops every statement: before the database closes, and after a
    // definition that the schema's version does not show (a sequence).
    void Clear() { entries_.clear(); }

private:
    void Forget(long long schemaVersion);
    // The most recently used last; each on its own, so that a statement
    // kept or used moves a pointer, not its texts.
    std::vector<std::unique_ptr<Kept>> entries_;
    std::array<std::size_t, kCapacity> seen_{};  // hashes of the texts SeenBefore was asked about
    std::size_t nextSeen_ = 0;
    long long version_ = -1;
    unsigned long long serials_ = 0;
};

}  // namespace msql

#endif
