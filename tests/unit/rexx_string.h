/*
 * rexx_string.h - building the interpreter's counted strings in the unit
 * tests: from a view (which may hold NULs), or the omitted argument.
 */
#ifndef TESTS_UNIT_REXX_STRING_H
#define TESTS_UNIT_REXX_STRING_H

#include <string_view>

#include "rxpack/rexx_api.h"

inline RXSTRING RexxString(std::string_view text) {
    RXSTRING s;
    s.strlength = static_cast<ULONG>(text.size());
    s.strptr = const_cast<char *>(text.data());
    return s;
}

/* An omitted argument: no characters at all. */
inline RXSTRING OmittedString() {
    RXSTRING s;
    s.strlength = 0;
    s.strptr = nullptr;
    return s;
}

#endif
