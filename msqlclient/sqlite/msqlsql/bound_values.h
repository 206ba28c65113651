// bound_values.h - values bound to the first row of an INSERT, checked and
// converted for their fields on the way in (see BoundField).
#ifndef MSQLCLIENT_MSQLSQL_BOUND_VALUES_H
#define MSQLCLIENT_MSQLSQL_BOUND_VALUES_H

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "msqlclient/sqlite/msqlsql/types.h"

namespace msql::lang {

// Binds the text `value` (not NULL) to `field`'s placemarker of `statement`
// in the field's stored form, as msql_store would have made it when the
// row is written, and its decimals to theirs. `value` stays valid until the
// statement is reset. SQLite's code; SQLITE_ERROR with mSQL's message in
// `error` for a value the field does not take.
int BindStored(sqlite3_stmt *statement, const BoundField &field, std::string_view value,
               std::string &error);

}  // namespace msql::lang

#endif
