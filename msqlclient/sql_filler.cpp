// sql_filler.cpp - skipping blanks, comments and empty statements.
#include "msqlclient/sql_filler.h"

#include <cstring>

#include "support/ascii.h"

namespace msql {

// Steps over blanks, semicolons and comments until something else begins, and returns the rest of
// the text.
std::string_view SkipFiller(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        std::string_view rest = text.substr(at);
        if (!rest.empty() && (IsAsciiBlank(rest[0]) || rest[0] == ';')) {
            ++at;  // the blanks SQLite's tokenizer skips
        } else if (rest.starts_with("--")) {
            std::size_t end = rest.find('\n');
            at = end == std::string_view::npos ? text.size() : at + end + 1;
        } else if (rest.starts_with("/*")) {
            std::size_t end = rest.find("*/", 2);
            at = end == std::string_view::npos ? text.size() : at + end + 2;
        } else {
            return rest;
        }
    }
}

const char *SkipFiller(const char *text) {
    // The rest is a suffix, so the length difference is its offset: 11 - 8 = 3 for "  ;SELECT 1".
    return text + (std::strlen(text) - SkipFiller(std::string_view(text)).size());
}

}  // namespace msql
