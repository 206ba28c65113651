// The identifier check for name arguments.
#include "sqlcommon/identifier.h"

#include "sqlcommon/sqlca.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '!' || c == '?' || c == '.';
}
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
}  // namespace

int ValidateIdentifier(const RXSTRING &name, char *buffer, int limit) {
    ULONG length = name.strptr == nullptr ? 0 : name.strlength;
    if (length == 0)
        return SetIntError(DV_HERE, kErrZeroLengthIdentifier, kMsgZeroLengthIdentifier);
    const char *p = name.strptr;
    const char *end = p + length;
    while (p < end && IsBlank(*p)) ++p;
    int out = 0;
    if (p < end && (IsLetter(*p) || *p == '!' || *p == '?')) buffer[out++] = Upper(*p++);
    int run = 0;
    for (; p < end && IsNameChar(*p); ++p)
        if (run++ < limit - 1) buffer[out++] = Upper(*p);  // the rest of a long name is dropped
    while (p < end && IsBlank(*p)) ++p;
    if (p < end) return SetIntError(DV_HERE, kErrGarbageInIdentifier, kMsgGarbageInIdentifier);
    buffer[out] = '\0';
    return 0;
}

int ValidateStemName(const RXSTRING &name, char *buffer, int limit) {
    if (int rc = ValidateIdentifier(name, buffer, limit); rc != 0) return rc;
    if (IsDigit(buffer[0]) || buffer[0] == '.')
        return SetIntError(DV_HERE, kErrGarbageInIdentifier, kMsgGarbageInIdentifier);
    return 0;
}
