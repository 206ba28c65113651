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
    for (unsigned char c : std::string_view("'\"`-/?:@$#")) starts[c] = true;
    return starts;
}();

class Scanner {
public:
    Scanner(std::string_view text, Quoting quoting)
        : text_(text), postgres_(quoting == Quoting::kPostgres) {}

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

    // Moves past `close`, or to the end when it never comes. With
    // `doubled`, a doubled closing quote stands for itself inside the quotes.
    void SkipQuoted(char close, bool backslashEscapes, bool doubled) {
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (backslashEscapes && c == '\\') {
                ++at_;
            } else if (c == close) {
                if (!doubled || At(at_ + 1) != close) {
                    ++at_;
                    return;
                }
                ++at_;
            }
        }
    }

    // At a /*: past the comment's end, nested comments counted where the
    // language nests them.
    void SkipComment() {
        int depth = 0;
        while (at_ < text_.size()) {
            if (text_.compare(at_, 2, "/*") == 0 && (depth == 0 || postgres_)) {
                ++depth;
                at_ += 2;
            } else if (text_.compare(at_, 2, "*/") == 0) {
                at_ += 2;
                if (--depth == 0) return;
            } else {
                ++at_;
            }
        }
    }

    void SkipLine() {
        std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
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
                // mSQL's strings always take backslash escapes; PostgreSQL's
                // only as E'...'.
                bool escapes =
                    !postgres_ ||
                    (at_ > 0 && (text_[at_ - 1] == 'E' || text_[at_ - 1] == 'e') &&
                     (at_ == 1 || !IsNameChar(static_cast<unsigned char>(text_[at_ - 2]))));
                SkipQuoted('\'', escapes, true);
                return;
            }
            case '"':
                SkipQuoted('"', false, postgres_);
                return;
            case '`':
                if (postgres_) break;
                SkipQuoted('`', false, false);
                return;
            case '#':
                if (postgres_) break;
                SkipLine();
                return;
            case '-':
                if (next == '-') return SkipLine();
                break;
            case '/':
                if (next == '*') return SkipComment();
                break;
            case '?':
                if (postgres_ && next == '?') {
                    found_.literal.push_back(at_);
                    at_ += 2;
                    return;
                }
                if (IsDigit(next)) return Named(NameEnd(at_ + 1));
                found_.offsets.push_back(at_);
                break;
            case ':':
                if (next == ':') {  // a cast, x::int
                    at_ += 2;
                    return;
                }
                // PostgreSQL has no :name; a[1:n] is a slice.
                if (!postgres_ && IsNameChar(static_cast<unsigned char>(next)))
                    return Named(NameEnd(at_ + 1));
                break;
            case '@':
                if (!postgres_ && IsNameChar(static_cast<unsigned char>(next)))
                    return Named(NameEnd(at_ + 1));
                break;
            case '$':
                if (AfterWord()) break;
                if (postgres_) {
                    if (SkipDollarQuoted()) return;
                    if (IsDigit(next)) return Named(NameEnd(at_ + 1));
                } else if (IsNameChar(static_cast<unsigned char>(next))) {
                    return Named(NameEnd(at_ + 1));
                }
                break;
            default:
                break;
        }
        ++at_;
    }

    std::string_view text_;
    bool postgres_;
    std::size_t at_ = 0;
    Placemarkers found_;
};

}  // namespace

Placemarkers FindPlacemarkers(std::string_view text, Quoting quoting) {
    return Scanner(text, quoting).Run();
}

std::string RewritePlacemarkers(std::string_view text, const Placemarkers &marks) {
    std::string rewritten;
    rewritten.reserve(text.size() + 3 * marks.offsets.size());
    std::size_t from = 0, number = 0;
    auto mark = marks.offsets.begin();
    auto literal = marks.literal.begin();
    // Both lists are in the order of the text: merged as they come.
    while (mark != marks.offsets.end() || literal != marks.literal.end()) {
        bool isMark =
            literal == marks.literal.end() || (mark != marks.offsets.end() && *mark < *literal);
        std::size_t at = isMark ? *mark++ : *literal++;
        rewritten.append(text, from, at - from);
        if (isMark) {
            rewritten += '$' + std::to_string(++number);
            from = at + 1;
        } else {
            rewritten += '?';
            from = at + 2;
        }
    }
    rewritten.append(text, from, std::string_view::npos);
    return rewritten;
}

}  // namespace msql
