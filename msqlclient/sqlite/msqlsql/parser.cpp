// parser.cpp - the parser's core: the statement's kind, the tokens, the
// placemarkers, names of tables, and the refusal that ends a parse.
#include "msqlclient/sqlite/msqlsql/parser.h"

#include <algorithm>
#include <array>

#include "msqlclient/msql.h"
#include "support/ascii.h"

namespace msql::lang::parse {
namespace {

constexpr std::array<std::string_view, 27> kReserved{
    "select", "from", "where", "order",  "by",     "limit",   "offset", "and",      "or",
    "not",    "like", "clike", "rlike",  "slike",  "between", "in",     "is",       "null",
    "asc",    "desc", "group", "having", "values", "set",     "as",     "distinct", "into"};

}  // namespace

const TableInfo kNoTable;
const ScopeTable kNoScope{&kNoTable, ""};

bool Reserved(const Token &token) {
    if (token.kind != Token::Name || token.text.empty()) return false;
    char first = ToAsciiLower(token.text.front());
    for (std::string_view word : kReserved)
        if (word.front() == first && SameAsciiNoCase(token.text, word)) return true;
    return false;
}

ResultColumn ReportedColumn(int code, int length, bool notNull) {
    ResultColumn column;
    column.code = code;
    column.length = length;
    column.notNull = notNull;
    return column;
}

Parser::Parser(std::string_view text, Catalog &catalog, bool lift)
    : tokens_(Tokenize(text, catalog.StopFlag())),
      catalog_(catalog),
      endLine_(2 + static_cast<int>(std::count(text.begin(), text.end(), '\n'))),
      lift_(lift) {}

Translation Parser::Statement() {
    Translation translation;
    if (catalog_.Stopped()) {  // maybe while the text was split into tokens
        Fail("interrupted");
        return Finished(std::move(translation));
    }
    const Token &first = Peek();
    // An INSERT's values are no comparisons, and its bound fields number
    // placemarkers of their own after those written.
    lift_ = lift_ && !first.IsWord("insert");
    if (first.IsWord("select")) {
        translation.sql = Select();
        if (!into_.empty()) {  // SELECT ... INTO makes a table
            SelectInto(translation.sql, translation.steps);
            translation.sql.clear();
            translation.outcome = Translation::Define;
            return Finished(std::move(translation));
        }
        translation.columns = std::move(columns_);
    } else if (first.IsWord("insert")) {
        translation.sql = Insert();
        translation.bound = std::move(bound_);
        translation.numbered = std::move(numbered_);
    } else if (first.IsWord("update")) {
        translation.sql = Update();
    } else if (first.IsWord("delete")) {
        translation.sql = Delete();
        translation.before = std::move(before_);
    } else if (first.IsWord("create") || first.IsWord("drop")) {
        std::string passOn = SyntaxMessage();
        if (!Definition(translation.steps)) {
            translation.error = passOn;
            return Finished(std::move(translation));  // PassOn
        }
        translation.outcome = Translation::Define;
        return Finished(std::move(translation));
    } else {
        translation.error = SyntaxMessage();
        return translation;  // PassOn
    }
    translation.outcome = Translation::Run;
    return Finished(std::move(translation));
}

// The translation, or the refusal when there was one.
Translation Parser::Finished(Translation translation) {
    translation.repeatable = !timeBound_;
    // Only a statement run binds them (no SELECT ... INTO lifts any), and
    // the select list of a sequence's read is all that is left of it.
    if (translation.outcome == Translation::Run && !sequenceOnly_) {
        translation.lifted = std::move(lifted_);
        translation.liftedValues = std::move(liftedValues_);
    }
    if (!failed_) return translation;
    Translation refused;
    refused.outcome = refusal_;
    refused.error = error_;
    return refused;
}

// The end of the statement, an optional ';' before it.
void Parser::ExpectEnd() {
    AcceptSymbol(";");
    if (Peek().kind != Token::End) Syntax();
}

// The placemarker at the current token, numbered by its place in the text:
// the translation may use a bound value twice, or in another order than it
// was written.
int Parser::PlacemarkerNumber() {
    if (placemarkers_.empty()) {  // counted once, for the statements that have some
        std::size_t count = 0;
        for (const Token &token : tokens_) {
            if (token.kind == Token::Param) ++count;
            placemarkers_.push_back(count);
        }
    }
    return static_cast<int>(placemarkers_[pos_]);
}

// mSQL's message for a syntax error at the current token.
std::string Parser::SyntaxMessage() const {
    const Token &at = Peek();
    bool end = at.kind == Token::End;
    // A runaway token (a name of megabytes) is quoted by its start.
    std::string near = end ? std::string("*end of input*") : std::string(at.text.substr(0, 80));
    if (!end && at.text.size() > 80) near.replace(77, 3, "...");
    return "syntax error. Line " + std::to_string(end ? endLine_ : at.line) + " near '" + near +
           "'";
}

// Keeps the first refusal only: what follows it is its consequence.
void Parser::Refuse(std::string message, Translation::Outcome outcome) {
    if (failed_) return;
    failed_ = true;
    refusal_ = outcome;
    error_ = std::move(message);
}

std::string Parser::Name() {
    const Token &token = Peek();
    std::string name;
    if (token.kind == Token::QuotedName) {
        name = Next().value;
    } else if (token.kind != Token::Name || Reserved(token)) {
        Syntax();
        return "";
    } else {
        name = Next().text;
    }
    // Not mSQL's to read: passed to SQLite as written, which refuses every
    // change of what it names (the engine's authorizer).
    if (!ReservedNameRefusal(name).empty()) Syntax();
    return name;
}

// A table's name; one qualified by its schema ("main.t") is SQLite's.
std::string Parser::TableName() {
    std::string name = Name();
    if (Peek().Is(".")) Syntax();
    return name;
}

// The catalog's table `name`; an empty one, with the refusal, when there is
// none.
const TableInfo &Parser::KnownTable(const std::string &name) {
    const TableInfo *table = catalog_.Table(name);
    if (table) return *table;
    // Names are case-sensitive: SQLite would take the other one.
    if (catalog_.HasTableInOtherCase(name)) Fail("Unknown table \"" + name + "\"");
    Unknown("Unknown table \"" + name + "\"");
    return kNoTable;
}

}  // namespace msql::lang::parse
