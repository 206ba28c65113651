// field_types.h - the mSQL type code and length of a column, from its
// declared SQL type or, for a column without one, from its values.
#ifndef MSQLCLIENT_SQLITE_FIELD_TYPES_H
#define MSQLCLIENT_SQLITE_FIELD_TYPES_H

#include <cstddef>

namespace msql {

// What a declared type says about a column.
struct DeclaredType {
    int type;               // *_TYPE code; meaningless when fromValues
    int length;             // meaningless when lengthFromValues or fromValues
    bool lengthFromValues;  // length is the longest value's (TEXT, CHAR without a size)
    bool fromValues;        // no usable declaration: type and length follow the values
};

// Maps a declared type such as "VARCHAR(20)" or "int" (null for none).
DeclaredType MapDeclaredType(const char *declared);

// The values one column held, for a type taken from them.
struct ValueSummary {
    bool sawInteger = false;
    bool sawReal = false;
    bool sawText = false;
    std::size_t longest = 0;  // bytes of the longest value's text
};

// Type and length of a column whose type follows its values: integer 1/4,
// real 3/8, text (also mixed) 2 with the longest value; NULL_TYPE with
// length 0 when it held no value but NULL.
void TypeFromValues(const ValueSummary &values, int &type, int &length);

}  // namespace msql

#endif
