// functions.h - the SQLite functions translated statements call: mSQL's
// matching operators, the checks of values bound or computed, text forms,
// sequences and the user's name.
#ifndef MSQLCLIENT_MSQLSQL_FUNCTIONS_H
#define MSQLCLIENT_MSQLSQL_FUNCTIONS_H

#include <sqlite3.h>

#include <cstdint>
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

// mSQL's soundex(): its numeric code of `text`. Each letter has a digit
// (b f p v 1, c g j k q s x z 2, d t 3, l 4, m n 5, r 6, any other 0). The
// code starts as the first letter's place in the alphabet (A = 0) times 8
// plus its digit; each later letter whose digit is not 0 and differs from
// the last one taken adds it as the next octal digit. Letters of digit 0
// are passed without clearing the last one; bytes that are no ASCII letter
// are passed; there is no cut to a few digits, and the sum wraps as a
// 32-bit unsigned number. "" (no letter) is 0.
std::uint32_t NumericSoundex(std::string_view text);

// mSQL's chop(): `text` without its last byte ("" stays "").
std::string_view Chopped(std::string_view text);

// mSQL's translate(): each byte of `text` found in `from` replaced by the
// byte at the same place of `to`. Both lists may hold ranges, "A-D" for
// ABCD (a '-' first or last, or before a lower byte, stands for itself); a
// byte of `from` that has no counterpart in `to` is kept, and where `from`
// names a byte twice the first place counts.
std::string Translated(std::string_view text, std::string_view from, std::string_view to);

}  // namespace msql::lang

#endif
