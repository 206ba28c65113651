// strings_fuzzer.cpp - the shared string routines against plain models:
// ParseBoolString (a text that is a leading part of the first of the
// fourteen words), ParseUnsignedString (digits only, none above 2147483647),
// CompareNoCase, CopyCountedString and UpperCaseInPlace. The first byte
// chooses a count and a buffer size; the rest is split at its middle into
// two texts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/strings.h"

namespace {
int ModelBool(std::string_view text, bool &found) {
    static const char *const kWords[] = {"YES", "yes", "Y", "y", "ON",  "on",  "1",
                                         "NO",  "no",  "N", "n", "OFF", "off", "0"};
    for (int i = 0; i < 14; ++i) {
        std::string_view word = kWords[i];
        if (text.size() <= word.size() && word.substr(0, text.size()) == text) {
            found = true;
            return i < 7 ? 1 : 0;
        }
    }
    found = false;
    return 0;
}

// 0 with `value` set for digits only of at most 2147483647, -1 for any
// other character, -2 for digits of a larger number (`value` untouched).
int ModelUnsigned(std::string_view text, std::uint32_t &value) {
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 10) return -2;
    unsigned long long result = 0;
    for (char c : digits) result = result * 10 + static_cast<unsigned>(c - '0');
    if (result > 2147483647ull) return -2;
    value = static_cast<std::uint32_t>(result);
    return 0;
}

int ModelCompare(const char *a, const char *b, int count) {
    for (int i = 0; i < count; ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        auto ca = static_cast<signed char>(lower(a[i]));
        auto cb = static_cast<signed char>(lower(b[i]));
        if (ca != cb) return ca - cb;
    }
    return 0;
}

void Check(bool right) {
    if (!right) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    unsigned control = data[0];
    std::string all(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string a = all.substr(0, all.size() / 2), b = all.substr(all.size() / 2);

    // The parsers, on a counted text that is not terminated.
    std::vector<char> copy(a.begin(), a.end());
    RXSTRING text{copy.size(), copy.empty() ? nullptr : copy.data()};
    int value = 7;
    bool found;
    int expected = ModelBool(a, found);
    int rc = ParseBoolString(text, &value);
    Check(rc == (found ? 0 : -1) && value == (found ? expected : 7));
    std::uint32_t number = 12345, modelNumber = 12345;
    int parsed = ModelUnsigned(a, modelNumber);
    Check(ParseUnsignedString(text, &number) == parsed && number == modelNumber);

    // CompareNoCase over a count within both texts.
    std::size_t shorter = a.size() < b.size() ? a.size() : b.size();
    int count = shorter == 0 ? 0 : static_cast<int>(control % (shorter + 1));
    if (control & 0x80) count = -count;  // not positive: always 0
    Check(CompareNoCase(a.data(), b.data(), count) == ModelCompare(a.data(), b.data(), count));

    // CopyCountedString into a buffer of exactly the chosen size.
    std::size_t bufferSize = 1 + control % 64;
    std::vector<char> buffer(bufferSize);
    CopyCountedString(buffer.data(), bufferSize, b.data(), b.size());
    std::size_t copied = b.size() < bufferSize - 1 ? b.size() : bufferSize - 1;
    Check(std::memcmp(buffer.data(), b.data(), copied) == 0 && buffer[copied] == '\0');

    // UpperCaseInPlace on a terminated text.
    std::string upper = b.substr(0, std::strlen(b.c_str()));
    std::string model = upper;
    for (char &c : model)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    Check(UpperCaseInPlace(upper.data()) == upper.data() && upper == model);
    return 0;
}
