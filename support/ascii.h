/*
 * ascii.h - character classes and case in plain ASCII, the same in every
 * layer and in any locale: SQL and REXX names fold a..z only.
 */
#ifndef SUPPORT_ASCII_H
#define SUPPORT_ASCII_H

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

#endif
