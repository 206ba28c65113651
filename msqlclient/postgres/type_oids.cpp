// type_oids.cpp - PostgreSQL's built-in types, by their fixed OIDs, to mSQL
// type codes.
#include "msqlclient/postgres/type_oids.h"

#include "msqlclient/msql.h"

namespace msql {
namespace {

// The OIDs of PostgreSQL's built-in types (catalog/pg_type.h); they never
// change between server versions.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kCidr = 650,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kInet = 869,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestamptz = 1184,
    kTimetz = 1266,
    kNumeric = 1700,
};

// The header PostgreSQL counts in the modifier of char(n) and varchar(n).
constexpr int kVarHeader = 4;
// name holds at most NAMEDATALEN - 1 bytes.
constexpr int kNameLength = 63;

// Every type code MapPgType and NoteAddress give.
constexpr int kGivenTypes[] = {
    INT16_TYPE, INT_TYPE,      INT64_TYPE, UINT_TYPE, REAL_TYPE,  MONEY_TYPE, CHAR_TYPE, DATE_TYPE,
    TIME_TYPE,  DATETIME_TYPE, IPV4_TYPE,  IPV6_TYPE, CIDR4_TYPE, CIDR6_TYPE, BYTE_TYPE, TEXT_TYPE,
};

// The length stands as given; Append leaves it alone.
PgColumnType Fixed(int type, int length) { return {type, length, false, false}; }
// The length starts at 0 and Append raises it to the longest value met.
PgColumnType FromValues(int type) { return {type, 0, true, false}; }

}  // namespace

// Chooses by the type's OID; `typmod` matters only for char(n) and varchar(n). Types without a
// case, such as uuid or json, come out as TEXT with their length taken from the values.
PgColumnType MapPgType(unsigned oid, int typmod) {
    switch (oid) {
        case kInt2:
            return Fixed(INT16_TYPE, 2);
        case kInt4:
            return Fixed(INT_TYPE, 4);
        case kInt8:
            return Fixed(INT64_TYPE, 8);
        case kOid:
            return Fixed(UINT_TYPE, 4);
        case kFloat4:
            return Fixed(REAL_TYPE, 4);
        case kFloat8:
        // PgColumnDefinition stores MONEY and UINT64 as numeric too, so such columns map to REAL
        // here and only their comment gives the mSQL type back.
        case kNumeric:
            return Fixed(REAL_TYPE, 8);
        case kMoney:
            return Fixed(MONEY_TYPE, 8);
        case kBool:
        case kChar:
            return Fixed(CHAR_TYPE, 1);
        case kName:
            return Fixed(CHAR_TYPE, kNameLength);
        case kBpchar:
        case kVarchar:
            // varchar(20) has the modifier 24, which gives length 20. Without a limit the modifier
            // is -1, and the length comes from the values.
            if (typmod >= kVarHeader) return Fixed(CHAR_TYPE, typmod - kVarHeader);
            return FromValues(CHAR_TYPE);
        case kDate:
            return Fixed(DATE_TYPE, 4);
        case kTime:
        case kTimetz:
            return Fixed(TIME_TYPE, 4);
        case kTimestamp:
        case kTimestamptz:
            return Fixed(DATETIME_TYPE, 5);
        case kInet:
            // Both families share this OID, so IPv4 is assumed until NoteAddress sees an IPv6
            // value; a column with no values or only NULLs stays IPv4.
            return {IPV4_TYPE, 4, false, true};
        case kCidr:
            return {CIDR4_TYPE, 5, false, true};
        case kBytea:
            return FromValues(BYTE_TYPE);
        default:
            return FromValues(TEXT_TYPE);
    }
}

void NoteAddress(PgColumnType &column, std::string_view text) {
    if (text.find(':') == std::string_view::npos) return;
    if (column.type == CIDR4_TYPE)
        column = {CIDR6_TYPE, 17, false, true};
    else if (column.type == IPV4_TYPE)
        column = {IPV6_TYPE, 16, false, true};
}

bool PgGivesType(int type) {
    // The answer rests on kGivenTypes, so a code newly returned by MapPgType or NoteAddress has to
    // be added there too. UINT64_TYPE is absent: it can be defined, but is never mapped from an
    // OID.
    for (int given : kGivenTypes)
        if (given == type) return true;
    return false;
}

}  // namespace msql
