// sql_filler.cpp - skipping blanks, comments and empty statements.
#include "msqlclient/sql_filler.h"

#include <cstring>

#include "support/ascii.h"

namespace msql {

const char *SkipFiller(const char *text) {
    const char *p = text;
    for (;;) {
        if (IsAsciiBlank(*p) || *p == ';') {  // the blanks SQLite's tokenizer skips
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
