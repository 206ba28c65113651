// values.h - checking values on their way into an mSQL column and turning
// stored values back into mSQL's text forms.
//
// Values are stored in forms that SQLite compares and sorts by value and
// that the sqlite3 tool still shows readably: DATE as 1997-01-01, TIME as
// 08:30:00, DATETIME as 2024-12-24 10:11:12, IPV4 as 192.168.001.020 (each
// part in three digits), IPV6 in all eight groups of four digits, CIDRs
// with a fixed-width prefix, MONEY as a real of whole cents, UINT64 as a
// 20-digit text. The text forms mSQL shows are made on the way out.
#ifndef MSQLCLIENT_MSQLSQL_VALUES_H
#define MSQLCLIENT_MSQLSQL_VALUES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "msqlclient/sqlite/msqlsql/types.h"

namespace msql::lang {

// What a value was written as.
enum class ValueKind { Integer, Real, String };

// A value in its stored form.
struct Stored {
    enum Kind { Integer, Real, Text } kind = Text;
    long long integer = 0;
    std::string text;  // Real: the number's text; Text: the text
};

// Converts `value`, written as `kind`, for the field `field` of `type`:
// mSQL's checks of range and format, CHAR cut to its length. `loose` (for
// values bound or computed, which arrive as texts) takes a text that reads
// as a number for a numeric field and a number for a text field;
// `computed` (a value computed from fields, SET d = d) also its stored
// form. False with mSQL's message in `error`.
bool ToStored(ColumnType type, ValueKind kind, std::string_view value, std::string_view field,
              bool loose, Stored &out, std::string &error, bool computed = false);

// A literal compared with a field or stored into one by an UPDATE that
// the translation leaves to a placemarker of its own: the statement compiled then serves every text
// that differs from it only in such literals, each bound as the integer or
// text the translation would have written in its place.
struct LiftedLiteral {
    std::size_t literal = 0;  // which of the text's number and string literals, from 0
    int placemarker = 0;      // the "?N" it is bound to, after those written
    ValueKind kind = ValueKind::String;
    bool negative = false;  // a number with a '-' before it
    ColumnType type;        // the field's when it converts the value; code 0: taken as written
    std::string field;      // the field's name, for the conversion
    bool loose = true;      // converted as a comparison does; false: as a value stored
};

// The value `lifted` binds for the literal written as `value` (a string's
// decoded text, a number's digits without their sign). False when the
// translation would not write it as an integer or a text (a REAL, a number
// past 64 bits) or the field refuses it.
bool LiftedValue(const LiftedLiteral &lifted, std::string_view value, Stored &out);

// Whether ToStored stores `value`, written as `kind`, for a field of
// `type` as the very text given (a string into a text field it fits).
bool StoredAsGiven(ColumnType type, ValueKind kind, std::string_view value);

// Whether mSQL type `code` is one of the integer types. A decimal number
// goes into such a field truncated toward zero (1.5 as 1, -2.7 as -2).
bool IsIntegerType(int code);

// The SQL literal for a stored value, and for the text `text`.
std::string SqlLiteral(const Stored &value);
std::string SqlTextLiteral(std::string_view text);

// The text form of a value stored as `stored` in a field of type `code`
// (one that StoredDiffers). Also reads the forms a database made before the
// front end holds (dates as typed, money with more decimals). False when
// the value is in no form of the type: it is then shown as it is.
bool TextForm(int code, std::string_view stored, std::string &out);

// Whether the network `outer` holds the network `inner`, both CIDRs of one
// family in the stored or the text form: `outer`'s prefix is no longer
// than `inner`'s, and their addresses agree in its bits (a network holds
// itself). False, with `read` false, when either is no CIDR.
bool CidrHolds(std::string_view outer, std::string_view inner, bool &read);

// MONEY's text form of `value`: two decimals, cut rather than rounded.
std::string MoneyText(double value);

// REAL values show as many decimals as the literal they were stored from:
// the number of digits after the point of `literal` (a plain decimal, an
// optional sign before it), or -1 when it is written otherwise (with an
// exponent, or not a number), and is then shown in its shortest form.
int LiteralDecimals(std::string_view literal);

// The most decimals a REAL is shown with: a double has no digits further.
inline constexpr int kMostDecimals = 1100;

// Today's date and the current time (local) in their stored forms.
std::string StoredToday();
std::string StoredNow();

}  // namespace msql::lang

#endif
