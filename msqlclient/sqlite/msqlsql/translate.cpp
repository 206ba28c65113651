// translate.cpp - the entry to the parser (parser.h), and mSQL's LIKE
// patterns as SQLite's GLOB.
#include "msqlclient/sqlite/msqlsql/translate.h"

#include "msqlclient/sqlite/msqlsql/parser.h"

namespace msql::lang {

// Rewrites LIKE patterns for GLOB one character at a time, and hands each statement to a Parser
// made for it alone.
std::string GlobFromLike(std::string_view like) {
    std::string glob;
    auto literal = [&glob](char c) {
        // A set of one character makes GLOB's own specials literal: 50\%_* becomes 50%?[*].
        if (c == '*' || c == '?' || c == '[')
            glob += std::string("[") + c + "]";
        else
            glob += c;
    };
    for (std::size_t i = 0; i < like.size(); ++i) {
        char c = like[i];
        // A backslash ending the pattern escapes nothing and stands for itself.
        if (c == '\\' && i + 1 < like.size())
            literal(like[++i]);
        else if (c == '%')
            glob += '*';
        else if (c == '_')
            glob += '?';
        else
            literal(c);
    }
    return glob;
}

Translation Translate(std::string_view text, Catalog &catalog, bool lift) {
    return parse::Parser(text, catalog, lift).Statement();
}

}  // namespace msql::lang
