// pg_placemarkers.cpp - numbering `?` placemarkers for PostgreSQL.
#include "msqlclient/pg_placemarkers.h"

#include <cstddef>

namespace msql {
namespace {

bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The end of a literal or identifier quoted with `quote` whose text starts at
// `at`; a doubled quote stands for one, and with `backslashes` (E'...') a
// backslash escapes the character after it. The end of the text when the
// quote is never closed.
std::size_t SkipQuoted(std::string_view text, std::size_t at, char quote, bool backslashes) {
    while (at < text.size()) {
        char c = text[at++];
        if (backslashes && c == '\\') {
            ++at;
        } else if (c == quote) {
            if (at < text.size() && text[at] == quote)
                ++at;
            else
                return at;
        }
    }
    return text.size();
}

// The end of the nested block comment whose "/*" starts at `at`.
std::size_t SkipBlockComment(std::string_view text, std::size_t at) {
    int depth = 0;
    while (at + 1 < text.size()) {
        if (text[at] == '/' && text[at + 1] == '*') {
            ++depth;
            at += 2;
        } else if (text[at] == '*' && text[at + 1] == '/') {
            at += 2;
            if (--depth == 0) return at;
        } else {
            ++at;
        }
    }
    return text.size();
}

// The length of the dollar-quote tag ("$$", "$body$") starting at `at`, or 0
// when the '$' there starts no tag (a $1 parameter, a '$' inside a name).
std::size_t DollarTagLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    if (end < text.size() && IsIdentStart(text[end])) {
        while (end < text.size() && IsIdentChar(text[end])) ++end;
    }
    if (end < text.size() && text[end] == '$') return end + 1 - at;
    return 0;
}

}  // namespace

int NumberPlacemarkers(std::string_view text, std::string &numbered) {
    numbered.clear();
    numbered.reserve(text.size() + 16);
    int count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        std::size_t next = at + 1;
        if (c == '\'') {
            // E'...' keeps backslash escapes; the E was copied already.
            bool escapes = at > 0 && (text[at - 1] == 'E' || text[at - 1] == 'e') &&
                           (at < 2 || !IsIdentChar(text[at - 2]));
            next = SkipQuoted(text, next, '\'', escapes);
        } else if (c == '"') {
            next = SkipQuoted(text, next, '"', false);
        } else if (c == '-' && next < text.size() && text[next] == '-') {
            next = text.find('\n', next);
            if (next == std::string_view::npos) next = text.size();
        } else if (c == '/' && next < text.size() && text[next] == '*') {
            next = SkipBlockComment(text, at);
        } else if (c == '$' && (at == 0 || !IsIdentChar(text[at - 1]))) {
            if (std::size_t tag = DollarTagLength(text, at)) {
                std::size_t close = text.find(text.substr(at, tag), at + tag);
                next = close == std::string_view::npos ? text.size() : close + tag;
            }
        } else if (IsIdentStart(c)) {
            // A whole word at once, so a '$' or quote inside it starts nothing.
            while (next < text.size() && (IsIdentChar(text[next]) || text[next] == '$')) ++next;
        } else if (c == '?') {
            numbered += '$';
            numbered += std::to_string(++count);
            at = next;
            continue;
        }
        numbered.append(text.substr(at, next - at));
        at = next;
    }
    return count;
}

}  // namespace msql
