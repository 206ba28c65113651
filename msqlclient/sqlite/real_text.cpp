// REAL values as text.
#include "msqlclient/sqlite/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace msql {
namespace {
constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr double kExactDigits = 1e15;  // fewer digits than this: one double each

int DigitCount(std::uint64_t n) {
    int count = 1;
    while (n >= 10) n /= 10, ++count;
    return count;
}

// The text of |value| >= 1 when it is m / 10^k for an integer m of at most
// 15 digits and k <= 6: then m with k decimals is the one decimal of that
// many digits that reads back as value, and the smallest such k gives the
// shortest text. Null when value is not of that kind, or when to_chars would
// write it in scientific form (whole numbers ending in many zeros).
char *FewDecimals(char *out, double value) {
    double magnitude = std::fabs(value);
    for (int k = 0; k < static_cast<int>(std::size(kPowers)); ++k) {
        double scaled = magnitude * kPowers[k];
        if (scaled >= kExactDigits) return nullptr;
        double whole = std::nearbyint(scaled);
        if (whole / kPowers[k] != magnitude) continue;
        auto m = static_cast<std::uint64_t>(whole);
        int digits = DigitCount(m);
        if (k == 0) {
            // Fixed wins ties; scientific is the significant digits, a point
            // when there are two or more, and "e+NN".
            int significant = digits;
            for (std::uint64_t rest = m; rest % 10 == 0; rest /= 10) --significant;
            if (digits > significant + (significant > 1 ? 1 : 0) + 4) return nullptr;
        }
        if (value < 0) *out++ = '-';
        char *end = out + digits + (k > 0 ? 1 : 0);
        char *p = end;
        for (int i = 0; i < k; ++i, m /= 10) *--p = static_cast<char>('0' + m % 10);
        if (k > 0) *--p = '.';
        do *--p = static_cast<char>('0' + m % 10);
        while ((m /= 10) != 0);
        return end;
    }
    return nullptr;
}
}  // namespace

char *RealText(char *first, char *last, double value) {
    if (std::fabs(value) >= 1 && std::fabs(value) < kExactDigits)
        if (char *end = FewDecimals(first, value)) return end;
    return std::to_chars(first, last, value).ptr;
}

}  // namespace msql
