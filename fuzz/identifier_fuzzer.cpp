// identifier_fuzzer.cpp - ValidateIdentifierOrReport against a plain model of the
// rule: blanks around the name dropped, a leading letter, '!' or '?' taken,
// then a run of name characters of which limit - 1 are kept, upper-cased;
// anything else left over is garbage. The first byte of the input chooses
// the limit (1 to 40), the rest is the name. The buffer is exactly
// limit + 1 characters, so a write past it is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rxpack/tail_table.h"
#include "sqlcommon/identifier.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '!' || c == '?' || c == '.';
}
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The expected result code, and the name when it is 0.
int Model(const std::string &text, int limit, std::string &name) {
    if (text.empty()) return -51;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    name.clear();
    if (i < text.size() && (IsLetter(text[i]) || text[i] == '!' || text[i] == '?'))
        name += Upper(text[i++]);
    for (int run = 0; i < text.size() && IsNameChar(text[i]); ++i, ++run)
        if (run < limit - 1) name += Upper(text[i]);
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i < text.size() ? -52 : 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ResetTailCounts();  // as at the start of every external function, which each input stands for
    if (size == 0) {
        char buffer[32];
        RXSTRING omitted{0, nullptr};
        if (ValidateIdentifierOrReport(omitted, buffer, 31) != -51) std::abort();
        return 0;
    }
    int limit = 1 + data[0] % 40;
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    auto *buffer = static_cast<char *>(std::malloc(static_cast<std::size_t>(limit) + 1));
    RXSTRING name{text.size(), text.empty() ? nullptr : text.data()};
    int rc = ValidateIdentifierOrReport(name, buffer, limit);
    std::string expected;
    int expectedRc = Model(text, limit, expected);
    if (rc != expectedRc) std::abort();
    if (rc == 0 && std::strcmp(buffer, expected.c_str()) != 0) std::abort();
    std::free(buffer);
    return 0;
}
