// placemarkers.cpp - the placemarker scan: one pass over the text, skipping
// whatever is quoted or commented out.
#include "msqlclient/placemarkers.h"

#include <array>

namespace msql {
namespace {

bool IsNameChar(unsigned char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           c >= 0x80;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters at which Step may find more than an ordinary character.
constexpr auto kStarts = [] {
    std::array<bool, 256> starts{};
    for (unsigned char c : std::string_view("'\"`[-/?:@$")) starts[c] = true;
    return starts;
}();

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    Placemarkers Run() {
        found_.offsets.reserve(16);  // one allocation for most statements
        while (at_ < text_.size()) {
            // Past the characters that start nothing, most of any text.
            while (at_ < text_.size() && !kStarts[static_cast<unsigned char>(text_[at_])]) ++at_;
            if (at_ < text_.size()) Step();
        }
        return std::move(found_);
    }

private:
    char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    // Moves past `close`, or to the end when it never comes. A doubled
    // closing quote stands for itself inside the quotes.
    void SkipQuoted(char close, bool backslashEscapes) {
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (backslashEscapes && c == '\\') {
                ++at_;
            } else if (c == close) {
                if (At(at_ + 1) != close || close == ']') {
                    ++at_;
                    return;
                }
                ++at_;
            }
        }
    }

    // At a '$': a dollar-quoted string when a tag and its closing copy
    // follow; true when one was skipped.
    bool SkipDollarQuoted() {
        std::size_t end = at_ + 1;
        if (IsDigit(At(end))) return false;  // $1 is a numbered placemarker, not a tag
        while (end < text_.size() && IsNameChar(static_cast<unsigned char>(text_[end]))) ++end;
        if (At(end) != '$') return false;
        std::string_view tag = text_.substr(at_, end + 1 - at_);
        std::size_t close = text_.find(tag, end + 1);
        if (close == std::string_view::npos) return false;
        at_ = close + tag.size();
        return true;
    }

    // At a character that may start a named placemarker: its name's end.
    std::size_t NameEnd(std::size_t from) const {
        std::size_t end = from;
        while (end < text_.size() && IsNameChar(static_cast<unsigned char>(text_[end]))) ++end;
        return end;
    }

    void Named(std::size_t end) {
        if (found_.firstNamed.empty()) found_.firstNamed = text_.substr(at_, end - at_);
        at_ = end;
    }

    // Part of a word (an identifier, a number) before `at_`: then a `$`
    // belongs to the word (both engines allow it inside names).
    bool AfterWord() const {
        return at_ > 0 && IsNameChar(static_cast<unsigned char>(text_[at_ - 1]));
    }

    void Step() {
        char c = text_[at_];
        char next = At(at_ + 1);
        switch (c) {
            case '\'': {
                bool escapes =
                    at_ > 0 && (text_[at_ - 1] == 'E' || text_[at_ - 1] == 'e') &&
                    (at_ == 1 || !IsNameChar(static_cast<unsigned char>(text_[at_ - 2])));
                SkipQuoted('\'', escapes);
                return;
            }
            case '"':
            case '`':
                SkipQuoted(c, false);
                return;
            case '[':
                SkipQuoted(']', false);
                return;
            case '-':
                if (next == '-') {
                    std::size_t end = text_.find('\n', at_);
                    at_ = end == std::string_view::npos ? text_.size() : end + 1;
                    return;
                }
                break;
            case '/':
                if (next == '*') {
                    std::size_t end = text_.find("*/", at_ + 2);
                    at_ = end == std::string_view::npos ? text_.size() : end + 2;
                    return;
                }
                break;
            case '?':
                if (IsDigit(next)) return Named(NameEnd(at_ + 1));
                found_.offsets.push_back(at_);
                break;
            case ':':
                if (next == ':') {  // a PostgreSQL cast, x::int
                    at_ += 2;
                    return;
                }
                if (IsNameChar(static_cast<unsigned char>(next))) return Named(NameEnd(at_ + 1));
                break;
            case '@':
                if (IsNameChar(static_cast<unsigned char>(next))) return Named(NameEnd(at_ + 1));
                break;
            case '$':
                if (AfterWord()) break;
                if (SkipDollarQuoted()) return;
                if (IsNameChar(static_cast<unsigned char>(next))) return Named(NameEnd(at_ + 1));
                break;
            default:
                break;
        }
        ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Placemarkers found_;
};

}  // namespace

Placemarkers FindPlacemarkers(std::string_view text) { return Scanner(text).Run(); }

}  // namespace msql
