// The datatype and describe-attribute tables.
#include "msqlclient/datatypes.h"

#include "msqlclient/msql.h"

// Not in code order: TIME stands before UINT and MONEY.
const DatatypeRow DatatypeTable[kDatatypeCount] = {
    {"CHAR", CHAR_TYPE}, {"INT", INT_TYPE},     {"REAL", REAL_TYPE}, {"IDENT", IDENT_TYPE},
    {"NULL", NULL_TYPE}, {"TEXT", TEXT_TYPE},   {"DATE", DATE_TYPE}, {"TIME", TIME_TYPE},
    {"UINT", UINT_TYPE}, {"MONEY", MONEY_TYPE},
};

const char *const DescribeAttributes[kDescribeAttributeCount] = {"NAME",      "TYPE",  "SIZE",
                                                                 "PRECISION", "SCALE", "NULLABLE"};

// The array's size comes from the header, so the count there must change with the rows: with too
// few rows the rest would have a null name and code 0, and too many do not compile.
const DatatypeRow ServerDatatypeTable[kServerDatatypeCount] = {
    {"IPV4", IPV4_TYPE},
    {"INT64", INT64_TYPE},
    {"UINT64", UINT64_TYPE},
    {"INT8", INT8_TYPE},
    {"INT16", INT16_TYPE},
    {"UINT8", UINT8_TYPE},
    {"UINT16", UINT16_TYPE},
    {"BYTE", BYTE_TYPE},
    {"CIDR4", CIDR4_TYPE},
    {"CIDR6", CIDR6_TYPE},
    {"MILLITIME", MILLITIME_TYPE},
    {"DATETIME", DATETIME_TYPE},
    {"MILLIDATETIME", MILLIDATETIME_TYPE},
    {"IPV6", IPV6_TYPE},
};

std::vector<int> DatatypeCodes(bool serverTypes, bool (*keep)(int)) {
    std::vector<int> codes;
    // A null `keep` takes every row; otherwise it is asked once for each code, in table order.
    auto take = [&](const DatatypeRow &row) {
        if (!keep || keep(row.typeCode)) codes.push_back(row.typeCode);
    };
    for (const DatatypeRow &row : DatatypeTable) take(row);
    if (serverTypes)
        for (const DatatypeRow &row : ServerDatatypeTable) take(row);
    return codes;
}

// Returns a string literal, so the pointer stays valid for the whole run and is not the caller's
// to free. A code found in neither table still yields a printable name, never null.
const char *DatatypeName(int typeCode) {
    for (const DatatypeRow &row : DatatypeTable)
        if (row.typeCode == typeCode) return row.name;
    for (const DatatypeRow &row : ServerDatatypeTable)
        if (row.typeCode == typeCode) return row.name;
    return "UNKNOWN";
}
