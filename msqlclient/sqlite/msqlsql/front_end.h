// front_end.h - mSQL's language before the embedded engine's SQLite.
//
// The embedded engine hands every statement to Prepare, which translates
// the forms of mSQL's language for SQLite (and runs CREATE/DROP of tables,
// indexes and sequences itself), and turns SQLite's messages into mSQL's
// words with EngineMessage. Statements in none of mSQL's forms go to SQLite
// as written. Other engines send the text to their server unchanged and do
// not use this layer.
#ifndef MSQLCLIENT_MSQLSQL_FRONT_END_H
#define MSQLCLIENT_MSQLSQL_FRONT_END_H

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/types.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang {

struct Prepared {
    std::string sql;    // the statement SQLite runs, when not `done` ("": the text as
                        // written); its placemarkers are "?N", the N-th written
    bool done = false;  // a definition, already made: mSQL counts it as one row
    // Whether the statement `sql` (or the text itself) may be kept and run
    // again for the same text while the schema stays the same: not a
    // definition, nothing made before it, nothing read at translation time.
    bool repeatable = false;
    // The values bound to `sql` that are checked and converted as they are
    // bound (BindStored); the other placemarkers take the values as texts.
    std::vector<BoundField> bound;
    // The twin of an INSERT `sql` that leaves its rows' numbers to SQLite
    // (Translation::numbered), or "".
    std::string numbered;
    // How mSQL reports the result columns of a query `sql`, one per column
    // of its result (hidden ones included), where SQLite cannot tell;
    // empty when SQLite's own description holds for every column.
    std::vector<ResultColumn> columns;
    // The literals `sql` leaves to placemarkers of their own (asked for with
    // `lift`), and the values they bind for this text.
    std::vector<LiftedLiteral> lifted;
    std::vector<Stored> liftedValues;
};

// Prepares the statement `text` for `db`. False, with mSQL's message in
// `error`, when the statement is refused; nothing has changed then.
// `schemaVersion`: the schema's version as the caller has just read it, if
// it has (see SqliteCatalog). Once `stop` (when given) is set, the
// translation ends failing with "interrupted".
// With `lift`, literals compared with fields or stored by an UPDATE may be
// lifted (Prepared::lifted).
bool Prepare(sqlite3 *db, std::string_view text, Prepared &prepared, std::string &error,
             long long schemaVersion = kSchemaVersionUnread,
             const std::atomic<bool> *stop = nullptr, bool lift = false);

// A text's number and string literals apart from the rest of it, so that a
// statement compiled for one text, its literals lifted, can be found for
// another that differs only in their values.
struct TextLiterals {
    std::string key;  // the text with each literal replaced by a marker of its kind (a NUL first)
    std::vector<std::string_view> written;  // each literal as written, in order
    std::vector<std::string> values;        // each as LiftedValue reads it (and maybe more)
};

// False, leaving `literals` unusable, for a text without literals, one the
// front end cannot split into tokens, and one whose literals are never
// lifted (not a SELECT, UPDATE or DELETE): its key is then the text itself.
bool SplitLiterals(std::string_view text, TextLiterals &literals);

// The values the literals `lifted` of another text bind for `literals`;
// false when one of them would not be bound (LiftedValue).
bool LiftedValues(const std::vector<LiftedLiteral> &lifted, const TextLiterals &literals,
                  std::vector<Stored> &values);

// The step and next value of the sequence on `table`. False with mSQL's
// message when the table has none.
bool ReadSequence(sqlite3 *db, std::string_view table, int &step, int &value, std::string &error);

// SQLite's name of the table mSQL names `name` (case-sensitively) in `db`;
// "" when there is none.
std::string StoredTableName(sqlite3 *db, std::string_view name);

// Notes the highest row number of the table SQLite names `stored`, before
// a statement the front end passes on as written deletes from it, so that
// mSQL's rule (no row number given again) holds on that path too. False,
// with SQLite's message, when it cannot.
bool NoteDeletes(sqlite3 *db, std::string_view stored, std::string &error);

// mSQL's words for an SQLite failure message, where mSQL has them.
std::string EngineMessage(std::string message);

// The text form of column `index` of the current row of `statement`, whose
// field is of mSQL type `code`. False when the value needs no conversion
// (NULL, or a type stored as shown).
bool ColumnText(sqlite3_stmt *statement, int index, int code, std::string &out);

// How mSQL reports column `index` of the `count` result columns of a
// query whose translation gave `columns` (Prepared::columns) where SQLite
// cannot tell (a system variable, a function's result, a field read through
// a table's alias): null when SQLite's own description holds.
const ResultColumn *ResultColumnOf(const std::vector<ResultColumn> &columns, int count, int index);

// The mSQL type code of a column declared as `declared` when its values are
// stored in another form than they are shown (0 otherwise).
int StoredFormType(const char *declared);

}  // namespace msql::lang

#endif
