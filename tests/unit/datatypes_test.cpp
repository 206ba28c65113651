// What SQLDESCRIBE calls a column's type: each mSQL type code has its own
// name; codes outside the tables are UNKNOWN. An engine lists the codes its
// columns can have, in the order of the tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msqlclient/datatypes.h"
#include "msqlclient/msql.h"

namespace {

struct NamedCode {
    int code;
    const char *name;
};

TEST(DatatypeName, EachCodeHasItsName) {
    const NamedCode cases[] = {
        {INT_TYPE, "INT"},
        {CHAR_TYPE, "CHAR"},
        {REAL_TYPE, "REAL"},
        {IDENT_TYPE, "IDENT"},
        {NULL_TYPE, "NULL"},
        {TEXT_TYPE, "TEXT"},
        {DATE_TYPE, "DATE"},
        {UINT_TYPE, "UINT"},
        {MONEY_TYPE, "MONEY"},
        {TIME_TYPE, "TIME"},
        {IPV4_TYPE, "IPV4"},
        {INT64_TYPE, "INT64"},
        {UINT64_TYPE, "UINT64"},
        {INT8_TYPE, "INT8"},
        {INT16_TYPE, "INT16"},
        {UINT8_TYPE, "UINT8"},
        {UINT16_TYPE, "UINT16"},
        {BYTE_TYPE, "BYTE"},
        {CIDR4_TYPE, "CIDR4"},
        {CIDR6_TYPE, "CIDR6"},
        {MILLITIME_TYPE, "MILLITIME"},
        {DATETIME_TYPE, "DATETIME"},
        {MILLIDATETIME_TYPE, "MILLIDATETIME"},
        {IPV6_TYPE, "IPV6"},
    };
    for (const NamedCode &c : cases)
        EXPECT_STREQ(DatatypeName(c.code), c.name) << "code " << c.code;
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

std::vector<std::string> Names(const std::vector<int> &codes) {
    std::vector<std::string> names;
    for (int code : codes) names.push_back(DatatypeName(code));
    return names;
}

TEST(DatatypeCodes, TheBaseTypesComeFirstInTableOrder) {
    const std::vector<std::string> base = {"CHAR", "INT",  "REAL", "IDENT", "NULL",
                                           "TEXT", "DATE", "TIME", "UINT",  "MONEY"};
    EXPECT_EQ(Names(DatatypeCodes(false)), base);
    std::vector<std::string> all = Names(DatatypeCodes(true));
    ASSERT_EQ(all.size(), base.size() + 14);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 10), base);
    EXPECT_EQ(all[10], "IPV4");
    EXPECT_EQ(all.back(), "IPV6");
    EXPECT_EQ(
        Names(DatatypeCodes(true, [](int code) { return code >= DATE_TYPE; })),
        (std::vector<std::string>{"DATE", "TIME", "UINT", "MONEY", "IPV4", "INT64", "UINT64",
                                  "INT8", "INT16", "UINT8", "UINT16", "BYTE", "CIDR4", "CIDR6",
                                  "MILLITIME", "DATETIME", "MILLIDATETIME", "IPV6"}));
}

// Every type the embedded engine's CREATE TABLE makes, as SQLDESCRIBE
// reports them; none of its columns reads as BYTE.
TEST(DatatypeCodes, TheEmbeddedEngineListsTheTypesItMakes) {
    int sock = msqlConnect(nullptr);
    ASSERT_GE(sock, 0) << msqlGetErrMsg(nullptr);
    m_engine_info info{};
    ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
    std::vector<int> expected = DatatypeCodes(true);
    std::erase(expected, BYTE_TYPE);
    EXPECT_EQ(Names(std::vector<int>(info.types, info.types + info.typeCount)), Names(expected));
    EXPECT_EQ(info.forcedDrop, 1);
    msqlClose(sock);
}

}  // namespace
