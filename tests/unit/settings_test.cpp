// Settings: what a value shows as one text and as stem elements, how it takes
// a change (and refuses a bad one, unchanged); the order of a list (the
// order it was installed in) and the exact lookup.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sqlcommon/errors.h"
#include "sqlcommon/settings.h"
#include "tests/unit/rexx_string.h"

namespace {

std::vector<std::string> Walk(const SQLVariables &list) {
    std::vector<std::string> names;
    for (const SQLVariable &setting : list) names.push_back(setting.name);
    return names;
}

std::vector<std::string> Elements(const SettingValue &value) {
    std::vector<std::string> texts;
    ForEachElement(value, [&texts](const char *text, std::size_t length) {
        texts.emplace_back(text, length);
    });
    return texts;
}

// Installs the names in order into one list, as a section is installed.
SQLVariables InstallAll(const std::vector<std::string> &names) {
    SQLVariables list;
    int number = 0;
    for (const std::string &name : names)
        EXPECT_EQ(InstallSQLVariableOrReport(list, name.c_str(), true, IntegerSetting{++number}, 0),
                  0);
    return list;
}

TEST(SettingValue, NumbersShowAsNumbersAndUnsignedElements) {
    const SettingValue value = IntegerSetting{-5};
    EXPECT_TRUE(IsNumber(value));
    EXPECT_EQ(KindOf(value), kKindInteger);
    EXPECT_EQ(Number(value), -5);
    EXPECT_EQ(Elements(value), (std::vector<std::string>{"4294967291"}));
    const SettingValue flag = BooleanSetting{1};
    EXPECT_EQ(KindOf(flag), kKindBoolean);
    EXPECT_EQ(Elements(flag), (std::vector<std::string>{"1"}));
}

TEST(SettingValue, StringsShowTheirCharactersNulsAndAll) {
    const SettingValue value = std::string("a\0b", 3);
    EXPECT_FALSE(IsNumber(value));
    EXPECT_EQ(KindOf(value), kKindString);
    EXPECT_EQ(SettingText(value), std::string("a\0b", 3));
    EXPECT_EQ(Elements(value), (std::vector<std::string>{std::string("a\0b", 3)}));
}

TEST(SettingValue, ListsJoinWithBlanksAndGiveAnElementEach) {
    const SettingValue strings = StringList{"NAME", "TYPE", "SIZE"};
    EXPECT_EQ(KindOf(strings), kKindStringList);
    EXPECT_EQ(SettingText(strings), "NAME TYPE SIZE");
    EXPECT_EQ(Elements(strings), (std::vector<std::string>{"NAME", "TYPE", "SIZE"}));

    const SettingValue datatypes = DatatypeList{{"CHAR", 2}, {"INT", 1}};
    EXPECT_EQ(KindOf(datatypes), kKindDatatypeList);
    EXPECT_EQ(SettingText(datatypes), "CHAR INT");
    EXPECT_EQ(Elements(datatypes), (std::vector<std::string>{"CHAR", "INT"}));
}

TEST(SettingValue, EmptyListsReadAsNothing) {
    for (const SettingValue &value : {SettingValue(StringList{}), SettingValue(DatatypeList{})}) {
        EXPECT_EQ(SettingText(value), "");
        EXPECT_TRUE(Elements(value).empty());
    }
}

struct ChangeCase {
    SettingKind kind;
    std::string_view text;  // a null data(): the value omitted
    int rc;
    const char *after;  // what the value shows afterwards
};

TEST(SettingValue, ChangesOrRefusesLeavingTheValueAsItWas) {
    constexpr long kValueLimit = 31;  // a value's (LONGLIMIT); a string's stays 30
    const std::string thirty(30, 'x'), thirtyOne(31, 'x'), thirtyTwo(32, 'x');
    const ChangeCase cases[] = {
        {kKindInteger, "42", 0, "42"},
        {kKindInteger, "", 0, "0"},
        {kKindInteger, "2147483647", 0, "2147483647"},
        {kKindInteger, "2147483648", -kErrNotInteger, "7"},  // would read back negative
        {kKindInteger, "4294967297", -kErrNotInteger, "7"},  // would wrap to 1
        {kKindInteger, "-1", -kErrNotInteger, "7"},
        {kKindInteger, " 1", -kErrNotInteger, "7"},
        {kKindBoolean, "yes", 0, "1"},
        {kKindBoolean, "OFF", 0, "0"},
        {kKindBoolean, "maybe", -kErrNotBoolean, "7"},
        {kKindString, "new text", 0, "new text"},
        {kKindString, {}, 0, ""},
        {kKindString, thirty.c_str(), 0, thirty.c_str()},
        {kKindString, thirtyOne.c_str(), -kErrIdentifierTooLong, "old"},
        {kKindString, std::string_view("nil\0x", 5), -kErrNulInText, "old"},
        {kKindValue, "", 0, ""},
        {kKindValue, thirtyOne.c_str(), 0, thirtyOne.c_str()},  // a value is not a name
        {kKindValue, thirtyTwo.c_str(), -kErrIdentifierTooLong, "old"},
        {kKindValue, std::string_view("nil\0x", 5), -kErrNulInText, "old"},
    };
    for (const ChangeCase &c : cases) {
        SettingValue value = c.kind == kKindString    ? SettingValue(std::string("old"))
                             : c.kind == kKindValue   ? SettingValue(ValueSetting{"old"})
                             : c.kind == kKindInteger ? SettingValue(IntegerSetting{7})
                                                      : SettingValue(BooleanSetting{7});
        RXSTRING given = c.text.data() ? RexxString(c.text) : OmittedString();
        std::string named = c.text.data() ? std::string(c.text) : "(omitted)";
        EXPECT_EQ(ChangeSettingOrReport(value, given, kValueLimit), c.rc) << named;
        std::string shown = IsNumber(value) ? std::to_string(Number(value)) : SettingText(value);
        EXPECT_EQ(shown, c.after) << named;
        EXPECT_EQ(KindOf(value), c.kind);
    }
}

TEST(SettingValue, ANumberParsesOnceForEverySetting) {
    std::uint32_t number = 99;
    EXPECT_EQ(ParseSettingNumberOrReport(RexxString("123"), &number), 0);
    EXPECT_EQ(number, 123u);
    EXPECT_EQ(ParseSettingNumberOrReport(RexxString("12a"), &number), -kErrNotInteger);
    EXPECT_EQ(ParseSettingNumberOrReport(RexxString("2147483648"), &number), -kErrNotInteger);
    EXPECT_EQ(ParseSettingNumberOrReport(RexxString("2147483648"), &number, kErrBadRowCount),
              -kErrBadRowCount);
    EXPECT_EQ(number, 123u);  // unchanged by the refusals
}

TEST(SettingValue, ListsDoNotChange) {
    SettingValue value = StringList{"NAME"};
    EXPECT_EQ(ChangeSettingOrReport(value, RexxString("OTHER")), 0);
    EXPECT_EQ(SettingText(value), "NAME");
}

TEST(InstallSQLVariableOrReport, NameIsCutToThirtyCharacters) {
    const std::string longName(40, 'L');
    SQLVariables list;
    ASSERT_EQ(InstallSQLVariableOrReport(list, longName.c_str(), false, BooleanSetting{}, 0), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().name, longName.substr(0, kSettingNameSize - 1));
}

TEST(InstallSQLVariableOrReport, KeepsTheOrderOfInstallation) {
    SQLVariables list = InstallAll({"FIRST", "SECOND", "THIRD", "FOURTH"});
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "FOURTH"}));
    EXPECT_EQ(Number(list.back().value), 4);
    ReleaseSQLVariables(list);
    EXPECT_TRUE(list.empty());
}

TEST(FindSQLVariable, MatchesNamesExactly) {
    const SQLVariables list = InstallAll({"DEBUG", "ROWLIMIT", "LONGLIMIT", "VERSION"});
    struct Case {
        const char *name;
        bool found;
    };
    const Case cases[] = {
        {"DEBUG", true},      {"ROWLIMIT", true},   {"LONGLIMIT", true},
        {"VERSION", true},    {"rowlimit", false},  {"ROWLIMI", false},
        {"ROWLIMITX", false}, {" ROWLIMIT", false}, {"", false},
    };
    for (const Case &c : cases) {
        const SQLVariable *setting = FindSQLVariable(list, c.name);
        if (c.found) {
            ASSERT_NE(setting, nullptr) << c.name;
            EXPECT_EQ(setting->name, c.name);
        } else {
            EXPECT_EQ(setting, nullptr) << c.name;
        }
    }
    EXPECT_EQ(FindSQLVariable(SQLVariables{}, "DEBUG"), nullptr);
}

TEST(FindSQLVariable, FirstSettingOfTheNameInstalled) {
    const SQLVariables list = InstallAll({"X", "X", "X"});
    const SQLVariable *found = FindSQLVariable(list, "X");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Number(found->value), 1);
}

}  // namespace
