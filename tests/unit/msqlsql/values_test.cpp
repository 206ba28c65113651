// The conversions of mSQL's types: checks on the way in, stored forms,
// text forms on the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/functions.h"
#include "msqlclient/sqlite/msqlsql/translate.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace {

using msql::lang::ColumnType;
using msql::lang::Stored;
using msql::lang::ValueKind;

// The stored form of `value` (or "error: message"), then its text form.
std::pair<std::string, std::string> RoundTrip(ColumnType type, ValueKind kind,
                                              std::string_view value) {
    // Both locals are filled by the calls below: ToStored writes `stored` on success and `error`
    // on failure, so only one of them is read afterwards.
    Stored stored;
    std::string error;
    // "f" is the field name that the wrong-type message quotes, and false marks the value as a
    // literal rather than a bound one. A refusal ends here with an empty text form, so an expected
    // error is written as {"error: ...", ""}.
    if (!msql::lang::ToStored(type, kind, value, "f", false, stored, error))
        return {"error: " + error, ""};
    // Integers are held as numbers and need turning into text before they can be compared; the
    // other kinds are compared by their text.
    std::string text =
        stored.kind == Stored::Integer ? std::to_string(stored.integer) : stored.text;
    std::string shown;
    // When TextForm has no reading for the type or text, the stored text itself is what is shown.
    // A date that failed to convert would therefore appear as "1997-01-01" and not match
    // "01-Jan-1997".
    if (!msql::lang::TextForm(type.code, text, shown)) shown = text;
    return {text, shown};
}

// For a value that must be refused, `stored` holds the "error: " text and `shown` is empty.
struct Case {
    const char *value, *stored, *shown;
};

// Runs each row through RoundTrip with the same type and kind. EXPECT rather than ASSERT lets the
// remaining rows run after a mismatch, and the trace names the input that failed.
void Check(ColumnType type, ValueKind kind, std::initializer_list<Case> cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        auto [stored, shown] = RoundTrip(type, kind, c.value);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Values, DatesAtMonthAndYearEdges) {
    // Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29 February, while 1900
    // divides only by 100 and has none. The month is taken as "Jan" or "jan" but not "JAN", and
    // the day may lack its leading zero, which the stored and shown forms add.
    Check({DATE_TYPE, 4}, ValueKind::String,
          {{"1-Jan-1997", "1997-01-01", "01-Jan-1997"},
           {"31-Jan-2000", "2000-01-31", "31-Jan-2000"},
           {"1-Feb-2000", "2000-02-01", "01-Feb-2000"},
           {"29-Feb-2000", "2000-02-29", "29-Feb-2000"},
           {"29-Feb-2004", "2004-02-29", "29-Feb-2004"},
           {"29-Feb-1900", "error: Invalid date format", ""},
           {"29-Feb-2001", "error: Invalid date format", ""},
           {"31-Apr-2001", "error: Invalid date format", ""},
           {"31-Dec-1999", "1999-12-31", "31-Dec-1999"},
           {"0-Jan-2000", "error: Invalid date format", ""},
           {"1-jan-0999", "0999-01-01", "01-Jan-0999"},
           {"1-JAN-2000", "error: Invalid date format", ""},
           {"1-Jan-200", "0200-01-01", "01-Jan-0200"},
           {"1 Jan 2000", "error: Invalid date format", ""},
           {"", "error: Invalid date format", ""}});
    // Years of one to four digits are as written, and sort by date.
    Check({DATE_TYPE, 4}, ValueKind::String,
          {{"1-Jan-999", "0999-01-01", "01-Jan-0999"},
           {"31-Dec-0050", "0050-12-31", "31-Dec-0050"},
           {"31-Dec-050", "0050-12-31", "31-Dec-0050"},
           {"2-Feb-5", "0005-02-02", "02-Feb-0005"},
           {"29-Feb-0", "0000-02-29", "29-Feb-0000"},
           {"29-Feb-0100", "error: Invalid date format", ""},
           {"1-Jan-20000", "error: Invalid date format", ""},
           {"1-Jan-", "error: Invalid date format", ""}});
    // The date part of a DATETIME follows the same year rule, so 999 is padded to 0999 here too.
    Check({DATETIME_TYPE, 5}, ValueKind::String,
          {{"1-Jan-999 10:11:12", "0999-01-01 10:11:12", "01-Jan-0999 10:11:12"}});
    // Stored dates are compared as plain text, which works only because the year has four digits
    // and comes first. Unpadded, "999-01-01" would sort after "1999-03-05".
    std::vector<std::string> order;
    for (const char *date : {"05-Mar-1999", "1-Jan-999", "31-Dec-0050", "1-Jan-1000", "2-Feb-5"})
        order.push_back(RoundTrip({DATE_TYPE, 4}, ValueKind::String, date).first);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"0005-02-02", "0050-12-31", "0999-01-01",
                                               "1000-01-01", "1999-03-05"}));
    // A two-digit year is in the current century ('05-Mar-99' is 2099 in
    // this one).
    auto [stored, shown] = RoundTrip({DATE_TYPE, 4}, ValueKind::String, "5-Jun-99");
    // The first two digits depend on the century in which the test runs, so they are skipped here,
    // and the shown form is compared only up to the year.
    EXPECT_EQ(stored.substr(2), "99-06-05");
    EXPECT_EQ(shown.substr(0, 7), "05-Jun-");
    // Dates stored as typed, by a database made before the stored form.
    std::string text;
    // The old form is read again rather than passed through: the day gains its leading zero.
    EXPECT_TRUE(msql::lang::TextForm(DATE_TYPE, "3-Mar-2001", text));
    EXPECT_EQ(text, "03-Mar-2001");
    // Text that is no date at all gives false, which leaves the caller to decide what to show, as
    // RoundTrip does.
    EXPECT_FALSE(msql::lang::TextForm(DATE_TYPE, "someday", text));
}

// A decimal number goes into an integer field truncated toward zero, and
// is then checked against the field's range.
TEST(Values, DecimalsIntoIntegersTruncated) {
    // Truncating comes before the range check: 2147483647.9 becomes 2147483647 and fits, where
    // rounding would give 2147483648 and be refused. Values between -1 and 0 become a plain 0 with
    // no sign.
    Check({INT_TYPE, 4}, ValueKind::Real,
          {{"1.5", "1", "1"},
           {"2.7", "2", "2"},
           {"-1.5", "-1", "-1"},
           {"-2.7", "-2", "-2"},
           {"-0.5", "0", "0"},
           {".9", "0", "0"},
           {"7.", "7", "7"},
           {"1.5e3", "1500", "1500"},
           {"-2.5e-1", "0", "0"},
           {"2147483647.9", "2147483647", "2147483647"},
           {"2147483648.5", "error: Numeric value outside field value range", ""},
           {"1e300", "error: Numeric value outside field value range", ""}});
    // -1.5 truncates to -1, which is still below zero and so outside an unsigned field. A value
    // such as -0.5 is not the same case, since it truncates to 0.
    Check({UINT_TYPE, 4}, ValueKind::Real,
          {{"2.5", "2", "2"}, {"-1.5", "error: Numeric value outside field value range", ""}});
    Check({INT8_TYPE, 1}, ValueKind::Real, {{"127.9", "127", "127"}});
    // These digits can't pass through a double unharmed: it holds whole numbers exactly only up to
    // 2^53, about 9.007e15, and would round 18446744073709551615 up to 2^64, past the end of the
    // range.
    Check({UINT64_TYPE, 8}, ValueKind::Real,
          {{"18446744073709551615.5", "18446744073709551615", "18446744073709551615"},
           // A whole number computed as a real keeps its digits.
           {"440730955106975516", "00440730955106975516", "440730955106975516"}});
}

// CIDRs are stored so that they sort by address and then by prefix: the
// networks holding an address sort from the widest to the narrowest.
TEST(Values, CidrOrderAndContainment) {
    // Yields only the stored form, since the sorting below works on that text.
    auto stored = [](int code, const char *text) {
        return RoundTrip({code, 8}, ValueKind::String, text).first;
    };
    std::vector<std::string> order;
    for (const char *cidr : {"10.1.2.0/24", "9.255.255.255/32", "10.0.0.0/8", "10.1.0.0/16",
                             "10.0.0.0/16", "10.1.2.3/32", "0.0.0.0/0", "192.168.0.0/16"})
        order.push_back(stored(CIDR4_TYPE, cidr));
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"000.000.000.000/00", "009.255.255.255/32",
                                               "010.000.000.000/08", "010.000.000.000/16",
                                               "010.001.000.000/16", "010.001.002.000/24",
                                               "010.001.002.003/32", "192.168.000.000/16"}));
    // The IPv4 entries must go first, or they would be sorted in with the IPv6 ones.
    order.clear();
    for (const char *cidr : {"2405:8800:1::/48", "2405:8800::/32", "::/0", "2405:8800:1:2::/64",
                             "2405:8800:1::/56", "fe80::/10"})
        order.push_back(stored(CIDR6_TYPE, cidr));
    std::sort(order.begin(), order.end());
    std::vector<std::string> shown;
    // The sorted entries are turned back into their short forms, so the expected list stays
    // readable and TextForm is tested on each of them as well.
    for (const std::string &text : order) {
        std::string form;
        EXPECT_TRUE(msql::lang::TextForm(CIDR6_TYPE, text, form));
        shown.push_back(form);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"::/0", "2405:8800::/32", "2405:8800:1::/48",
                                        "2405:8800:1::/56", "2405:8800:1:2::/64", "fe80::/10"}));
    // Hides the outer Case within this test; `holds` says whether the `outer` network contains the
    // `inner` one.
    struct Case {
        const char *outer, *inner;
        bool holds;
    };
    for (const Case &c :
         {Case{"10.0.0.0/8", "10.1.2.3/32", true}, Case{"10.1.2.3/32", "10.0.0.0/8", false},
          Case{"10.1.2.0/24", "10.1.2.0/24", true}, Case{"10.1.2.0/23", "10.1.3.255/32", true},
          Case{"10.1.2.0/24", "10.1.3.0/32", false}, Case{"0.0.0.0/0", "255.255.255.255/32", true},
          Case{"010.001.000.000/16", "010.001.002.003/32", true},
          Case{"2405:8800::/32", "2405:8800:1::/48", true},
          Case{"2405:8800:1::/48", "2405:8800::/32", false},
          Case{"2405:8800:0001:0000:0000:0000:0000:0000/048", "2405:8800:1:ff::/64", true},
          Case{"2405:8800::/33", "2405:8800:8000::/48", false},
          Case{"::/0", "10.0.0.0/8", false}}) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner);
        // A false result can mean "not contained" or "not readable", and `read` tells them apart.
        // It starts as false so that the check below proves the call set it.
        bool read = false;
        EXPECT_EQ(msql::lang::CidrHolds(c.outer, c.inner, read), c.holds);
        EXPECT_TRUE(read);
    }
    // Starts as true this time, to prove that the call clears it when the outer text has no
    // prefix.
    bool read = true;
    EXPECT_FALSE(msql::lang::CidrHolds("10.0.0.0", "10.0.0.0/8", read));
    EXPECT_FALSE(read);
}

TEST(Values, MoneySignsAndCents) {
    // The third decimal is dropped, not rounded up. The limit is a signed 32-bit count of cents:
    // 21474836.47 is 2147483647 cents, and the range is the same on both sides of zero, so
    // -21474836.48 is refused. -0.07 checks that the sign survives when the whole part is 0.
    Check({MONEY_TYPE, 4}, ValueKind::Real,
          {{"12.345", "12.34", "12.34"},
           {"-12.345", "-12.34", "-12.34"},
           {"0.5", "0.50", "0.50"},
           {"-0.07", "-0.07", "-0.07"},
           {".99", "0.99", "0.99"},
           {"21474836.47", "21474836.47", "21474836.47"},
           {"21474836.48", "error: Numeric value outside field value range", ""},
           {"-21474836.48", "error: Numeric value outside field value range", ""},
           {"1e2", "100.00", "100.00"},
           {"1e15", "error: Numeric value outside field value range", ""}});
    // A whole number counts units, not cents: -3 is stored as -3.00.
    Check({MONEY_TYPE, 4}, ValueKind::Integer, {{"0", "0.00", "0.00"}, {"-3", "-3.00", "-3.00"}});
    // A quoted literal is refused for its kind, even though its text reads as a valid amount.
    Check({MONEY_TYPE, 4}, ValueKind::String,
          {{"1.00", "error: Literal value for 'f' is wrong type", ""}});
    // Values stored by SQLite as reals, old ones with more decimals among them.
    EXPECT_EQ(msql::lang::MoneyText(12.34), "12.34");
    EXPECT_EQ(msql::lang::MoneyText(12.345), "12.34");
    EXPECT_EQ(msql::lang::MoneyText(-0.1), "-0.10");
    EXPECT_EQ(msql::lang::MoneyText(1000.5), "1000.50");
    // The double nearest 0.29, multiplied by 100, gives 28.999999999999996, so simply cutting that
    // product to a whole number would lose a cent.
    EXPECT_EQ(msql::lang::MoneyText(0.29), "0.29");
}

TEST(Values, Times) {
    // Hours may have one digit and may pass 23, but not three digits. Minutes and seconds must
    // both be there with two digits, and 60 seconds are refused.
    Check({TIME_TYPE, 4}, ValueKind::String,
          {{"8:30:00", "08:30:00", "08:30:00"},
           {"23:59:59", "23:59:59", "23:59:59"},
           {"25:00:00", "25:00:00", "25:00:00"},
           {"0:00:00", "00:00:00", "00:00:00"},
           {"7:05", "error: Invalid time format", ""},
           {"7:5:00", "error: Invalid time format", ""},
           {"7:05:60", "error: Invalid time format", ""},
           {"100:00:00", "error: Invalid time format", ""}});
    // The digits after the point count milliseconds and are not a decimal fraction: .4 is 4 ms and
    // is stored as .004, not .400. Without them .000 is added, and a fourth digit is an error.
    // Unlike TIME, one-digit minutes and seconds are taken.
    Check({MILLITIME_TYPE, 4}, ValueKind::String,
          {{"1:2:3.4", "01:02:03.004", "01:02:03.004"},
           {"10:10:10", "10:10:10.000", "10:10:10.000"},
           {"10:11:12.345", "10:11:12.345", "10:11:12.345"},
           {"10:11:12.3456", "error: Invalid time format", ""}});
    // With a valid date but no time, the error is about the time, not the date.
    Check({DATETIME_TYPE, 5}, ValueKind::String,
          {{"31-Dec-1999 23:59:59", "1999-12-31 23:59:59", "31-Dec-1999 23:59:59"},
           {"31-Dec-1999", "error: Invalid time format", ""}});
}

TEST(Values, Addresses) {
    // Each octet is padded to three digits in the stored form, and the padding is removed again on
    // the way out. An address needs exactly four non-empty parts of at most 255.
    Check({IPV4_TYPE, 4}, ValueKind::String,
          {{"192.168.1.20", "192.168.001.020", "192.168.1.20"},
           {"0.0.0.0", "000.000.000.000", "0.0.0.0"},
           {"256.0.0.1", "error: Invalid IPv4 format", ""},
           {"1.2.3.4.5", "error: Invalid IPv4 format", ""},
           {"1..3.4", "error: Invalid IPv4 format", ""}});
    // A bad prefix has its own message, apart from that for a bad address.
    Check({CIDR4_TYPE, 5}, ValueKind::String,
          {{"10.0.0.0/8", "010.000.000.000/08", "10.0.0.0/8"},
           {"10.0.0.0/", "error: Invalid cidr4 prefix format", ""},
           {"10.0.0.0/8x", "error: Invalid cidr4 prefix format", ""}});
    // The stored form writes out all eight groups with four digits each, so equal addresses have
    // equal text; the text form shortens the run of zero groups to "::" again.
    Check({IPV6_TYPE, 16}, ValueKind::String,
          {{"::1", "0000:0000:0000:0000:0000:0000:0000:0001", "::1"},
           {"2001:db8::ff00:42:8329", "2001:0db8:0000:0000:0000:ff00:0042:8329",
            "2001:db8::ff00:42:8329"},
           {"1:2:3:4:5:6:7:8:9", "error: Invalid IPv6 format", ""}});
    // IPv6 prefixes go up to 128, so they are stored with three digits: /32 becomes /032.
    Check({CIDR6_TYPE, 17}, ValueKind::String,
          {{"2001:db8::/32", "2001:0db8:0000:0000:0000:0000:0000:0000/032", "2001:db8::/32"},
           {"::/200", "error: Invalid cidr6 prefix format", ""}});
}

TEST(Values, IntegersAndTexts) {
    // 18000000000000000000 is above 9223372036854775807, the largest signed 64-bit integer, so
    // these values are stored as text. Padding to twenty digits makes the text sort as the numbers
    // do.
    Check({UINT64_TYPE, 8}, ValueKind::Integer,
          {{"18000000000000000000", "18000000000000000000", "18000000000000000000"},
           {"5", "00000000000000000005", "5"},
           {"0", "00000000000000000000", "0"}});
    // The lowest value taken is -2147483647, one above the 32-bit minimum.
    Check({INT_TYPE, 4}, ValueKind::Integer,
          {{"-2147483647", "-2147483647", "-2147483647"},
           {"-2147483648", "error: Numeric value outside field value range", ""},
           {"99999999999999999999999", "error: Numeric value outside field value range", ""}});
    // Text longer than the field is cut to its length without an error, and an empty string is a
    // valid value.
    Check({CHAR_TYPE, 3}, ValueKind::String, {{"abcd", "abc", "abc"}, {"", "", ""}});
    // A value bound as text goes into a numeric field when it reads as one.
    Stored stored;
    std::string error;
    EXPECT_TRUE(
        msql::lang::ToStored({INT_TYPE, 4}, ValueKind::String, "42", "f", true, stored, error));
    EXPECT_EQ(stored.integer, 42);
    // The whole text must read as a number; the leading 4 is not enough, and the error is the same
    // as for a literal of the wrong kind.
    EXPECT_FALSE(
        msql::lang::ToStored({INT_TYPE, 4}, ValueKind::String, "4x", "f", true, stored, error));
    EXPECT_EQ(error, "Literal value for 'f' is wrong type");
    // A value of a field computed into another (SET d = d) comes in its
    // stored form.
    struct Computed {
        int code;
        const char *stored;
    };
    for (const Computed &c :
         {Computed{DATE_TYPE, "1997-01-01"}, Computed{DATETIME_TYPE, "1999-12-31 23:59:59"},
          Computed{IPV4_TYPE, "010.000.000.001"},
          Computed{CIDR6_TYPE, "2001:0db8:0000:0000:0000:0000:0000:0000/032"}}) {
        SCOPED_TRACE(c.stored);
        // The last argument says that the value is already in its stored form, and the text must
        // then come back unchanged.
        EXPECT_TRUE(msql::lang::ToStored({c.code, 8}, ValueKind::String, c.stored, "f", true,
                                         stored, error, true))
            << error;
        EXPECT_EQ(stored.text, c.stored);
        // A value bound is read as written: a date only in mSQL's form.
        if (c.code == DATE_TYPE || c.code == DATETIME_TYPE) {
            // The same call without the last argument, so that flag alone decides whether the
            // year-first form is taken.
            EXPECT_FALSE(msql::lang::ToStored({c.code, 8}, ValueKind::String, c.stored, "f", true,
                                              stored, error));
        }
    }
}

// A REAL shows as many decimals as the literal it was stored from; one
// with an exponent, or not a plain decimal, keeps none.
TEST(Values, RealLiteralDecimals) {
    struct Case {
        const char *literal;
        int decimals;
    };
    // 0 and -1 differ: "2" and "100." are plain numbers with no decimals, while -1 means that the
    // text gives no count. Trailing zeros count, so "2.50" has 2. At least one digit is needed,
    // and a leading space is not allowed.
    const Case cases[] = {
        {"3.25", 2},  {"1.0", 1}, {"2.50", 2},   {"2", 0},       {"0.1234567", 7}, {"-0.10", 2},
        {"+12.5", 1}, {".5", 1},  {"100.", 0},   {"-1.5e3", -1}, {"1E2", -1},      {"", -1},
        {".", -1},    {"-", -1},  {"1.2.3", -1}, {"12a", -1},    {" 1", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(msql::lang::LiteralDecimals(c.literal), c.decimals);
    }
    std::string many = "0." + std::string(2000, '1');
    // The count stops at kMostDecimals, however long the literal is.
    EXPECT_EQ(msql::lang::LiteralDecimals(many), msql::lang::kMostDecimals);
}

TEST(Values, SoundexAndLikePatterns) {
    struct Pair {
        const char *text, *code;
    };
    // Neighbouring letters with the same code count once, even across an h: in Ashcraft s and c
    // give a single 2, hence A261. A vowel separates them, so Tymczak has one 2 for cz and another
    // for k. In Pfister the f shares the code of the first letter and is dropped. Short codes are
    // filled with zeros, as in D100.
    for (const Pair &p :
         {Pair{"Robert", "R163"}, Pair{"Rupert", "R163"}, Pair{"Tymczak", "T522"},
          Pair{"Ashcraft", "A261"}, Pair{"dave", "D100"}, Pair{"", ""}, Pair{"Pfister", "P236"}}) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(msql::lang::Soundex(p.text), p.code);
    }
    EXPECT_EQ(msql::lang::GlobFromLike("a%b_c"), "a*b?c");
    // Characters that are special to GLOB but plain in LIKE are put in brackets so that they match
    // themselves. The closing bracket needs none once its opening one is enclosed.
    EXPECT_EQ(msql::lang::GlobFromLike("*?[x]"), "[*][?][[]x]");
    // A backslash makes the next wildcard an ordinary character, and the backslash itself is left
    // out of the pattern.
    EXPECT_EQ(msql::lang::GlobFromLike("100\\%"), "100%");
    EXPECT_EQ(msql::lang::GlobFromLike("a\\_"), "a_");
}

// Every answer an mSQL 4.2 server was seen giving for soundex().
TEST(Values, NumericSoundexAsTheServerGivesIt) {
    struct Pair {
        const char *text;
        std::uint32_t code;
    };
    // The order of letters matters (AB is 1, BA is 9), and names that sound alike share a number,
    // as Smith and Smyth do. A lone vowel gives 0, the same as empty text.
    for (const Pair &p : {Pair{"David", 1739},   Pair{"Fred", 2675},     Pair{"Bill", 76},
                          Pair{"Robert", 72819}, Pair{"Rupert", 72819},  Pair{"Ashcraft", 1419},
                          Pair{"Tymczak", 9962}, Pair{"Pfister", 62110}, Pair{"Smith", 9387},
                          Pair{"Smyth", 9387},   Pair{"Lee", 92},        Pair{"Mike", 810},
                          Pair{"Tom", 1245},     Pair{"Bambi", 617},     Pair{"A", 0},
                          Pair{"a", 0},          Pair{"B", 9},           Pair{"Z", 202},
                          Pair{"AB", 1},         Pair{"BA", 9},          Pair{"", 0}}) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(msql::lang::NumericSoundex(p.text), p.code);
    }
    // Bytes that are no letters are passed; a long word wraps, as a 32-bit
    // number does.
    EXPECT_EQ(msql::lang::NumericSoundex("O'Neil"), msql::lang::NumericSoundex("ONeil"));
    // With no letter to count, the result is 0, as for empty text.
    EXPECT_EQ(msql::lang::NumericSoundex("12 \xe9"), 0u);
    // 40928644324435 less 9529 times 2^32 (4294967296) leaves 1900960851.
    EXPECT_EQ(msql::lang::NumericSoundex("Bcdlmrbcdlmrbcd"),
              1900960851u);  // 40928644324435 wrapped
}

TEST(Values, ChopAndTranslateAsTheServerDoes) {
    EXPECT_EQ(msql::lang::Chopped("David"), "Davi");
    EXPECT_EQ(msql::lang::Chopped("Fred"), "Fre");
    // One character is removed from the end, so a single one leaves nothing, and empty text stays
    // empty.
    EXPECT_EQ(msql::lang::Chopped("A"), "");
    EXPECT_EQ(msql::lang::Chopped("AB"), "A");
    EXPECT_EQ(msql::lang::Chopped(""), "");
    struct Case {
        const char *text, *from, *to, *translated;
    };
    // A dash makes a range only between two rising ends. Alone or last it stands for itself, and
    // "z-a" is just the three characters z, - and a, so only z changes in "zyx". Characters whose
    // place lies past the end of `to` stay as they are ("abc" becomes "Xbc"), and for a repeated
    // character the first entry counts.
    for (const Case &c :
         {Case{"David", "A-D", "a-d", "david"}, Case{"Bill", "A-D", "a-d", "bill"},
          Case{"Tymczak", "A-D", "a-d", "Tymczak"}, Case{"Ashcraft", "a-z", "A-Z", "ASHCRAFT"},
          Case{"a-b", "-", "+", "a+b"}, Case{"a-b", "b-", "B_", "a_B"},
          Case{"zyx", "z-a", "123", "1yx"}, Case{"abc", "a-c", "X", "Xbc"},
          Case{"aa", "aa", "xy", "xx"}, Case{"", "a", "b", ""}}) {
        SCOPED_TRACE(std::string(c.text) + " " + c.from + " " + c.to);
        EXPECT_EQ(msql::lang::Translated(c.text, c.from, c.to), c.translated);
    }
}

}  // namespace
