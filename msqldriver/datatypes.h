/*
 * datatypes.h - the server's datatypes with their type codes, and the
 * attributes a column description carries. SQLDESCRIBE and the DATATYPES and
 * DESCRIBECOLUMNS settings are built from these same two tables.
 */
#ifndef MSQLDRIVER_DATATYPES_H
#define MSQLDRIVER_DATATYPES_H

struct DatatypeRow {
    const char *name;
    int typeCode;
};

constexpr int kDatatypeCount = 10;
extern const DatatypeRow DatatypeTable[kDatatypeCount];

constexpr int kDescribeAttributeCount = 6;
extern const char *const DescribeAttributes[kDescribeAttributeCount];

/* The name of the first row with that code, or of a type only an mSQL
 * server sends (IPV4 to IPV6, codes 11 to 24), or "UNKNOWN". */
const char *DatatypeName(int typeCode);

#endif
