// Tokens of mSQL's language: kinds, string escapes, comments, lines.
#include <gtest/gtest.h>

#include "msqlclient/sqlite/msqlsql/tokens.h"

namespace {

using msql::lang::Token;
using msql::lang::Tokenize;

TEST(Tokens, KindsAndTexts) {
    std::vector<Token> tokens = Tokenize("select a.b, 12, 3.5, 1e3, .5 <> != <= ? x'41' \"Q\"");
    // A dot between names is a symbol, but one followed by a digit starts a real. The closing End
    // token is part of the list, so the size check covers it.
    std::vector<std::pair<Token::Kind, std::string>> expected = {
        {Token::Name, "select"}, {Token::Name, "a"},     {Token::Symbol, "."},
        {Token::Name, "b"},      {Token::Symbol, ","},   {Token::Integer, "12"},
        {Token::Symbol, ","},    {Token::Real, "3.5"},   {Token::Symbol, ","},
        {Token::Real, "1e3"},    {Token::Symbol, ","},   {Token::Real, ".5"},
        {Token::Symbol, "<>"},   {Token::Symbol, "!="},  {Token::Symbol, "<="},
        {Token::Param, "?"},     {Token::Blob, "x'41'"}, {Token::QuotedName, "\"Q\""},
        {Token::End, ""}};
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].kind, expected[i].first);
        EXPECT_EQ(tokens[i].text, expected[i].second);
    }
    // `text` keeps the quotes as written, while `value` is the bare name.
    EXPECT_EQ(tokens[17].value, "Q");
}

TEST(Tokens, StringEscapes) {
    struct Case {
        const char *text, *value;
    };
    // Both escape styles are read, backslash and doubled quote, and comment signs inside a string
    // are plain text.
    const Case cases[] = {
        {R"('O\'Neil')", "O'Neil"},
        {"'it''s'", "it's"},
        {R"('a\\b')", "a\\b"},
        {R"('\n\t\r')", "\n\t\r"},
        {R"('\%\_')", "%_"},
        {"''", ""},
        {"'#not -- a comment'", "#not -- a comment"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Token> tokens = Tokenize(c.text);
        // The string and the End token; a string cut short would leave more.
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].kind, Token::String);
        EXPECT_EQ(tokens[0].value, c.value);
    }
    // Checked by itself because the table's C strings would end at the zero byte.
    std::string withNul = Tokenize(std::string_view("'a\\0b'", 6))[0].value;
    EXPECT_EQ(withNul, std::string("a\0b", 3));
}

TEST(Tokens, CommentsAndLines) {
    std::vector<Token> tokens =
        Tokenize("select # all of it\n* -- SQLite's\nfrom /* a\nblock */ t\n");
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].line, 1);
    EXPECT_EQ(tokens[1].line, 2);
    EXPECT_EQ(tokens[2].line, 3);
    EXPECT_EQ(tokens[3].text, "t");
    EXPECT_EQ(tokens[3].line, 4);
    EXPECT_EQ(tokens[4].kind, Token::End);
}

TEST(Tokens, UnclosedStringEndsInBadToken) {
    // In the second text the backslash escapes the last quote, so the string stays open.
    for (const char *text : {"select 'abc", "select 'ab\\'", "select \"x"}) {
        SCOPED_TRACE(text);
        std::vector<Token> tokens = Tokenize(text);
        ASSERT_GE(tokens.size(), 3u);
        EXPECT_EQ(tokens[1].kind, Token::Bad);
        // Offset 7 is just past "select ", so the bad token starts at the opening quote.
        EXPECT_EQ(tokens[1].text.substr(0, 1), std::string_view(text).substr(7, 1));
    }
}

}  // namespace
