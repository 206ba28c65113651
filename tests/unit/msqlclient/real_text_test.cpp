// REAL values as text: the short way must write what std::to_chars writes.
#include "msqlclient/sqlite/real_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// The reference text. Without a format or precision std::to_chars writes the shortest digits that
// read back as the same double, at most 24 characters, as in "-1.7976931348623157e+308", so 64
// leave room and the error code needs no look.
std::string Expected(double value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// RealText gets both ends of the buffer, and its return value is taken as the end of the text, so
// no terminating zero is needed.
std::string Written(double value) {
    char text[32];
    return std::string(text, msql::RealText(text, text + sizeof text, value));
}

// Compares the texts and not the numbers: "-0" and "0" differ here though the doubles are equal,
// and a NaN, unequal to itself, can still be checked.
void ExpectSame(double value) { EXPECT_EQ(Written(value), Expected(value)) << value; }

TEST(RealTextTest, ValuesWithFewDecimalsAndEveryFormAroundThem) {
    // Powers of ten stand beside their neighbours because the shorter form wins: 1e5 is "1e+05",
    // five characters against six, while 120000 stays as it is and 1e4, a tie, is "10000".
    for (double value : {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.25,
                         0.1,
                         0.0005,
                         1.5,
                         10.0,
                         100.0,
                         1000.0,
                         1e4,
                         1e5,
                         1e6,
                         1200.0,
                         120000.0,
                         1.2e7,
                         123456789.0,
                         1e14,
                         99999999999999.9,
                         999999999999999.0,
                         1e15,
                         1e16,
                         1e22,
                         123.456,
                         2.675,
                         1.005,
                         0.3,
                         7e-7,
                         1.0 / 3,
                         2.0 / 3,
                         1e300,
                         -1e-300,
                         5e-324,
                         1.7976931348623157e308,
                         123456.123456,
                         1234567.1234567,
                         9007199254740993.0,
                         4.35,
                         4.345,
                         10000000.25,
                         -12345.75})
        ExpectSame(value);
    ExpectSame(std::nan(""));
    ExpectSame(INFINITY);
    ExpectSame(-INFINITY);
}

TEST(RealTextTest, RowsOfPricesAndWholeNumbers) {
    for (std::int64_t i = -200000; i <= 200000; ++i) {
        ExpectSame(static_cast<double>(i) + 0.25);
        ExpectSame(static_cast<double>(i) / 100);
        ExpectSame(static_cast<double>(i) * 1000);
        // Stops at the first number that fails; otherwise one mistake could print over a million
        // messages.
        if (HasFailure()) return;
    }
}

TEST(RealTextTest, RandomDecimalsAndRandomBits) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(16);
    for (int n = 0; n < 300000; ++n) {
        // The remainder is taken while the value is unsigned and made signed before the
        // subtraction, which gives -10^15 to 10^15 - 1.
        std::int64_t mantissa =
            static_cast<std::int64_t>(random() % 2000000000000000) - 1000000000000000;
        int places = static_cast<int>(random() % 9);
        ExpectSame(static_cast<double>(mantissa) / std::pow(10.0, places));
        std::uint64_t bits = random();
        // Random bits taken as a double reach exponents the decimals above never have, and
        // subnormals, infinities and NaNs as well.
        double any;
        static_assert(sizeof any == sizeof bits);
        std::memcpy(&any, &bits, sizeof any);
        ExpectSame(any);
        if (HasFailure()) return;
    }
}

}  // namespace
