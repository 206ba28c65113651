// Small string routines shared by the external functions.
#include "rxpack/strings.h"

#include <cstring>
#include <string_view>

#include "rxpack/package.h"
#include "support/ascii.h"
#include "support/memory.h"

// Parses argument text and handles character buffers without keeping state between calls. The
// parsers report through their return code and write the value only on success, so a caller's
// default survives bad input. Null argument text is read as empty; the plain pointer routines make
// no such check on the text they walk.
int ParseBoolString(const RXSTRING &text, int *value) {
    struct Word {
        std::string_view word;
        int value;
    };
    static constexpr Word kWords[] = {
        {"YES", 1}, {"yes", 1}, {"Y", 1}, {"y", 1}, {"ON", 1},  {"on", 1},  {"1", 1},
        {"NO", 0},  {"no", 0},  {"N", 0}, {"n", 0}, {"OFF", 0}, {"off", 0}, {"0", 0},
    };
    std::string_view given(text.strptr ? text.strptr : "", text.strptr ? text.strlength : 0);
    // The first match wins: "O" begins both ON and OFF and gives 1, and empty text matches YES.
    // Mixed case such as "Yes" matches nothing.
    for (const Word &w : kWords) {
        if (w.word.starts_with(given)) {  // the text is a leading part of the word
            *value = w.value;
            return 0;
        }
    }
    return -1;
}

int ParseUnsignedString(const RXSTRING &text, std::uint32_t *value, std::uint32_t limit) {
    std::uint64_t result = 0;
    bool over = false;
    for (ULONG i = 0; text.strptr != nullptr && i < text.strlength; ++i) {
        char c = text.strptr[i];
        if (c < '0' || c > '9') return -1;
        result = result * 10u + static_cast<std::uint64_t>(c - '0');
        if (result > limit) {
            over = true;  // the rest is still read: a letter after it makes it no number
            // Holding the result at the limit keeps the next step, at most limit * 10 + 9, within
            // 64 bits however many digits follow.
            result = limit;
        }
    }
    if (over) return -2;
    *value = static_cast<std::uint32_t>(result);
    return 0;
}

std::string ShownNumber(const RXSTRING &text) {
    constexpr std::size_t kShown = 40;
    std::string shown(text.strptr ? text.strptr : "", text.strptr ? text.strlength : 0);
    if (shown.size() > kShown) shown.replace(kShown, std::string::npos, "...");
    return shown;
}

char *UpperCaseInPlace(char *text) {
    for (char *p = text; *p; ++p) *p = ToAsciiUpper(*p);
    return text;
}

char *AllocStringBuffer(const char *, std::size_t length) {
    return static_cast<char *>(MemAlloc(length + 1));
}

char *CopyCountedString(char *buffer, std::size_t size, const char *text, std::size_t length) {
    // With no room even for the terminator, size - 1 below would wrap around.
    if (size == 0) return buffer;
    if (length > size - 1) length = size - 1;
    if (length > 0) std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

int CompareNoCase(const char *a, const char *b, int count) {
    for (int i = 0; i < count; ++i) {
        // Signed values put bytes above 127 before ASCII. A terminator does not end the
        // comparison, so both texts need count readable characters.
        auto ca = static_cast<signed char>(ToAsciiLower(a[i]));
        auto cb = static_cast<signed char>(ToAsciiLower(b[i]));
        if (ca != cb) return ca - cb;
    }
    return 0;
}

int CheckArgCount(ULONG count, ULONG minimum, ULONG maximum) {
    return (count < minimum || count > maximum) ? 1 : 0;
}
