// What SQLDESCRIBE calls a column's type: every type of the datatype table
// is named by its own code, each name once; codes outside the table (the
// client library's newer types among them) are UNKNOWN.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "msqlclient/msql.h"
#include "msqldriver/datatypes.h"

namespace {

TEST(DatatypeName, EveryTableTypeIsNamedByItsOwnCode) {
    std::set<std::string> names;
    for (const DatatypeRow &row : DatatypeTable) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(DatatypeName(row.typeCode), row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
    }
}

TEST(DatatypeName, TheClassicTypesAreKnown) {
    for (int code : {INT_TYPE, CHAR_TYPE, REAL_TYPE, IDENT_TYPE, NULL_TYPE, TEXT_TYPE, DATE_TYPE,
                     UINT_TYPE, MONEY_TYPE, TIME_TYPE})
        EXPECT_STRNE(DatatypeName(code), "UNKNOWN") << "code " << code;
}

TEST(DatatypeName, OtherCodesAreUnknown) {
    for (int code : {0, -1, IPV4_TYPE, INT64_TYPE, CIDR6_TYPE, 1000})
        EXPECT_STREQ(DatatypeName(code), "UNKNOWN") << "code " << code;
}

}  // namespace
