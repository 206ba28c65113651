// tokens.h - the tokens of mSQL's language: names, numbers, strings with
// backslash escapes, operators; '#', '--' and '/* */' comments are skipped.
#ifndef MSQLCLIENT_MSQLSQL_TOKENS_H
#define MSQLCLIENT_MSQLSQL_TOKENS_H

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace msql::lang {

struct Token {
    enum Kind { Name, QuotedName, Integer, Real, String, Blob, Param, Symbol, Bad, End } kind = End;
    std::string_view text;  // as written (a string with its quotes)
    std::string value;      // String: the decoded text; QuotedName: the name
    int line = 1;           // 1 for the first line

    bool Is(std::string_view symbol) const { return kind == Symbol && text == symbol; }
    // A name equal to `word` in any case.
    bool IsWord(std::string_view word) const;
};

// Splits `text` into tokens, the last being End. A string without its
// closing quote ends the list with a Bad token at the quote. Once `stop`
// (when given) is set, the list ends early: the caller, seeing the flag,
// must not take it for the whole text.
std::vector<Token> Tokenize(std::string_view text, const std::atomic<bool> *stop = nullptr);

// Calls `each` with the tokens of `text` as Tokenize gives them, the End
// last, one at a time, until it returns false.
void EachToken(std::string_view text, const std::function<bool(Token &)> &each);

// `name` as SQLite text quotes a name: between double quotes, each one
// inside doubled.
std::string SqlIdentifier(std::string_view name);

}  // namespace msql::lang

#endif
