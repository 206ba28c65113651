// functions.h - the SQLite functions translated statements call: mSQL's
// matching operators, the checks of values bound or computed, text forms,
// sequences and the user's name.
#ifndef MSQLCLIENT_MSQLSQL_FUNCTIONS_H
#define MSQLCLIENT_MSQLSQL_FUNCTIONS_H

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace msql::lang {

struct CatalogCache;

// Registers the functions on `db` once per connection, and gives the
// catalog cache kept for the connection until it closes. Null when SQLite
// refused a function.
CatalogCache *RegisterFunctions(sqlite3 *db);

// The Soundex code of `text` (a letter and three digits; "" for a text
// without letters).
std::string Soundex(std::string_view text);

}  // namespace msql::lang

#endif
