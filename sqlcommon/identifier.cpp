// The identifier check for name arguments.
#include "sqlcommon/identifier.h"

#include "sqlcommon/sqlca.h"
#include "support/ascii.h"

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '!' || c == '?' || c == '.';
}
}  // namespace

// The buffer is terminated only on success; after an error it may hold part of a name and must not
// be read.
int ValidateIdentifierOrReport(const RXSTRING &name, char *buffer, int limit) {
    ULONG length = name.strptr == nullptr ? 0 : name.strlength;
    if (length == 0)
        return SetIntError(DV_HERE, kErrZeroLengthIdentifier, kMsgZeroLengthIdentifier);
    const char *p = name.strptr;
    const char *end = p + length;
    while (p < end && IsAsciiBlank(*p)) ++p;
    int out = 0;
    if (p < end && (IsLetter(*p) || *p == '!' || *p == '?')) buffer[out++] = ToAsciiUpper(*p++);
    int run = 0;
    // Scanning goes on past the limit so that garbage after a long name is still found. With limit
    // 31 a leading letter leaves room for 30 more characters. An inner blank ends the scan, so "A
    // B" stops at B and is refused.
    for (; p < end && IsNameChar(*p); ++p)
        if (run++ < limit - 1)
            buffer[out++] = ToAsciiUpper(*p);  // the rest of a long name is dropped
    while (p < end && IsAsciiBlank(*p)) ++p;
    if (p < end) return SetIntError(DV_HERE, kErrGarbageInIdentifier, kMsgGarbageInIdentifier);
    buffer[out] = '\0';
    return 0;
}

int ValidateStemNameOrReport(const RXSTRING &name, char *buffer, int limit) {
    if (int rc = ValidateIdentifierOrReport(name, buffer, limit); rc != 0) return rc;
    // Tested on the normalised copy, so blanks in front of 9.9 do not hide its digit.
    if (IsDigit(buffer[0]) || buffer[0] == '.')
        return SetIntError(DV_HERE, kErrGarbageInIdentifier, kMsgGarbageInIdentifier);
    return 0;
}
