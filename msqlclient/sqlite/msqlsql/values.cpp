// values.cpp - the checks and conversions of mSQL's field types.
#include "msqlclient/sqlite/msqlsql/values.h"

#include <arpa/inet.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "msqlclient/msql.h"
#include "support/ascii.h"

namespace msql::lang {
namespace {

// A month's number is its index plus one. ReadTypedDate compares names for equality and
// TypedDateText prints them, so spelling and order both matter.
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to `most` digits at `at`; false when there are none.
bool Digits(std::string_view text, std::size_t &at, int most, int &value, int least = 1) {
    // `at` moves past the digits read even when the result is false, so a caller that wants to try
    // another form must reset it.
    int count = 0;
    value = 0;
    while (at < text.size() && count < most && IsDigit(text[at])) {
        value = value * 10 + (text[at++] - '0');
        ++count;
    }
    // A digit left over after `most` fails the read instead of being split off: with most 2, "123"
    // is refused, not read as 12 with a 3 to follow.
    return count >= least && (at >= text.size() || !IsDigit(text[at]));
}

// `at` stays where it is when the character does not match, which lets ReadClock probe for an
// optional ".".
bool Take(std::string_view text, std::size_t &at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, because it indexes the table. Both date readers settle the
// month before they call this.
int DaysIn(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

int CurrentCentury() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Integer division drops the last two digits: 2024 / 100 * 100 is 2000. It follows the local
    // clock, so the same two-digit year reads differently once the century turns.
    return (local.tm_year + 1900) / 100 * 100;
}

// Month and day count from 1, unlike std::tm, whose month counts from 0.
struct Date {
    int year, month, day;
};

// D-Mon-Y as mSQL reads it: only the month's first letter may be of either
// case; the year has one to four digits, as written ("999" is 999, "0050"
// is 50), but two digits are a year of the current century ("99" is 2099).
bool ReadTypedDate(std::string_view text, std::size_t &at, Date &date) {
    if (!Digits(text, at, 2, date.day) || !Take(text, at, '-')) return false;
    // `at` is at most the text's size here, so the subtraction cannot wrap. The check makes sure
    // that three letters are there to compare and to step over.
    if (text.size() - at < 3) return false;
    std::string month(text.substr(at, 3));
    // Since the rest must match exactly, "jan" and "Jan" are found but "JAN" is not.
    month[0] = ToAsciiUpper(month[0]);
    date.month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (kMonths[i] == month) date.month = static_cast<int>(i) + 1;
    at += 3;
    if (!date.month || !Take(text, at, '-')) return false;
    std::size_t start = at;
    if (!Digits(text, at, 4, date.year)) return false;
    // The count of digits as written decides about the century, not the value: "50" has width 2
    // and gains the century, "0050" has width 4 and stays 50.
    std::size_t width = at - start;
    if (width == 2) date.year += CurrentCentury();
    // This comes after the century is added because the length of February depends on the full
    // year: "29-Feb-24" is valid as 2024, a leap year, but "29-Feb-23" is not.
    return date.day >= 1 && date.day <= DaysIn(date.month, date.year);
}

// YYYY-MM-DD, the stored form.
bool ReadStoredDate(std::string_view text, std::size_t &at, Date &date) {
    // Exact widths tell this form from the typed one: "01-Jan-1997" fails at the first part, which
    // has two digits where four are needed. The month's range is tested before DaysIn uses it as
    // an index.
    return Digits(text, at, 4, date.year, 4) && Take(text, at, '-') &&
           Digits(text, at, 2, date.month, 2) && Take(text, at, '-') &&
           Digits(text, at, 2, date.day, 2) && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= DaysIn(date.month, date.year);
}

struct Clock {
    int hours, minutes, seconds, millis;
};

// H:MM:SS (TIME: minutes and seconds in two digits, no fraction) or
// H:M:S[.F] (MILLITIME: F counts milliseconds, so ".4" is 4 ms).
bool ReadClock(std::string_view text, std::size_t &at, bool millis, Clock &clock) {
    int least = millis ? 1 : 2;
    // The fraction may be missing, so the milliseconds need a value before it is looked for.
    clock.millis = 0;
    if (!Digits(text, at, 2, clock.hours) || !Take(text, at, ':') ||
        !Digits(text, at, 2, clock.minutes, least) || !Take(text, at, ':') ||
        !Digits(text, at, 2, clock.seconds, least))
        return false;
    // Once the point is taken, one to three digits must follow, so "8:5:3." is refused. For TIME a
    // point is left unread, and ClockToEnd then refuses the text because it is not at its end.
    if (millis && Take(text, at, '.') && !Digits(text, at, 3, clock.millis)) return false;
    return clock.minutes < 60 && clock.seconds < 60;
}

// Fixed widths make the texts sort in the order of the times: the MILLITIME 8:5:3.4 becomes
// 08:05:03.004.
std::string ClockText(const Clock &clock, bool millis) {
    char buffer[32];
    if (millis)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", clock.hours, clock.minutes,
                      clock.seconds, clock.millis);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", clock.hours, clock.minutes,
                      clock.seconds);
    return buffer;
}

// The clock from `at` to the end of `text` in its text form, which is also
// its stored form.
bool ClockToEnd(std::string_view text, std::size_t at, bool millis, std::string &out) {
    Clock clock{};
    // Trailing characters are an error, and `out` is written only when the whole rest was a clock.
    if (!ReadClock(text, at, millis, clock) || at != text.size()) return false;
    out = ClockText(clock, millis);
    return true;
}

// With the year first and zeros filled in, comparing two texts compares the dates; the year 50 is
// written as 0050.
std::string StoredDateText(const Date &date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::string TypedDateText(const Date &date) {
    char buffer[32];
    // The year gets four digits so that the text reads back as the same date: 50 is shown as
    // "0050", where "50" would be taken as a year of the current century. The month must be 1 to
    // 12.
    std::snprintf(buffer, sizeof buffer, "%02d-%s-%04d", date.day,
                  std::string(kMonths[static_cast<std::size_t>(date.month - 1)]).c_str(),
                  date.year);
    return buffer;
}

// a.b.c.d, each part 0 to 255 in up to three digits.
bool ReadIpv4(std::string_view text, std::size_t &at, std::array<int, 4> &parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && !Take(text, at, '.')) return false;
        // The parts are read as decimal whatever zeros lead them, so the stored 001 and the typed
        // 1 are both 1. `at` ends behind the last part, where the caller looks for the end of the
        // text or a "/n".
        if (!Digits(text, at, 3, parts[i]) || parts[i] > 255) return false;
    }
    return true;
}

// An IPv6 address up to `end` into its 16 bytes.
bool ReadIpv6(std::string_view text, unsigned char (&bytes)[16]) {
    // 45 characters is the longest text an IPv6 address can have, the form that ends in a dotted
    // IPv4 address. The copy is needed because inet_pton wants a terminated string.
    if (text.empty() || text.size() > 45) return false;
    std::string copy(text);
    return inet_pton(AF_INET6, copy.c_str(), bytes) == 1;
}

// Writing out each group keeps the length fixed, so that texts sort as the addresses do: "::1"
// becomes seven groups of 0000 and then 0001.
std::string FullIpv6(const unsigned char (&bytes)[16]) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer,
                  "%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:"
                  "%02x%02x:%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                  bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                  bytes[15]);
    return buffer;
}

// The prefix must end the text. Leading zeros are accepted, so the stored "/08" and the typed "/8"
// both give 8.
bool ReadPrefix(std::string_view text, std::size_t &at, int most, int &prefix) {
    return Take(text, at, '/') && Digits(text, at, 3, prefix) && prefix <= most &&
           at == text.size();
}

// A decimal integer: optional sign, digits, nothing else.
bool ReadInteger(std::string_view text, bool &negative, unsigned long long &magnitude,
                 bool &overflow) {
    std::size_t at = 0;
    negative = false;
    // The sign is taken off here because from_chars does not accept one for an unsigned number.
    // Keeping the magnitude apart lets one reader serve both the signed types and UINT64.
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= text.size()) return false;
    auto [end, problem] = std::from_chars(text.data() + at, text.data() + text.size(), magnitude);
    if (end != text.data() + text.size()) return false;
    // Too many digits still count as an integer: the result is true with `overflow` set, so the
    // caller can report a range error and not a wrong type. `magnitude` is not set in that case.
    overflow = problem == std::errc::result_out_of_range;  // beyond every range
    return problem == std::errc() || overflow;
}

bool ReadReal(std::string_view text, double &value) {
    std::size_t at = 0;
    // from_chars reads a leading '-' but not a '+', so the plus is stepped over. It also ignores
    // the locale, so the decimal point is always ".".
    if (at < text.size() && text[at] == '+') ++at;
    auto [end, problem] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return at < text.size() && problem == std::errc() && end == text.data() + text.size();
}

// MONEY: a decimal number to whole cents, further decimals cut off.
bool ReadCents(std::string_view text, long long &cents, bool &inRange) {
    // The cents are gathered digit by digit, not through a double, so a plain decimal such as
    // 12.34 gives exactly 1234. A true result says only that the text is a number; `inRange` must
    // be checked as well.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long long units = 0;
    int digits = 0;
    inRange = true;
    while (at < text.size() && IsDigit(text[at])) {
        units = units * 10 + (text[at++] - '0');
        // Holding the units at this cap keeps a long run of digits from overflowing, while the
        // loop still goes on to check the rest of the text.
        if (units > 100000000000LL) inRange = false, units = 100000000000LL;
        ++digits;
    }
    int fraction = 0, decimals = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            // Decimals after the second are checked and counted but not used: "1.239" gives 123
            // cents.
            if (decimals < 2) fraction = fraction * 10 + (text[at] - '0');
            ++decimals, ++digits, ++at;
        }
    }
    if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // An exponent: the number's value, cut to cents.
        double value = 0;
        if (!ReadReal(text, value)) return false;
        // "1.5e2" is 150, so 15000 cents.
        double scaled = std::trunc(value * 100.0);
        inRange = std::fabs(scaled) <= INT32_MAX;
        // The cast is made only within the range, since converting a double that long long cannot
        // hold is undefined.
        cents = inRange ? static_cast<long long>(scaled) : 0;
        return true;
    }
    if (digits == 0 || at != text.size()) return false;
    // A single decimal stands for tenths: in "1.5" the 5 becomes 50 cents.
    if (decimals == 1) fraction *= 10;
    cents = units * 100 + fraction;
    if (negative) cents = -cents;
    // The limit is the same on both sides, 2147483647 cents, so amounts run from -21474836.47 to
    // 21474836.47.
    if (cents > INT32_MAX || cents < -INT32_MAX) inRange = false;
    return true;
}

std::string CentsText(long long cents) {
    char buffer[32];
    // The sign is printed apart from the magnitude, because -5 / 100 is 0 and would lose it: -5
    // cents gives "-0.05". Negating as unsigned is defined even for the smallest long long.
    unsigned long long magnitude = cents < 0 ? -static_cast<unsigned long long>(cents) : cents;
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", cents < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return buffer;
}

// `most` is unsigned so that it can hold UINT64's largest value, while `least` is signed for the
// negative limits.
struct Range {
    long long least;
    unsigned long long most;
};

// The result also serves as the test for an integer type (IsIntegerType), so a type added here is
// at once converted as an integer by ToStored.
bool IntegerRange(int code, Range &range) {
    switch (code) {
        case INT_TYPE:
            // The signed types stop one short of the machine's smallest value: -2147483648 is
            // refused here, as -128 is for INT8. For INT64 this also keeps `-range.least` in
            // StoreInteger from overflowing.
            range = {-2147483647LL, 2147483647ULL};
            return true;
        case UINT_TYPE:
            range = {0, 4294967295ULL};
            return true;
        case INT8_TYPE:
            range = {-127, 127};
            return true;
        case INT16_TYPE:
            range = {-32767, 32767};
            return true;
        case UINT8_TYPE:
            range = {0, 255};
            return true;
        case UINT16_TYPE:
            range = {0, 65535};
            return true;
        case INT64_TYPE:
            range = {-INT64_MAX, static_cast<unsigned long long>(INT64_MAX)};
            return true;
        case UINT64_TYPE:
            range = {0, ~0ULL};
            return true;
        default:
            return false;
    }
}

std::string WrongType(std::string_view field) {
    return "Literal value for '" + std::string(field) + "' is wrong type";
}

constexpr std::string_view kOutOfRange = "Numeric value outside field value range";

bool StoreInteger(ColumnType type, const Range &range, std::string_view value, Stored &out,
                  std::string &error, std::string_view field) {
    bool negative = false, overflow = false;
    unsigned long long magnitude = 0;
    if (!ReadInteger(value, negative, magnitude, overflow)) {
        error = WrongType(field);
        return false;
    }
    // A negative number is compared by its magnitude: for INT8, -127 passes as 127 <= 127 and -128
    // fails. Unsigned types have a least of 0, so they take "-0" but no other negative.
    bool fits = !overflow && (negative ? magnitude <= static_cast<unsigned long long>(-range.least)
                                       : magnitude <= range.most);
    if (negative && magnitude == 0 && !overflow) fits = true;
    if (!fits) {
        error = kOutOfRange;
        return false;
    }
    // SQLite's integers are signed 64-bit, too small for the upper half of this range. A text of
    // 20 digits, the length of the largest value, holds them all and sorts by number: 42 becomes
    // 00000000000000000042.
    if (type.code == UINT64_TYPE) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%020llu", negative ? 0ULL : magnitude);
        out.kind = Stored::Text;
        out.text = buffer;
        return true;
    }
    out.kind = Stored::Integer;
    out.integer = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// The "/n" of a CIDR at `at`, n at most `most`, appended to `out` in the
// stored form: as many digits as `most` has, so that prefixes sort.
bool StoredPrefix(std::string_view value, std::size_t at, int most, const char *type,
                  std::string &out, std::string &error) {
    int prefix = 0;
    if (!ReadPrefix(value, at, most, prefix)) {
        error = std::string("Invalid ") + type + " prefix format";
        return false;
    }
    char buffer[8];
    // The width depends on the family: prefix 8 is written "/08" for a CIDR4 and "/008" for a
    // CIDR6.
    std::snprintf(buffer, sizeof buffer, "/%0*d", most > 99 ? 3 : 2, prefix);
    out += buffer;
    return true;
}

// On failure `out` may already hold part of the value, such as the date before a bad time, so it
// counts only when the result is true.
bool StoreText(ColumnType type, std::string_view value, std::string &error, Stored &out) {
    std::size_t at = 0;
    out.kind = Stored::Text;
    switch (type.code) {
        case DATE_TYPE:
        case DATETIME_TYPE:
        case MILLIDATETIME_TYPE: {
            Date date{};
            if (!ReadTypedDate(value, at, date)) {
                error = "Invalid date format";
                return false;
            }
            out.text = StoredDateText(date);
            if (type.code == DATE_TYPE) {
                if (at == value.size()) return true;
                error = "Invalid date format";
                return false;
            }
            std::string clock;
            // Exactly one space separates date and time, and a missing time is reported as a bad
            // time, not as a bad date.
            if (!Take(value, at, ' ') ||
                !ClockToEnd(value, at, type.code == MILLIDATETIME_TYPE, clock)) {
                error = "Invalid time format";
                return false;
            }
            out.text += " " + clock;
            return true;
        }
        case TIME_TYPE:
        case MILLITIME_TYPE:
            if (ClockToEnd(value, at, type.code == MILLITIME_TYPE, out.text)) return true;
            error = "Invalid time format";
            return false;
        case IPV4_TYPE:
        case CIDR4_TYPE: {
            std::array<int, 4> parts{};
            // An IPV4 must end after its fourth part. For a CIDR4 the rest is left to
            // StoredPrefix, which gives its own message.
            if (!ReadIpv4(value, at, parts) || (type.code == IPV4_TYPE && at != value.size())) {
                error = "Invalid IPv4 format";
                return false;
            }
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%03d.%03d.%03d.%03d", parts[0], parts[1],
                          parts[2], parts[3]);
            out.text = buffer;
            if (type.code == IPV4_TYPE) return true;
            return StoredPrefix(value, at, 32, "cidr4", out.text, error);
        }
        case IPV6_TYPE:
        case CIDR6_TYPE: {
            // A CIDR6 without a "/" gives npos and is refused below. For an IPV6 the whole value
            // is the address, so a "/" in it makes inet_pton fail.
            std::size_t slash = type.code == CIDR6_TYPE ? value.find('/') : value.size();
            unsigned char bytes[16];
            if (slash == std::string_view::npos || !ReadIpv6(value.substr(0, slash), bytes)) {
                error = "Invalid IPv6 format";
                return false;
            }
            out.text = FullIpv6(bytes);
            if (type.code == IPV6_TYPE) return true;
            return StoredPrefix(value, slash, 128, "cidr6", out.text, error);
        }
        case CHAR_TYPE:
            // The length counts bytes, and a longer value is cut without an error. A shorter one
            // is kept as it is, with no padding.
            out.text = value.substr(0, static_cast<std::size_t>(type.length));
            return true;
        default:
            out.text = value;
            return true;
    }
}

// The decimal number `value` (maybe with an exponent) truncated toward
// zero, as an integer's text, as mSQL stores it into an integer field.
bool TruncatedReal(std::string_view value, std::string &whole) {
    // A plain decimal is cut in its text and not through a double, which would lose digits of
    // large numbers: "9007199254740993.7" gives exactly 9007199254740993.
    std::size_t at = 0;
    if (at < value.size() && (value[at] == '-' || value[at] == '+')) ++at;
    std::size_t digits = at;
    while (digits < value.size() && IsDigit(value[digits])) ++digits;
    std::size_t point = digits;
    if (point == value.size() && point > at) {  // a whole number already
        whole.assign(value);
        return true;
    }
    bool plain = point < value.size() && value[point] == '.';
    if (plain) {
        std::size_t end = point + 1;
        while (end < value.size() && IsDigit(value[end])) ++end;
        // Beyond the sign there must be more than the point itself: "5." and ".5" are numbers, "."
        // is not.
        plain = end == value.size() && end > at + 1;
    }
    if (plain) {
        whole.assign(value.substr(0, point));
        // Without digits before the point a zero is put in, so ".5" gives "0" and "-.5" gives
        // "-0", which StoreInteger takes as zero.
        if (point == at) whole += '0';
        return true;
    }
    double number = 0;
    // What is left is mostly numbers with an exponent, such as "1.5e3", which becomes "1500".
    // from_chars also reads "inf" and "nan", hence the test for a finite value.
    if (!ReadReal(value, number) || !std::isfinite(number)) return false;
    number = std::trunc(number);
    if (std::fabs(number) >= 1e20) {  // beyond every integer field: out of range
        // Twenty nines are more than 64 bits hold, so ReadInteger reports an overflow and the user
        // gets the range message. Below 1e20 the number has at most 20 digits and fits the buffer.
        whole = number < 0 ? "-99999999999999999999" : "99999999999999999999";
        return true;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", number);
    whole = buffer;
    return true;
}

// A CIDR4 or CIDR6 network: its address and prefix.
struct Network {
    bool ipv6 = false;
    // An IPv4 address uses the first four bytes, in the same order from the highest byte down, so
    // CidrHolds can compare both families alike.
    unsigned char bytes[16] = {};
    int prefix = 0;
};

bool ReadNetwork(std::string_view text, Network &network) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    std::size_t at = 0;
    std::array<int, 4> parts{};
    // The address has to reach right up to the slash to count as IPv4; otherwise the same text is
    // tried as IPv6.
    if (ReadIpv4(text, at, parts) && at == slash) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            network.bytes[i] = static_cast<unsigned char>(parts[i]);
        return ReadPrefix(text, at, 32, network.prefix);
    }
    network.ipv6 = true;
    at = slash;
    return ReadIpv6(text.substr(0, slash), network.bytes) &&
           ReadPrefix(text, at, 128, network.prefix);
}

bool Numeric(int code) { return IsIntegerType(code) || code == REAL_TYPE || code == MONEY_TYPE; }

}  // namespace

bool IsIntegerType(int code) {
    Range unused{};
    return IntegerRange(code, unused);
}

// Type code 0 passes first, then the strict check of kinds, then integers, REAL and MONEY, and
// StoreText handles the rest. When `computed` lets a second attempt succeed, `error` still holds
// the first one's message, so callers must go by the result.
bool ToStored(ColumnType type, ValueKind kind, std::string_view value, std::string_view field,
              bool loose, Stored &out, std::string &error, bool computed) {
    if (type.code == 0) {  // a type of plain SQLite SQL: as given
        out.kind = kind == ValueKind::Integer ? Stored::Integer
                   : kind == ValueKind::Real  ? Stored::Real
                                              : Stored::Text;
        out.text = value;
        if (kind == ValueKind::Integer) {
            bool negative = false, overflow = false;
            unsigned long long magnitude = 0;
            if (!ReadInteger(value, negative, magnitude, overflow) || overflow ||
                magnitude > static_cast<unsigned long long>(INT64_MAX))
                out.kind = Stored::Real;
            else
                out.integer = negative ? -static_cast<long long>(magnitude)
                                       : static_cast<long long>(magnitude);
        }
        return true;
    }
    bool numeric = Numeric(type.code);
    // This refuses both mismatches at once: a string for a numeric field, and a number for a field
    // that is not numeric.
    if (!loose && (kind == ValueKind::String) == numeric) {
        error = WrongType(field);
        return false;
    }
    Range range{};
    if (IntegerRange(type.code, range)) {
        // Only a value written as a Real is truncated. A string bound for an integer field must be
        // a whole number, so the text "1.5" is a wrong type even when `loose` is set.
        if (kind != ValueKind::Real) return StoreInteger(type, range, value, out, error, field);
        std::string whole;
        if (!TruncatedReal(value, whole)) {
            error = WrongType(field);
            return false;
        }
        return StoreInteger(type, range, whole, out, error, field);
    }
    if (type.code == REAL_TYPE) {
        double number = 0;
        if (!ReadReal(value, number)) {
            error = WrongType(field);
            return false;
        }
        out.kind = Stored::Real;
        // The number was parsed only to check it. Its own text is kept, so no digits change by
        // printing a double again.
        out.text = value;
        // ReadReal refuses an empty text, so there is a first character to look at.
        if (out.text.front() == '+') out.text.erase(0, 1);
        return true;
    }
    if (type.code == MONEY_TYPE) {
        long long cents = 0;
        bool inRange = true;
        if (!ReadCents(value, cents, inRange)) {
            error = WrongType(field);
            return false;
        }
        if (!inRange) {
            error = kOutOfRange;
            return false;
        }
        out.kind = Stored::Real;
        out.text = CentsText(cents);
        return true;
    }
    if (StoreText(type, value, error, out)) return true;
    // A value computed from a field of the type (SET d = d) arrives in the
    // stored form, which reads back through its text form.
    std::string shown;
    // For a DATE, "1997-01-01" fails as typed input, TextForm turns it into "01-Jan-1997", and
    // StoreText then accepts that. If the text form equals the value, a second attempt would fail
    // the same way, so it is skipped.
    if (computed && TextForm(type.code, value, shown) && shown != value)
        return StoreText(type, shown, error, out);
    return false;
}

bool StoredAsGiven(ColumnType type, ValueKind kind, std::string_view value) {
    if (kind != ValueKind::String) return false;
    if (type.code == 0) return true;
    if (Numeric(type.code) || StoredDiffers(type.code)) return false;
    // A CHAR value longer than the field would be cut, so it is not stored as given: "abc"
    // qualifies for CHAR(3) but not for CHAR(2).
    return type.code != CHAR_TYPE || value.size() <= static_cast<std::size_t>(type.length);
}

std::string SqlTextLiteral(std::string_view text) {
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '\'';
    for (char c : text) {
        // Doubling the quote is the one escape an SQL string needs: it's becomes 'it''s'. SQLite
        // gives a backslash no special meaning.
        if (c == '\'') literal += '\'';
        literal += c;
    }
    literal += '\'';
    return literal;
}

bool LiftedValue(const LiftedLiteral &lifted, std::string_view value, Stored &out) {
    // `value` becomes a view of this string, so it has to live until ToStored has returned.
    std::string signed_;
    if (lifted.negative) value = signed_.append("-").append(value);
    // As the translation converts it; type code 0 reads a number as SQLite
    // reads it.
    std::string error;
    return ToStored(lifted.type, lifted.kind, value, lifted.field, lifted.loose, out, error) &&
           out.kind != Stored::Real;
}

std::string SqlLiteral(const Stored &value) {
    switch (value.kind) {
        case Stored::Integer:
            return std::to_string(value.integer);
        case Stored::Real:
            // A Real goes out unquoted and exactly as its text stands, so the text must already be
            // a valid number, as ToStored makes sure.
            return value.text;
        case Stored::Text:
            break;
    }
    return SqlTextLiteral(value.text);
}

bool CidrHolds(std::string_view outer, std::string_view inner, bool &read) {
    Network wide, narrow;
    // `read` is settled before the families are compared, so an IPv4 and an IPv6 network give
    // false with `read` true: both were read, but neither holds the other.
    read = ReadNetwork(outer, wide) && ReadNetwork(inner, narrow);
    if (!read || wide.ipv6 != narrow.ipv6 || wide.prefix > narrow.prefix) return false;
    // The prefix splits into whole bytes and leftover bits: /20 is 2 bytes and 4 bits.
    int whole = wide.prefix / 8, rest = wide.prefix % 8;
    for (int i = 0; i < whole; ++i)
        if (wide.bytes[i] != narrow.bytes[i]) return false;
    // Besides saving work, this keeps a /128, with 16 whole bytes, from reading past the end of
    // the array below.
    if (rest == 0) return true;
    auto mask = static_cast<unsigned char>(0xff << (8 - rest));
    return (wide.bytes[whole] & mask) == (narrow.bytes[whole] & mask);
}

std::string MoneyText(double value) {
    // Past this size the cents might not fit a long long, and infinity and NaN have no cents at
    // all, so printf writes these values and rounds them.
    if (!std::isfinite(value) || std::fabs(value) > 9e15) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        return buffer;
    }
    // The nudge keeps a value stored as exact cents (12.34 is
    // 12.339999...) from losing one; beyond it, decimals are cut.
    double scaled = value * 100.0;
    // The nudge points away from zero on either side. 19.99 * 100 comes out just under 1999 and is
    // lifted over it, while 19.999 still gives 19.99.
    long long cents = static_cast<long long>(scaled + (scaled < 0 ? -1e-6 : 1e-6));
    return CentsText(cents);
}

int LiteralDecimals(std::string_view literal) {
    std::size_t at = 0;
    if (at < literal.size() && (literal[at] == '-' || literal[at] == '+')) ++at;
    std::size_t digits = 0, decimals = 0;
    while (at < literal.size() && IsDigit(literal[at])) ++at, ++digits;
    if (at < literal.size() && literal[at] == '.') {
        ++at;
        while (at < literal.size() && IsDigit(literal[at])) ++at, ++decimals;
    }
    // "1.50" gives 2 and "7" gives 0, but "1e3" stops at the 'e' and "." has no digits, so both
    // give -1.
    if (at != literal.size() || digits + decimals == 0) return -1;
    // The cap is applied while the count is still a size_t, so a huge count never reaches the cast
    // to int.
    return decimals > static_cast<std::size_t>(kMostDecimals) ? kMostDecimals
                                                              : static_cast<int>(decimals);
}

// `out` may be partly written when the result is false, for instance with the date of a DATETIME
// whose time is bad, so use it only on true.
bool TextForm(int code, std::string_view stored, std::string &out) {
    std::size_t at = 0;
    switch (code) {
        case UINT64_TYPE: {
            if (stored.empty()) return false;
            for (char c : stored)
                if (!IsDigit(c)) return false;
            std::size_t first = stored.find_first_not_of('0');
            // A text of zeros alone has no other digit to start from, so it is shown as a single
            // "0" and not as nothing.
            out = first == std::string_view::npos ? "0" : std::string(stored.substr(first));
            return true;
        }
        case DATE_TYPE:
        case DATETIME_TYPE:
        case MILLIDATETIME_TYPE: {
            Date date{};
            if (!ReadStoredDate(stored, at, date)) {
                // The failed attempt has moved `at`: for "01-Jan-1997" it stands behind "01", so
                // the second attempt must start over.
                at = 0;  // as a database made before the front end holds it
                if (!ReadTypedDate(stored, at, date)) return false;
            }
            out = TypedDateText(date);
            if (code == DATE_TYPE) return at == stored.size();
            std::string clock;
            if (!Take(stored, at, ' ') ||
                !ClockToEnd(stored, at, code == MILLIDATETIME_TYPE, clock))
                return false;
            out += " " + clock;
            return true;
        }
        case TIME_TYPE:
        case MILLITIME_TYPE:
            return ClockToEnd(stored, at, code == MILLITIME_TYPE, out);
        case IPV4_TYPE:
        case CIDR4_TYPE: {
            std::array<int, 4> parts{};
            if (!ReadIpv4(stored, at, parts)) return false;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", parts[0], parts[1], parts[2],
                          parts[3]);
            out = buffer;
            if (code == IPV4_TYPE) return at == stored.size();
            int prefix = 0;
            if (!ReadPrefix(stored, at, 32, prefix)) return false;
            out += '/';
            out += std::to_string(prefix);
            return true;
        }
        case IPV6_TYPE:
        case CIDR6_TYPE: {
            std::size_t slash = code == CIDR6_TYPE ? stored.find('/') : stored.size();
            unsigned char bytes[16];
            if (slash == std::string_view::npos || !ReadIpv6(stored.substr(0, slash), bytes))
                return false;
            char buffer[INET6_ADDRSTRLEN];
            // inet_ntop gives the short form, so the eight stored groups of "::1" come out as
            // "::1" again.
            if (!inet_ntop(AF_INET6, bytes, buffer, sizeof buffer)) return false;
            out = buffer;
            if (code == IPV6_TYPE) return true;
            int prefix = 0;
            at = slash;
            if (!ReadPrefix(stored, at, 128, prefix)) return false;
            out += '/';
            out += std::to_string(prefix);
            return true;
        }
        case MONEY_TYPE: {
            double value = 0;
            if (!ReadReal(stored, value)) return false;
            out = MoneyText(value);
            return true;
        }
        // REAL and the integer types other than UINT64 end up here too, as do CHAR and TEXT: they
        // have no separate text form.
        default:
            return false;
    }
}

std::string StoredToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, while Date holds both as written.
    return StoredDateText({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

// The clock is read anew, apart from StoredToday, so a date and a time taken by the two calls can
// fall on either side of midnight.
std::string StoredNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ClockText({local.tm_hour, local.tm_min, local.tm_sec, 0}, false);
}

}  // namespace msql::lang
