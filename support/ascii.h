/*
 * ascii.h - character classes and case in plain ASCII, the same in every
 * layer and in any locale: SQL and REXX names fold a..z only.
 */
#ifndef SUPPORT_ASCII_H
#define SUPPORT_ASCII_H

#include <cstddef>
#include <string>
#include <string_view>

/* A blank: space, tab, newline, vertical tab, form feed, carriage return. */
constexpr bool IsAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/* A letter A..Z or a..z: never a byte of 0x80 and above, whatever the locale. */
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr char ToAsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char ToAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/* `text` with a..z as A..Z, or A..Z as a..z. */
inline std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char &c : upper) c = ToAsciiUpper(c);
    return upper;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char &c : lower) c = ToAsciiLower(c);
    return lower;
}

/* Whether `a` and `b` differ at most in the case of their ASCII letters. */
constexpr bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToAsciiLower(a[i]) != ToAsciiLower(b[i])) return false;
    return true;
}

#endif
