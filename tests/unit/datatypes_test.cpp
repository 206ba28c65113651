// The datatype table with its type codes and the describe attributes.
#include <string>

#include <gtest/gtest.h>

#include "msqldriver/datatypes.h"

namespace {

TEST(DatatypeTable, RowsInTheirStoredOrder) {
    struct Row {
        const char *name;
        int code;
    };
    const Row expected[] = {
        {"CHAR", 2}, {"INT", 1},  {"REAL", 3},  {"IDENT", 4}, {"NULL", 5},
        {"TEXT", 6}, {"DATE", 7}, {"TIME", 10}, {"UINT", 8},  {"MONEY", 9},
    };
    ASSERT_EQ(kDatatypeCount, 10);
    for (int i = 0; i < kDatatypeCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_STREQ(DatatypeTable[i].name, expected[i].name);
        EXPECT_EQ(DatatypeTable[i].typeCode, expected[i].code);
    }
}

TEST(DatatypeName, NameOfACodeOrUnknown) {
    struct Case {
        int code;
        const char *name;
    };
    const Case cases[] = {
        {10, "TIME"},   {1, "INT"},   {2, "CHAR"},  {3, "REAL"},     {4, "IDENT"},
        {5, "NULL"},    {6, "TEXT"},  {7, "DATE"},  {8, "UINT"},     {9, "MONEY"},
        {0, "UNKNOWN"}, {11, "IPV4"}, {24, "IPV6"}, {25, "UNKNOWN"}, {-1, "UNKNOWN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_STREQ(DatatypeName(c.code), c.name);
    }
}

TEST(DescribeAttributes, SixNamesInOrder) {
    const char *expected[] = {"NAME", "TYPE", "SIZE", "PRECISION", "SCALE", "NULLABLE"};
    ASSERT_EQ(kDescribeAttributeCount, 6);
    for (int i = 0; i < kDescribeAttributeCount; ++i)
        EXPECT_STREQ(DescribeAttributes[i], expected[i]) << "entry " << i;
}

}  // namespace
