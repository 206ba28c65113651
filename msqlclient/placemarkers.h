// placemarkers.h - finding the placemarkers of a statement text: the `?`
// marks that bind values stand for, outside literals, quoted names and
// comments, and the named forms that a caller binding values by position
// must refuse.
//
// Each engine's language quotes in its own way, and the scan follows the
// one the statement goes to:
//
//   form                      kMsql (embedded, mSQL server)   kPostgres
//   '...'                     \ escapes the next character;   '' stands for ';
//                             '' stands for '                 \ is a character
//   E'...'                    (as '...')                      \ escapes, '' too
//   "..."                     a name, to the next "           a name; "" inside
//   `...`                     a name, to the next `           not a quote
//   [...]                     not a quote                     not a quote (arrays)
//   $tag$...$tag$             not a quote                     a string
//   -- to the end of the line comment                         comment
//   /* ... */                 comment, not nested             comment, nested
//   # to the end of the line  comment                         an operator
//   ??                        two placemarkers                one literal ?
//   named: ?NNN :name @name   refused                         refused: $N only
//          $name
//
// An engine that numbers its placemarkers ($1, $2, ... for PostgreSQL)
// rewrites the text at the offsets found here (RewritePlacemarkers).
#ifndef MSQLCLIENT_PLACEMARKERS_H
#define MSQLCLIENT_PLACEMARKERS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace msql {

enum class Quoting { kMsql, kPostgres };

struct Placemarkers {
    std::vector<std::size_t> offsets;  // of each `?`, in the order of the text
    std::vector<std::size_t> literal;  // of each `??` that stands for one `?`
    std::string_view firstNamed;       // the first named placemarker, "" when none
};

Placemarkers FindPlacemarkers(std::string_view text, Quoting quoting);

// The text with each placemarker of `marks` written $1, $2, ... and each
// literal `??` as `?`.
std::string RewritePlacemarkers(std::string_view text, const Placemarkers &marks);

}  // namespace msql

#endif
