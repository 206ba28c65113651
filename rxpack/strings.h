/*
 * strings.h - the small string routines the external functions share:
 * boolean and unsigned parsers, case handling, counted-string copies and the
 * argument-count check.
 */
#ifndef RXPACK_STRINGS_H
#define RXPACK_STRINGS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "rxpack/rexx_api.h"

/* 0 with value set to 1 or 0 when text is a leading part of a boolean word; -1 otherwise (value
 * untouched). */
int ParseBoolString(const RXSTRING &text, int *value);

/* The largest number a setting or count argument holds (an int). */
inline constexpr std::uint32_t kUnsignedLimit = 2147483647u;

/* 0 with value set (decimal digits; empty is 0); -1 at any other character;
 * -2 for a number above `limit` (value untouched). */
int ParseUnsignedString(const RXSTRING &text, std::uint32_t *value,
                        std::uint32_t limit = kUnsignedLimit);

/* `text` for a message: as it is, or its first 40 characters and "...". */
std::string ShownNumber(const RXSTRING &text);

/* Upper-cases a..z in place; returns text. */
char *UpperCaseInPlace(char *text);

/* A new buffer of length + 1 characters from MemAlloc, not filled, or null. text is not read. */
char *AllocStringBuffer(const char *text, std::size_t length);

/* Copies min(length, size - 1) characters and a terminator into buffer; returns buffer. */
char *CopyCountedString(char *buffer, std::size_t size, const char *text, std::size_t length);

/* 0 when the first count characters agree ignoring case, else the signed difference at the first
 * disagreement. */
int CompareNoCase(const char *a, const char *b, int count);

/* 1 when count lies outside [minimum, maximum], else 0. */
int CheckArgCount(ULONG count, ULONG minimum, ULONG maximum);

#endif
