// pg_placemarkers.h - mSQL-style `?` placemarkers in PostgreSQL's numbered
// form ($1, $2, ...), which is what PQexecParams binds values to.
#ifndef MSQLCLIENT_PG_PLACEMARKERS_H
#define MSQLCLIENT_PG_PLACEMARKERS_H

#include <string>
#include <string_view>

namespace msql {

// Writes `text` to `numbered` with every `?` that stands in the statement
// itself replaced by $1, $2, ... in order; a `?` inside a quoted literal or
// identifier ('...', E'...', "..."), a dollar-quoted string ($tag$...$tag$)
// or a comment (-- to the end of the line, nested /* */) stays as it is.
// Returns the number of placemarkers replaced.
int NumberPlacemarkers(std::string_view text, std::string &numbered);

}  // namespace msql

#endif
