// The shared string routines: the boolean and unsigned parsers, upper-casing,
// buffers for counted strings, counted copies, the case-blind comparison and
// the argument-count check.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rxpack/strings.h"
#include "support/memory.h"
#include "tests/unit/rexx_string.h"

using namespace std::string_view_literals;

namespace {

constexpr int kUntouched = 42;

struct BoolCase {
    std::string_view text;
    int rc;
    int value;  // kUntouched when the parse must leave it alone
};

TEST(ParseBoolString, AcceptsLeadingPartsOfTheWordsInOrder) {
    const BoolCase cases[] = {
        // every word of both lists, whole
        {"YES", 0, 1},
        {"yes", 0, 1},
        {"Y", 0, 1},
        {"y", 0, 1},
        {"ON", 0, 1},
        {"on", 0, 1},
        {"1", 0, 1},
        {"NO", 0, 0},
        {"no", 0, 0},
        {"N", 0, 0},
        {"n", 0, 0},
        {"OFF", 0, 0},
        {"off", 0, 0},
        {"0", 0, 0},
        // leading parts: the first word they begin wins
        {"", 0, 1},   // matches YES
        {"O", 0, 1},  // ON comes before OFF
        {"o", 0, 1},
        {"OF", 0, 0},
        {"of", 0, 0},
        {"YE", 0, 1},
        {"ye", 0, 1},
        // no match: mixed case, longer than the word, other words, blanks
        {"Yes", -1, kUntouched},
        {"TRUE", -1, kUntouched},
        {"YESS", -1, kUntouched},
        {"OFFF", -1, kUntouched},
        {"On", -1, kUntouched},
        {"2", -1, kUntouched},
        {" Y", -1, kUntouched},
        {"Y ", -1, kUntouched},
    };
    for (const BoolCase &c : cases) {
        SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
        int value = kUntouched;
        EXPECT_EQ(ParseBoolString(RexxString(c.text), &value), c.rc);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseBoolString, OmittedTextIsTheEmptyText) {
    int value = kUntouched;
    EXPECT_EQ(ParseBoolString(OmittedString(), &value), 0);
    EXPECT_EQ(value, 1);
}

struct UnsignedCase {
    std::string_view text;
    int rc;
    std::uint32_t value;
};

TEST(ParseUnsignedString, DigitsOnlyAndNothingAboveTheLimit) {
    constexpr std::uint32_t kLeft = 4242;
    const UnsignedCase cases[] = {
        {"", 0, 0},
        {"0", 0, 0},
        {"007", 0, 7},
        {"32768", 0, 32768},
        {"2147483647", 0, 2147483647u},
        {"2147483648", -2, kLeft},  // an int would read it as negative
        {"4294967296", -2, kLeft},  // 32 bits would wrap it to 0
        {"99999999999", -2, kLeft},
        {"99999999999x", -1, kLeft},  // no number at all
        {"-1", -1, kLeft},
        {"+1", -1, kLeft},
        {"12 ", -1, kLeft},
        {" 12", -1, kLeft},
        {"1a", -1, kLeft},
        {"1.5", -1, kLeft},
        {"1\0"sv, -1, kLeft},
    };
    for (const UnsignedCase &c : cases) {
        SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
        std::uint32_t value = kLeft;
        EXPECT_EQ(ParseUnsignedString(RexxString(c.text), &value), c.rc);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseUnsignedString, OmittedTextIsZero) {
    std::uint32_t value = 4242;
    EXPECT_EQ(ParseUnsignedString(OmittedString(), &value), 0);
    EXPECT_EQ(value, 0u);
}

TEST(UpperCaseInPlace, ChangesOnlyLowerCaseLetters) {
    char text[] = "abc-XYZ_09 !?.z\xe4\xc4~`{";
    char *result = UpperCaseInPlace(text);
    EXPECT_EQ(result, text);
    EXPECT_STREQ(text, "ABC-XYZ_09 !?.Z\xe4\xc4~`{");

    char empty[] = "";
    EXPECT_EQ(UpperCaseInPlace(empty), empty);
    EXPECT_STREQ(empty, "");
}

TEST(AllocStringBuffer, GivesRoomForLengthAndATerminator) {
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
        char *buffer = AllocStringBuffer(nullptr, length);  // the text is not read
        ASSERT_NE(buffer, nullptr);
        std::memset(buffer, 'x', length);  // the whole block is writable (the sanitizer checks)
        buffer[length] = '\0';
        EXPECT_EQ(std::strlen(buffer), length);
        MemFree(buffer);
    }
}

struct CopyCase {
    std::size_t size;
    std::string_view text;
    std::string_view expected;
};

TEST(CopyCountedString, CopiesAtMostSizeMinusOneAndTerminates) {
    const CopyCase cases[] = {
        {4, "abcdef", "abc"},                                  // cut at size - 1
        {4, "abc", "abc"},                                     // exactly fits
        {4, "ab", "ab"},         {4, "", ""}, {1, "abc", ""},  // room for the terminator only
        {8, "a\0b"sv, "a\0b"sv},  // the length counts, not a terminator in the text
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", text \"" + std::string(c.text) + "\"");
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(CopyCountedString(buffer, c.size, c.text.data(), c.text.size()), buffer);
        EXPECT_EQ(std::string_view(buffer, c.expected.size()), c.expected);
        EXPECT_EQ(buffer[c.expected.size()], '\0');
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer size";
    }
}

struct CompareCase {
    std::string_view a;
    std::string_view b;
    int count;
    int sign;   // -1, 0 or 1
    int exact;  // the exact difference when not 0 (0: only the sign is checked)
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareNoCase, ComparesCountCharactersIgnoringCase) {
    const CompareCase cases[] = {
        {"unload", "UNLOAD", 6, 0, 0},
        {"UnLoAd", "uNlOaD", 6, 0, 0},
        {"abc", "abd", 3, -1, 'c' - 'd'},
        {"ABD", "abc", 3, 1, 'd' - 'c'},
        {"abX", "ABy", 3, -1, 'x' - 'y'},  // both sides are lowered
        {"abc", "abd", 2, 0, 0},           // only count characters are compared
        {"abc", "xyz", 0, 0, 0},           // count not positive
        {"abc", "xyz", -3, 0, 0},
        {"a\0x"sv, "A\0y"sv, 3, -1, 'x' - 'y'},  // terminators do not stop the walk
        {"[", "A", 1, -1, '[' - 'a'},            // A is lowered before the difference
        {"\xe9", "a", 1, -1, -23 - 'a'},         // bytes are signed 8-bit values
        {"a", "\xe9", 1, 1, 'a' + 23},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.a << "\" vs \"" << c.b << "\" over " << c.count);
        int result = CompareNoCase(c.a.data(), c.b.data(), c.count);
        EXPECT_EQ(Sign(result), c.sign) << "result " << result;
        if (c.exact != 0) {
            EXPECT_EQ(result, c.exact);
        }
    }
}

TEST(CheckArgCount, OneOutsideTheRangeZeroInside) {
    struct Case {
        ULONG count, minimum, maximum;
        int result;
    };
    const Case cases[] = {
        {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 1, 2, 1}, {1, 1, 2, 0}, {2, 1, 2, 0}, {3, 1, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.minimum) + ".." +
                     std::to_string(c.maximum));
        EXPECT_EQ(CheckArgCount(c.count, c.minimum, c.maximum), c.result);
    }
}

}  // namespace
