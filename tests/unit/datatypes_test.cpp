// What SQLDESCRIBE calls a column's type: every type of the datatype tables
// (the embedded engine's and the ones only an mSQL server has) is named by
// its own code, each name once; codes outside them are UNKNOWN.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "msqlclient/msql.h"
#include "msqlclient/datatypes.h"

namespace {

TEST(DatatypeName, EveryTableTypeIsNamedByItsOwnCode) {
    std::set<std::string> names;
    auto check = [&names](const DatatypeRow &row) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(DatatypeName(row.typeCode), row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
    };
    for (const DatatypeRow &row : DatatypeTable) check(row);
    for (const DatatypeRow &row : ServerDatatypeTable) check(row);
}

TEST(DatatypeName, TheClientLibrarysTypesAreKnown) {
    for (int code :
         {INT_TYPE, CHAR_TYPE, REAL_TYPE, IDENT_TYPE, NULL_TYPE, TEXT_TYPE, DATE_TYPE, UINT_TYPE,
          MONEY_TYPE, TIME_TYPE, IPV4_TYPE, INT64_TYPE, CIDR6_TYPE, IPV6_TYPE})
        EXPECT_STRNE(DatatypeName(code), "UNKNOWN") << "code " << code;
    EXPECT_STREQ(DatatypeName(IPV4_TYPE), "IPV4");
    EXPECT_STREQ(DatatypeName(IPV6_TYPE), "IPV6");
}

TEST(DatatypeName, OtherCodesAreUnknown) {
    for (int code : {0, -1, IPV6_TYPE + 1, 1000})
        EXPECT_STREQ(DatatypeName(code), "UNKNOWN") << "code " << code;
}

}  // namespace
