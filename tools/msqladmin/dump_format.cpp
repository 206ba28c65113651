// dump_format.cpp - writing and reading mSQL's dump format (dump_format.h).
#include "tools/msqladmin/dump_format.h"

#include <cctype>
#include <charconv>
#include <string>

#include "msqlclient/definitions.h"

namespace dump {
namespace {

// The character classes of the format, in ASCII whatever the locale (and
// without the cost of the C library's calls, which a load makes per byte).
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return, so the line ends of a CRLF file count as blanks too.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A value that may stand bare: a decimal number, as the engines give one,
// which the reader takes back as the same text.
bool LooksNumeric(std::string_view text) {
    std::size_t i = 0, digits = 0;
    // Moves i past the digits at hand and returns how many there were, so zero tells that none
    // stood there.
    auto run = [&] {
        std::size_t from = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    digits += run();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += run();
    }
    // Digits on either side of the point are enough, but a lone sign or point has none and is no
    // number.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (run() == 0) return false;
    }
    return i == text.size();
}

// True for an empty text as well; MsqlDate passes pieces of fixed length after checking the size.
bool Digits(std::string_view text) {
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// A date field's value starting YYYY-MM-DD, in mSQL's DD-Mon-YYYY; other
// values as they are.
std::string_view MsqlDate(std::string_view value, std::string &scratch) {
    static constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The size is tested first, since the other tests index up to the tenth character.
    if (value.size() < 10 || value[4] != '-' || value[7] != '-' || !Digits(value.substr(0, 4)) ||
        !Digits(value.substr(5, 2)) || !Digits(value.substr(8, 2)))
        return value;
    int month = (value[5] - '0') * 10 + (value[6] - '0');
    // Guards the index into kMonths; a month such as 00 leaves the value as it came.
    if (month < 1 || month > 12) return value;
    scratch.assign(value.substr(8, 2));
    scratch += '-';
    scratch += kMonths[month - 1];
    scratch += '-';
    scratch.append(value.substr(0, 4));
    scratch.append(value.substr(10));
    return scratch;
}

// The runs between the characters escaped are appended whole.
void AppendQuoted(std::string &out, std::string_view text) {
    out += '\'';
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\'' && text[i] != '\\') continue;
        out.append(text, from, i - from) += '\\';
        // The escaped character itself starts the next run, so it is copied after its backslash.
        // For it's, the runs are "it" and "'s", which gives 'it\'s'. Line feeds and other bytes go
        // out unchanged.
        from = i;
    }
    out.append(text, from) += '\'';
}

// The tokens of one statement's text.
struct Token {
    enum Kind { kWord, kNumber, kQuoted, kPunct, kEnd };
    Kind kind = kEnd;
    std::string text;  // a quoted value unescaped
    // The line on which the token begins, for error messages.
    long line = 0;
};

// Splits a statement into tokens, keeping count of the lines. It only views the text, which must
// outlive the lexer and stay unchanged while it is in use.
class Lexer {
public:
    Lexer(std::string_view text, long line) : text_(text), line_(line) {}

    Token Next() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) Advance();
        Token token;
        token.line = line_;
        // The token is still kEnd here, and each later call gives kEnd again, so a parser may look
        // at the end more than once.
        if (pos_ >= text_.size()) return token;
        char c = text_[pos_];
        if (IsAlpha(c) || c == '_') {
            token.kind = Token::kWord;
            while (pos_ < text_.size() && (IsAlnum(text_[pos_]) || text_[pos_] == '_'))
                token.text += Advance();
        } else if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            token.kind = Token::kNumber;
            token.text += Advance();
            // A sign belongs to the number only right after an e: "1e-5" is one token, while "1-5"
            // is "1" and "-5". Letters are taken loosely, so "12abc" is one token, which Integer
            // then refuses as a whole.
            while (pos_ < text_.size() &&
                   (IsAlnum(text_[pos_]) || text_[pos_] == '.' ||
                    ((text_[pos_] == '-' || text_[pos_] == '+') &&
                     (token.text.back() == 'e' || token.text.back() == 'E'))))
                token.text += Advance();
        } else if (c == '\'') {
            token.kind = Token::kQuoted;
            Advance();
            while (pos_ < text_.size() && text_[pos_] != '\'') {
                // The backslash is dropped and the character after it is taken as it is, even a
                // quote or another backslash. This undoes AppendQuoted; there are no codes such as
                // \n for a line feed, which gives a plain n.
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) Advance();
                token.text += Advance();
            }
            if (pos_ < text_.size()) Advance();
        } else {
            token.kind = Token::kPunct;
            token.text += Advance();
        }
        return token;
    }

private:
    // Callers check that pos_ is inside the text first. Every character passes through here, so
    // line_ stays right across line feeds within quoted values.
    char Advance() {
        char c = text_[pos_++];
        if (c == '\n') ++line_;
        return c;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    long line_;
};

// Describes a token for an error message. A quoted value is not repeated, and other text is cut to
// 40 characters, so the message stays short.
std::string Shown(const Token &token) {
    switch (token.kind) {
        case Token::kEnd:
            return "the end of the statement";
        case Token::kQuoted:
            return "a quoted value";
        default:
            return std::string("\"").append(token.text, 0, 40).append("\"");
    }
}

// Reads one of the dump's forms from the tokens of a statement.
class FormParser {
public:
    FormParser(Statement &statement, std::string &error)
        : statement_(statement), error_(error), lexer_(statement.text, statement.line) {
        // token_ holds the next token not yet consumed. Loading the first one here lets every
        // method below test token_ and call Shift only once it has accepted it.
        Shift();
    }

    // Chooses the form by its leading words. A statement of no known form is not an error but
    // kOther; false is kept for one that begins like a known form and then breaks it, with the
    // reason in error_.
    bool Parse() {
        if (IsWord("CREATE")) {
            Shift();
            if (IsWord("TABLE")) return CreateTable();
            if (IsWord("SEQUENCE")) return CreateSequence();
            bool unique = IsWord("UNIQUE");
            if (unique) Shift();
            if (IsWord("INDEX")) return CreateIndex(unique);
            return Other();
        }
        if (IsWord("INSERT")) return Insert();
        return Other();
    }

private:
    bool IsWord(const char *word) const {
        return token_.kind == Token::kWord && SameNoCase(token_.text, word);
    }
    bool IsPunct(char c) const {
        return token_.kind == Token::kPunct && token_.text.size() == 1 && token_.text[0] == c;
    }
    void Shift() { token_ = lexer_.Next(); }
    // Fields filled before this point stay filled: an INSERT of several rows has its table and
    // first row set by then. Callers must go by `kind` before using them.
    bool Other() {
        statement_.kind = Statement::kOther;
        return true;
    }
    bool Expected(const std::string &what) {
        error_ = "line " + std::to_string(token_.line) + ": expected " + what + ", found " +
                 Shown(token_);
        return false;
    }
    bool Word(const char *word) {
        if (!IsWord(word)) return Expected(word);
        Shift();
        return true;
    }
    bool Punct(char c) {
        if (!IsPunct(c)) return Expected(std::string("\"") + c + '"');
        Shift();
        return true;
    }
    bool Name(std::string &name, const char *what) {
        if (token_.kind != Token::kWord) return Expected(what);
        name = token_.text;
        Shift();
        return true;
    }
    bool Integer(long long &number, const char *what) {
        const std::string &text = token_.text;
        // from_chars takes no leading plus sign and reports a number too large for long long; the
        // test of `end` refuses text it read only in part, such as "1.5" or "1e3".
        auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (token_.kind != Token::kNumber || problem != std::errc() ||
            end != text.data() + text.size())
            return Expected(what);
        Shift();
        return true;
    }
    bool End() {
        if (token_.kind != Token::kEnd) return Expected("the end of the statement");
        return true;
    }

    bool CreateTable() {
        Shift();
        if (!Name(statement_.table, "a table name") || !Punct('(')) return false;
        do {
            Field field;
            if (!Name(field.name, "a field name")) return false;
            // The assignment is meant: a type code of zero stands for a name that is no type.
            if (token_.kind != Token::kWord ||
                !(field.type = msql::DefinitionTypeCode(token_.text)))
                return Expected("a type (INT, CHAR(n), TEXT(n), REAL, DATE, ...)");
            Shift();
            if (IsPunct('(')) {
                Shift();
                long long length = 0;
                if (!Integer(length, "a length") || !Punct(')')) return false;
                field.length = static_cast<int>(length);
            }
            if (IsWord("NOT")) {
                Shift();
                if (!Word("NULL")) return false;
                field.notNull = true;
            }
            // The loop goes on only when a comma follows, consuming it. After a comma another
            // field must come, so "(a INT,)" fails at the closing parenthesis.
            statement_.fields.push_back(std::move(field));
        } while (IsPunct(',') && (Shift(), true));
        if (!Punct(')') || !End()) return false;
        // `kind` is set only once the whole form has been read, here and in the other forms.
        statement_.kind = Statement::kCreateTable;
        return true;
    }

    bool CreateSequence() {
        Shift();
        if (!Word("ON") || !Name(statement_.table, "a table name")) return false;
        // STEP and VALUE may come in either order, and either may be left out, keeping the value
        // the statement started with. Given twice, the last one counts.
        while (token_.kind != Token::kEnd) {
            bool step = IsWord("STEP");
            if (!step && !IsWord("VALUE"))
                return Expected("STEP, VALUE or the end of the statement");
            Shift();
            if (!Integer(step ? statement_.step : statement_.value, "a number")) return false;
        }
        statement_.kind = Statement::kSequence;
        return true;
    }

    bool CreateIndex(bool unique) {
        Shift();
        statement_.unique = unique;
        if (!Name(statement_.index, "an index name") || !Word("ON") ||
            !Name(statement_.table, "a table name") || !Punct('('))
            return false;
        do {
            std::string key;
            if (!Name(key, "a field name")) return false;
            statement_.keys.push_back(std::move(key));
        } while (IsPunct(',') && (Shift(), true));
        if (!Punct(')') || !End()) return false;
        statement_.kind = Statement::kIndex;
        return true;
    }

    bool Insert() {
        Shift();
        if (!Word("INTO") || !Name(statement_.table, "a table name")) return false;
        if (IsPunct('(')) return Other();  // a field list: the engine's to judge
        if (!Word("VALUES") || !Punct('(')) return false;
        do {
            // Only the bare word is SQL NULL, in any case of letters; 'NULL' in quotes is a
            // kQuoted token and stays text.
            if (IsWord("NULL")) {
                statement_.values.emplace_back();
            } else if (token_.kind == Token::kQuoted || token_.kind == Token::kNumber) {
                statement_.values.emplace_back(token_.text);
            } else {
                return Expected("a value (a number, a quoted text or NULL)");
            }
            Shift();
        } while (IsPunct(',') && (Shift(), true));
        if (!Punct(')')) return false;
        if (IsPunct(',')) return Other();  // several rows
        if (!End()) return false;
        statement_.kind = Statement::kInsert;
        return true;
    }

    Statement &statement_;
    std::string &error_;
    Lexer lexer_;
    Token token_;
};

}  // namespace

// The definitions point into the names of `fields`, so they are valid only while those fields live
// and their names stay unchanged.
std::vector<m_field_def> Definitions(std::span<const Field> fields) {
    std::vector<m_field_def> definitions;
    definitions.reserve(fields.size());
    for (const Field &field : fields)
        definitions.push_back(
            {field.name.c_str(), field.type, field.length, field.notNull ? NOT_NULL_FLAG : 0});
    return definitions;
}

void AppendCreateTable(std::string &out, std::string_view table, std::span<const Field> fields) {
    out += msql::CreateTableText(table, Definitions(fields));
    out += " \\g\n";
}

void AppendSequence(std::string &out, std::string_view table, long long step, long long value) {
    out += msql::CreateSequenceText(table, step, value);
    out += " \\g\n";
}

void AppendIndex(std::string &out, std::string_view index, std::string_view table, bool unique,
                 std::span<const std::string> fields) {
    out += unique ? "CREATE UNIQUE  INDEX " : "CREATE   INDEX ";
    out += index;
    out += " ON ";
    out += table;
    out += " (\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += '\t';
        out += fields[i];
        out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    out += ") \\g\n";
}

// The three spans run in parallel: `lengths` and `types` need an entry for each of `values`. A
// null pointer is NULL, whose length is not read. An integer, a text and a NULL give: INSERT INTO
// t  VALUES (1,'it\'s',NULL)\g
void AppendInsert(std::string &out, std::string_view table, std::span<const char *const> values,
                  std::span<const std::size_t> lengths, std::span<const int> types) {
    std::string scratch;
    out += "INSERT INTO ";
    out += table;
    out += "  VALUES (";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        if (!values[i]) {
            out += "NULL";
            continue;
        }
        std::string_view value(values[i], lengths[i]);
        if (types[i] == DATE_TYPE || types[i] == DATETIME_TYPE || types[i] == MILLIDATETIME_TYPE)
            value = MsqlDate(value, scratch);
        // Bare only if neither the type nor the text calls for quotes. A text field holding 42 is
        // thus still quoted, and so is a numeric field holding something like "nan", which would
        // otherwise read back as a word.
        if (msql::DefinitionTypeQuoted(types[i]) || !LooksNumeric(value))
            AppendQuoted(out, value);
        else
            out += value;
    }
    out += ")\\g\n";
}

// Gathers characters up to a \g outside quotes, leaving out comment lines, and has Classify parse
// the result. line_ and lineStart_ carry over between calls, so each call goes on where the last
// one stopped.
Reader::Status Reader::Next(Statement &statement, std::string &error) {
    statement = Statement();
    std::string &text = statement.text;
    bool inQuote = false;
    long quoteLine = 0;
    for (;;) {
        int got = in_.sbumpc();
        if (got == std::char_traits<char>::eof()) break;
        char c = static_cast<char>(got);
        // Saved before lineStart_ moves on to describe the next character; a # opens a comment
        // only as the first character of a line.
        bool atLineStart = lineStart_;
        lineStart_ = c == '\n';
        if (c == '\n') ++line_;
        // Tested before comments and \g, so that a quoted value may hold a line starting with # or
        // the characters \g without ending or losing anything.
        if (inQuote) {
            text += c;
            if (c == '\'') {
                inQuote = false;
            } else if (c == '\\') {
                int escaped = in_.sbumpc();
                if (escaped == std::char_traits<char>::eof()) break;
                text += static_cast<char>(escaped);
                lineStart_ = escaped == '\n';
                if (escaped == '\n') ++line_;
            }
        } else if (c == '#' && atLineStart) {
            int skipped;
            while ((skipped = in_.sbumpc()) != std::char_traits<char>::eof() && skipped != '\n') {
            }
            if (skipped == '\n') {
                ++line_;
                // The line feed was consumed with the comment, so the next line has to be marked
                // as starting here, or a second comment line would be read as statement text.
                lineStart_ = true;
            }
        } else if (c == '\\' && in_.sgetc() == 'g') {
            in_.sbumpc();
            while (!text.empty() && IsSpace(text.back())) text.pop_back();
            if (text.empty()) continue;  // an empty statement
            return Classify(statement, error) ? kStatement : kBad;
        } else if (!text.empty() || !IsSpace(c)) {
            if (text.empty()) statement.line = line_;
            if (c == '\'') {
                inQuote = true;
                quoteLine = line_;
            }
            text += c;
        }
        // Bounds the memory used when a \g is missing. The reader then stands in the middle of the
        // statement, whereas after a kBad from Classify it stands behind the \g.
        if (text.size() > kMaxStatement) {
            error = "line " + std::to_string(statement.line) + ": the statement is longer than " +
                    std::to_string(kMaxStatement) + " bytes; expected its \\g";
            return kBad;
        }
    }
    if (inQuote) {
        error = "line " + std::to_string(line_) +
                ": the input ends inside the quoted value begun on line " +
                std::to_string(quoteLine) + "; expected its closing '";
        return kBad;
    }
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
    // Text left at the end of the input counts as a last statement even without its \g; blanks and
    // comments alone are the plain end.
    if (text.empty()) return kEnd;
    return Classify(statement, error) ? kStatement : kBad;
}

// Needs `text` and `line` set. Fields, keys and values are added to what the statement already
// holds, so it should be a fresh one, as Reader::Next makes it.
bool Classify(Statement &statement, std::string &error) {
    return FormParser(statement, error).Parse();
}

}  // namespace dump
