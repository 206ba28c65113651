// The datatype and describe-attribute tables.
#include "msqldriver/datatypes.h"

#include "msqlclient/msql.h"

// Not in code order: TIME stands before UINT and MONEY.
const DatatypeRow DatatypeTable[kDatatypeCount] = {
    {"CHAR", CHAR_TYPE}, {"INT", INT_TYPE},     {"REAL", REAL_TYPE}, {"IDENT", IDENT_TYPE},
    {"NULL", NULL_TYPE}, {"TEXT", TEXT_TYPE},   {"DATE", DATE_TYPE}, {"TIME", TIME_TYPE},
    {"UINT", UINT_TYPE}, {"MONEY", MONEY_TYPE},
};

// SetColumnVariables pairs these names with its own array of values by index, so both orders must
// change together: index 3 is PRECISION here and the fourth value there.
const char *const DescribeAttributes[kDescribeAttributeCount] = {"NAME",      "TYPE",  "SIZE",
                                                                 "PRECISION", "SCALE", "NULLABLE"};

const char *DatatypeName(int typeCode) {
    for (const DatatypeRow &row : DatatypeTable)
        if (row.typeCode == typeCode) return row.name;
    return "UNKNOWN";
}
