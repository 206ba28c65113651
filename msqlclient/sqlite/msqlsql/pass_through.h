// pass_through.h - the literals of a statement that SQLite reads as
// written (a subquery, UNION, WITH, INSERT ... SELECT, CREATE TABLE ... AS:
// forms the translator leaves to SQLite).
//
// A field of a type whose stored form differs from its text form (DATE,
// TIME, MONEY, IPV4, CIDR, UINT64 ...) compares and stores only values in
// the stored form. So in such a statement each literal that meets such a
// field is put in its stored form, as a plain statement's would be:
//
//   field op literal, literal op field       op one of = == <> != < <= > >=
//   field [NOT] BETWEEN literal AND literal
//   field [NOT] IN (literal, ...)
//   INSERT INTO t [(fields)] SELECT literal, ...: by position, into t's field
//
// What the front end cannot see the meaning of is refused, with a message
// "The front end cannot translate ...: ..." that names the field and the
// part of the statement: a placemarker or a
// computed value meeting such a field, such a field inside an expression
// while the statement holds literals, an unqualified name that more than
// one table holds with different types, a value INSERT ... SELECT would
// store in another form than the field's, and CREATE TABLE ... AS over such
// a field (the new table would lose its type). Nothing is ever stored in a
// form the engine does not read back.
#ifndef MSQLCLIENT_MSQLSQL_PASS_THROUGH_H
#define MSQLCLIENT_MSQLSQL_PASS_THROUGH_H

#include <string>
#include <string_view>

#include "msqlclient/sqlite/msqlsql/catalog.h"

namespace msql::lang {

struct PassThrough {
    bool refused = false;
    std::string error;  // refused: mSQL's message, or why the front end cannot translate it
    std::string sql;    // the text to run, "" when it is the statement as written
};

PassThrough TranslatePassThrough(std::string_view text, Catalog &catalog);

}  // namespace msql::lang

#endif
