// statement_text.cpp - skipping blanks, comments and empty statements.
#include "msqlclient/statement_text.h"

#include <cstring>

namespace msql {
namespace {

// The blanks SQLite's tokenizer skips.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

const char *SkipFiller(const char *text) {
    const char *p = text;
    for (;;) {
        if (IsBlank(*p) || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            const char *end = std::strchr(p, '\n');
            p = end ? end + 1 : p + std::strlen(p);
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else {
            return p;
        }
    }
}

}  // namespace msql
