/*
 * datatypes.h - mSQL's datatypes with their type codes, and the attributes a
 * column description carries. SQLDESCRIBE, msqladmin's field lists and the
 * DATATYPES and DESCRIBECOLUMNS settings are built from these same tables;
 * each engine lists the codes of them its columns can have
 * (m_engine_info.types).
 */
#ifndef MSQLCLIENT_DATATYPES_H
#define MSQLCLIENT_DATATYPES_H

#include <vector>

struct DatatypeRow {
    const char *name;
    int typeCode;
};

constexpr int kDatatypeCount = 10;
extern const DatatypeRow DatatypeTable[kDatatypeCount];

/* The types only an mSQL server has (IPV4 to IPV6, codes 11 to 24): a
 * connection to one lists them in DATATYPES after those of the table. */
constexpr int kServerDatatypeCount = 14;
extern const DatatypeRow ServerDatatypeTable[kServerDatatypeCount];

constexpr int kDescribeAttributeCount = 6;
extern const char *const DescribeAttributes[kDescribeAttributeCount];

/* The name of the first row with that code in either table, or "UNKNOWN". */
const char *DatatypeName(int typeCode);

/* The codes of DatatypeTable (and, with `serverTypes`, then of
 * ServerDatatypeTable) in table order, those for which `keep` holds when it
 * is given. */
std::vector<int> DatatypeCodes(bool serverTypes, bool (*keep)(int) = nullptr);

#endif
