// tokens.cpp - splitting statement text into tokens.
#include "msqlclient/sqlite/msqlsql/tokens.h"

#include <cctype>

#include "support/ascii.h"

namespace msql::lang {
namespace {

// Cuts statement text into tokens in one forward pass, and quotes names for SQLite. Tokenize
// collects the tokens in a list, while EachToken hands them over one by one; both drive the same
// Lexer, whose Next skips blanks and comments, picks the token's kind by its first character and
// moves the position past it. Token texts are views into the caller's text, which must outlive
// them, while decoded strings and quoted names are copies.
bool NameStart(char c) {
    // Bytes from 0x80 up count as letters, so a UTF-8 name stays in one piece. The cast matters:
    // isalpha is undefined for a negative char.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool NamePart(char c) {
    return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The character a backslash escape stands for.
char Unescape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '0':
            return '\0';
        default:
            return c;
    }
}

// A statement of a script seldom has more tokens.
constexpr std::size_t kUsualTokens = 64;

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> Run(const std::atomic<bool> *stop) {
        std::vector<Token> tokens;
        tokens.reserve(kUsualTokens);  // grown from there for a longer statement
        for (;;) {
            // The flag is looked at once per 4096 tokens, first when 4095 are in the list, which
            // keeps the atomic load out of nearly every round.
            bool stopped = stop && (tokens.size() & 4095) == 4095 && stop->load();
            Token &token = tokens.emplace_back();
            if (!Next(token, stopped)) return tokens;
        }
    }

    // The next token into `token` (a fresh one); false once it is the End.
    bool Next(Token &token, bool stopped = false) {
        // Goes before the line is noted, so that a token carries the line it starts on, not that
        // of the filler ahead of it.
        SkipFiller();
        token.line = line_;
        // The kind is not set here: it is End only because a fresh Token starts as End.
        if (ended_ || at_ >= text_.size() || stopped) {
            token.text = "";
            return false;
        }
        std::size_t start = at_;
        char c = text_[at_];
        // Tested before names, or the x would become a name and the rest a string.
        if ((c == 'x' || c == 'X') && text_.substr(at_ + 1, 1) == "'") {
            // SQLite's blob literal, x'4142': passed on as written.
            std::size_t close = text_.find('\'', at_ + 2);
            at_ = close == std::string_view::npos ? text_.size() : close + 1;
            token.kind = close == std::string_view::npos ? Token::Bad : Token::Blob;
        } else if (NameStart(c)) {
            while (at_ < text_.size() && NamePart(text_[at_])) ++at_;
            // A point needs a digit after it to start a number: .5 is one Real, a lone point a
            // Symbol. A sign is never part of it, so -5 is a Symbol and an Integer.
            token.kind = Token::Name;
        } else if (Digit(c) || (c == '.' && at_ + 1 < text_.size() && Digit(text_[at_ + 1]))) {
            token.kind = Number();
        } else if (c == '\'') {
            if (!Quoted(token.value)) {
                // The rest is the End.
                token.kind = Token::Bad;
                token.text = text_.substr(start, 1);
                ended_ = true;
                return true;
            }
            token.kind = Token::String;
        } else if (c == '"' || c == '`') {
            std::size_t close = text_.find(c, at_ + 1);
            if (close == std::string_view::npos) {
                // Unlike an unclosed string, this gives up the quote alone, and reading goes on
                // right behind it.
                at_ = start + 1;
                token.kind = Token::Bad;
            } else {
                token.kind = Token::QuotedName;
                // A doubled quote is not joined here: "a""b" gives two quoted names, a and b.
                token.value = text_.substr(at_ + 1, close - at_ - 1);
                at_ = close + 1;
            }
        } else if (c == '?') {
            ++at_;
            token.kind = Token::Param;
        } else {
            token.kind = Token::Symbol;
            static constexpr std::string_view kPairs[] = {"<=", ">=", "<>", "!=", "==", "||"};
            at_ += 1;
            for (std::string_view pair : kPairs)
                if (text_.substr(start, 2) == pair) at_ = start + 2;
        }
        token.text = text_.substr(start, at_ - start);
        // Strings, blobs and quoted names may span lines; counting after token.line is set moves
        // only the tokens that follow.
        for (char ch : token.text)
            if (ch == '\n') ++line_;
        return true;
    }

private:
    void SkipFiller() {
        while (at_ < text_.size()) {
            char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (c == '#' || (c == '-' && text_.substr(at_, 2) == "--")) {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else if (text_.substr(at_, 2) == "/*") {
                std::size_t close = text_.find("*/", at_ + 2);
                std::size_t end = close == std::string_view::npos ? text_.size() : close + 2;
                for (std::size_t i = at_; i < end; ++i)
                    if (text_[i] == '\n') ++line_;
                at_ = end;
            } else {
                return;
            }
        }
    }

    Token::Kind Number() {
        bool real = false;
        while (at_ < text_.size() && Digit(text_[at_])) ++at_;
        if (at_ < text_.size() && text_[at_] == '.') {
            real = true;
            ++at_;
            while (at_ < text_.size() && Digit(text_[at_])) ++at_;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            std::size_t exponent = at_ + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-'))
                ++exponent;
            // An e without digits is left for the next token: 1e5 is a Real, but 1e is the Integer
            // 1 and the name e.
            if (exponent < text_.size() && Digit(text_[exponent])) {
                real = true;
                at_ = exponent;
                while (at_ < text_.size() && Digit(text_[at_])) ++at_;
            }
        }
        return real ? Token::Real : Token::Integer;
    }

    // A '...' string: backslash escapes the next character, and (as in
    // standard SQL) a doubled quote stands for one. Read twice, first for
    // the decoded length, so a long one is held once, at its size.
    bool Quoted(std::string &value) {
        std::size_t length = 0;
        if (!Decode(nullptr, length)) return false;
        value.reserve(length);
        return Decode(&value, length);
    }

    // Counts the characters of the string at at_ into `length`, appending
    // them to `value` when given, and moves at_ past it; false (at_ left)
    // when it has no closing quote.
    bool Decode(std::string *value, std::size_t &length) {
        length = 0;
        std::size_t i = at_ + 1;
        auto take = [&](char c) {
            ++length;
            if (value) *value += c;
        };
        while (i < text_.size()) {
            char c = text_[i];
            // Tested before the quote, so \' does not end the string.
            if (c == '\\' && i + 1 < text_.size()) {
                take(Unescape(text_[i + 1]));
                i += 2;
            } else if (c == '\'') {
                if (i + 1 < text_.size() && text_[i + 1] == '\'') {
                    take('\'');
                    i += 2;
                } else {
                    // The counting pass leaves at_ on the opening quote, where the second pass has
                    // to start again.
                    if (value) at_ = i + 1;
                    return true;
                }
            } else {
                take(c);
                ++i;
            }
        }
        return false;
    }

    std::string_view text_;
    bool ended_ = false;  // by a string without its closing quote
    std::size_t at_ = 0;
    int line_ = 1;
};

}  // namespace

bool Token::IsWord(std::string_view word) const {
    // A quoted name never matches, so a field may bear a keyword's name.
    return kind == Name && SameAsciiNoCase(text, word);
}

std::vector<Token> Tokenize(std::string_view text, const std::atomic<bool> *stop) {
    return Lexer(text).Run(stop);
}

void EachToken(std::string_view text, const std::function<bool(Token &)> &each) {
    Lexer lexer(text);
    for (;;) {
        Token token;
        bool more = lexer.Next(token);
        // The callback runs before the end is tested, so it gets the End token too.
        if (!each(token) || !more) return;
    }
}

std::string SqlIdentifier(std::string_view name) {
    std::string quoted(1, '"');
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace msql::lang
