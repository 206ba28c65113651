// translate.h - mSQL's statement forms into SQLite SQL.
//
// A recursive-descent parser (parser.h) for the statements of mSQL's
// language (SELECT, INSERT, UPDATE, DELETE, CREATE/DROP TABLE, INDEX and
// SEQUENCE). While it parses, it checks names against the catalog, converts
// literals to the stored forms of the fields they meet, and writes the
// statement SQLite runs, using the functions the front end registers
// (msql_*) where SQLite has no operator of the same meaning.
#ifndef MSQLCLIENT_MSQLSQL_TRANSLATE_H
#define MSQLCLIENT_MSQLSQL_TRANSLATE_H

#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang {

struct Translation {
    enum Outcome {
        PassOn,       // not one of mSQL's forms: SQLite takes the text as written (`error`
                      // is mSQL's message, for when SQLite cannot read it either)
        Run,          // `sql` is the one statement to run
        Define,       // `steps` make a table, index or sequence, counted as one row
        Failed,       // `error` is mSQL's message
        SyntaxError,  // `error` is mSQL's message, unless SQLite reads the text itself
        UnknownName   // `error` is mSQL's message, unless SQLite knows the name
    } outcome = PassOn;
    std::string sql;
    std::vector<std::string> steps;
    std::string error;
    // Run: one entry per result column of a SELECT, when its translation
    // knows them all.
    std::vector<ResultColumn> columns;
    // Run: statements made before `sql` (the note of the highest row number
    // a DELETE may take).
    std::vector<std::string> before;
    // Run: the values bound to an INSERT that are checked and converted
    // before they are bound, whose "?N" the SQL uses bare. The placemarkers
    // of their decimals follow those written.
    std::vector<BoundField> bound;
    // Run: the twin of an INSERT whose `sql` numbers its first row past
    // every row deleted from its table, which leaves the number to SQLite
    // (see NumberInsert); it numbers alike once `sql` has run, while nothing
    // else has changed the table in the same write transaction. "" if none.
    std::string numbered;
    // Run: whether the same text would translate to the same `sql` for as
    // long as the schema stays as it is. A read of the clock or of a
    // sequence is made at translation time, so such a text is not.
    bool repeatable = true;
    // Run: the literals of a SELECT, UPDATE or DELETE left to placemarkers
    // of their own (only when asked for), with the values they bind for
    // this text.
    std::vector<LiftedLiteral> lifted;
    std::vector<Stored> liftedValues;
};

// mSQL's LIKE pattern ('%', '_', '\\' escaping the next character) as a
// GLOB pattern, which SQLite matches case-sensitively.
std::string GlobFromLike(std::string_view like);

// Translates the one statement in `text`; with `lift`, its literals
// compared with fields or stored by an UPDATE may be lifted
// (Translation::lifted).
Translation Translate(std::string_view text, Catalog &catalog, bool lift = false);

}  // namespace msql::lang

#endif
