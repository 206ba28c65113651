// type_oids.h - the mSQL type code and length of a PostgreSQL result column.
#ifndef MSQLCLIENT_POSTGRES_TYPE_OIDS_H
#define MSQLCLIENT_POSTGRES_TYPE_OIDS_H

#include <string_view>

namespace msql {

// What a column's PostgreSQL type says about it.
struct PgColumnType {
    int type;               // *_TYPE code
    int length;             // meaningless when lengthFromValues
    bool lengthFromValues;  // length is the longest value's (text, unsized varchar, ...)
    bool addressFamily;     // inet/cidr: IPv6 codes when a value holds a ':'
};

// Maps type `oid` with modifier `typmod` (PQftype, PQfmod; -1 for none):
// integers, numeric, floats, money, char and varchar with their length,
// text, date, time, timestamp, inet, cidr, bool, bytea, ...; any other type
// reads as TEXT with the longest value's length.
PgColumnType MapPgType(unsigned oid, int typmod);

// For an inet or cidr column that held `text`: its IPv6 type and length
// when the value is an IPv6 address.
void NoteAddress(PgColumnType &column, std::string_view text);

// True when a PostgreSQL column can read as mSQL type `type` (through
// MapPgType and NoteAddress): the types a PostgreSQL connection lists in its
// DATATYPES.
bool PgGivesType(int type);

}  // namespace msql

#endif
