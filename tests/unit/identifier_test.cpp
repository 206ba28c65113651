// The identifier check every name argument passes: blanks dropped, upper
// case, the allowed characters, the length limit and the two errors.
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "sqlcommon/errors.h"
#include "sqlcommon/identifier.h"
#include "tests/unit/rexx_string.h"

namespace {

constexpr char kFill = '#';

struct IdentifierCase {
    std::string text;
    int rc;
    std::string expected;  // checked only when rc is 0
};

std::string Letters(std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// The parts one after the other (appended: GCC 12 at -O3 misreads a
// literal + std::string as overlapping copies, a -Wrestrict false positive).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) joined.append(part);
    return joined;
}

std::string Upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Runs the check with a buffer of limit + 1 characters followed by a guard.
void Check(const RXSTRING &name, int limit, int rc, const std::string &expected) {
    char buffer[64];
    std::memset(buffer, kFill, sizeof buffer);
    EXPECT_EQ(ValidateIdentifierOrReport(name, buffer, limit), rc);
    if (rc == 0) {
        EXPECT_STREQ(buffer, expected.c_str());
    }
    for (std::size_t i = static_cast<std::size_t>(limit) + 1; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], kFill) << "wrote past the buffer at " << i;
}

TEST(ValidateIdentifierOrReport, NormalisesWithLimit31) {
    const std::string forty = Letters(40);
    const IdentifierCase cases[] = {
        {"  conn1  ", 0, "CONN1"},
        {"conn1", 0, "CONN1"},
        {"my_stmt", 0, "MY_STMT"},
        {"1abc", 0, "1ABC"},
        {"_x", 0, "_X"},
        {"a!b?c.d", 0, "A!B?C.D"},
        {"!x", 0, "!X"},
        {"?", 0, "?"},
        {".abc", 0, ".ABC"},
        {"ALREADY_UPPER", 0, "ALREADY_UPPER"},
        {"\t\r\n conn \r\n\t", 0, "CONN"},  // tab, CR and LF are blanks
        {"\v\fname\f\v", 0, "NAME"},        // so are VT and FF
        {" ", 0, ""},                       // blanks only: the empty name
        {" \t\r\n ", 0, ""},
        // long names are cut without an error
        {forty, 0, Upper(forty.substr(0, 31))},
        {Letters(31), 0, Upper(Letters(31))},
        {Letters(32), 0, Upper(Letters(31))},
        {Join({"  ", forty, "  "}), 0, Upper(forty.substr(0, 31))},
        {Join({"!", forty}), 0,
         Join({"!", Upper(forty.substr(0, 30))})},  // ! counts as a leading letter
        {Join({"_", forty}), 0,
         Join({"_", Upper(forty.substr(0, 29))})},  // _ or a digit begins the run: 30 at most
        {Join({"1", forty}), 0, Join({"1", Upper(forty.substr(0, 29))})},
        {Join({".", forty}), 0, Join({".", Upper(forty.substr(0, 29))})},
        // errors
        {"", -kErrZeroLengthIdentifier, ""},
        {"a b", -kErrGarbageInIdentifier, ""},
        {"a-b", -kErrGarbageInIdentifier, ""},
        {"-ab", -kErrGarbageInIdentifier, ""},
        {"ab$", -kErrGarbageInIdentifier, ""},
        {"a\tb", -kErrGarbageInIdentifier, ""},
        {"n\xe4me", -kErrGarbageInIdentifier, ""},
        {"stem.*", -kErrGarbageInIdentifier, ""},
        {Join({forty, " x"}), -kErrGarbageInIdentifier,
         ""},  // the dropped tail is accepted, what follows is not
        {std::string("ab\0", 3), -kErrGarbageInIdentifier, ""},
    };
    for (const IdentifierCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "name \"" << c.text << '"');
        Check(RexxString(c.text), kIdentifierLimit, c.rc, c.expected);
    }
}

TEST(ValidateIdentifierOrReport, OmittedNameIsZeroLength) {
    Check(OmittedString(), kIdentifierLimit, -kErrZeroLengthIdentifier, "");
    RXSTRING withLength = OmittedString();
    withLength.strlength = 5;  // no characters, whatever the length says
    Check(withLength, kIdentifierLimit, -kErrZeroLengthIdentifier, "");
}

TEST(ValidateIdentifierOrReport, HonoursTheGivenLimit) {
    const IdentifierCase cases[] = {
        {"abcdefg", 0, "ABCDE"},
        {"abcde", 0, "ABCDE"},
        {"_abcdefg", 0, "_ABC"},
        {"9abcdefg", 0, "9ABC"},
    };
    for (const IdentifierCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "name \"" << c.text << '"');
        Check(RexxString(c.text), 5, c.rc, c.expected);
    }
}

}  // namespace
