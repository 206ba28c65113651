// field_types.cpp - declared SQL types to mSQL type codes.
#include "msqlclient/sqlite/field_types.h"

#include <climits>
#include <string>
#include <string_view>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/types.h"
#include "support/ascii.h"

namespace msql {
namespace {

// Works out a column's mSQL type code and length. MapDeclaredType splits the declaration into base
// name and size, then tries exact names, the other types of mSQL's language, and last SQLite's
// substring rules; the first match wins, so the order matters. Where the declaration does not
// settle the answer, flags in the result ask the caller to measure the rows. ListFields does that
// and hands the summary to TypeFromValues.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A size in the declaration is ignored for these types: INT(11) still has length 4.
DeclaredType Fixed(int type, int length) { return {type, length, false, false}; }

// A sized type: the size given in parentheses, else the longest value.
DeclaredType Sized(int type, long size) {
    // A negative size means none was given; the 0 is then a placeholder, and lengthFromValues
    // tells the caller to measure.
    if (size < 0) return {type, 0, true, false};
    return {type, size > INT_MAX ? INT_MAX : static_cast<int>(size), false, false};
}

}  // namespace

DeclaredType MapDeclaredType(const char *declared) {
    if (!declared) return {CHAR_TYPE, 0, true, true};
    std::string_view text(declared);
    lang::DeclaredParts parts = lang::SplitDeclared(text);
    // VARCHAR(20) gives 20 and a bare CHAR gives -1. A declared 0 stays a real size, so it does
    // not lead to measuring.
    long size = parts.number && parts.size >= 0 ? parts.size : -1;
    // Upper-casing lets "int" and "INT" match the same literals below.
    std::string name = AsciiUpper(Trim(parts.base));
    if (name.empty()) return {CHAR_TYPE, 0, true, true};

    if (name == "INT" || name == "INTEGER" || name == "SMALLINT" || name == "BIGINT" ||
        name == "TINYINT" || name == "MEDIUMINT")
        return Fixed(INT_TYPE, 4);
    if (name == "CHAR" || name == "VARCHAR" || name == "CHARACTER" || name == "NCHAR" ||
        name == "NVARCHAR" || name == "CHARACTER VARYING")
        return Sized(CHAR_TYPE, size);
    if (name == "REAL" || name == "FLOAT" || name == "DOUBLE" || name == "DOUBLE PRECISION")
        return Fixed(REAL_TYPE, 8);
    // Only the exact name keeps TEXT_TYPE; a longer name caught by the substring test for TEXT
    // below becomes CHAR_TYPE.
    if (name == "TEXT") return Sized(TEXT_TYPE, size);
    if (name == "IDENT") return Fixed(IDENT_TYPE, 4);
    if (name == "DATE") return Fixed(DATE_TYPE, 4);
    if (name == "UINT") return Fixed(UINT_TYPE, 4);
    if (name == "MONEY") return Fixed(MONEY_TYPE, 4);
    if (name == "TIME") return Fixed(TIME_TYPE, 4);
    // The other types of mSQL's language: INT8, UINT64, IPV4, DATETIME, ...
    if (lang::ColumnType other = lang::TypeFromDeclared(text); other.code > TIME_TYPE)
        return Fixed(other.code, other.length);

    // Other names: SQLite's own affinity rules decide, in their order.
    if (name.find("INT") != std::string::npos) return Fixed(INT_TYPE, 4);
    if (name.find("CHAR") != std::string::npos || name.find("CLOB") != std::string::npos ||
        name.find("TEXT") != std::string::npos)
        return Sized(CHAR_TYPE, size);
    if (name.find("REAL") != std::string::npos || name.find("FLOA") != std::string::npos ||
        name.find("DOUB") != std::string::npos)
        return Fixed(REAL_TYPE, 8);
    // BLOB, NUMERIC, DATETIME, BOOLEAN, ...: what the values are.
    return {CHAR_TYPE, 0, true, true};
}

void TypeFromValues(const ValueSummary &values, int &type, int &length) {
    // Capped before the cast, since a size_t can exceed what the int length holds.
    std::size_t longest = values.longest > INT_MAX ? INT_MAX : values.longest;
    // The widest kind seen wins: 7 and 2.5 give REAL_TYPE with length 8, while 7 and 'abcd' give
    // CHAR_TYPE with length 4.
    if (values.sawText) {
        type = CHAR_TYPE;
        length = static_cast<int>(longest);
    } else if (values.sawReal) {
        type = REAL_TYPE;
        length = 8;
    } else if (values.sawInteger) {
        type = INT_TYPE;
        length = 4;
    } else {
        // Reached when no flag is set, as for a table without rows, where ListFields reads the
        // NULL results of max() as 0.
        type = NULL_TYPE;
        length = 0;
    }
}

}  // namespace msql
