// sql_filler.h - reading SQL text around the statement proper: the
// blanks, comments and empty statements that may come before or after the
// one statement a query is allowed to hold.
#ifndef MSQLCLIENT_SQL_FILLER_H
#define MSQLCLIENT_SQL_FILLER_H

#include <string_view>

namespace msql {

// The first character of `text` that is not a blank, a ';' or part of an SQL
// comment ("-- ..." to the end of the line, "/* ... */", an unclosed block
// comment running to the end). Points at the terminating NUL when there is
// nothing else.
const char *SkipFiller(const char *text);

// The same for a text of known length: the rest of `text` from there.
std::string_view SkipFiller(std::string_view text);

}  // namespace msql

#endif
