// expr.cpp - expressions and predicates: mSQL's operators written as
// SQLite's or as calls of the front end's functions, and literals met by a
// typed field converted to its stored form, so SQLite compares values, not
// texts.
#include <climits>
#include <utility>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/parser.h"
#include "support/ascii.h"

namespace msql::lang::parse {
namespace {

// `left` `op` `right`, an operand no conversion cares about. Appended to
// the left side's text, which a long chain of terms keeps growing: copying
// it for every term would cost the square of its length.
Operand Combined(Operand left, std::string_view op, const Operand &right) {
    Operand combined;
    combined.sql = std::move(left.sql);
    combined.sql += op;
    combined.sql += right.sql;
    return combined;
}

bool IsCidr(const Operand &operand) {
    return operand.type.code == CIDR4_TYPE || operand.type.code == CIDR6_TYPE;
}

// mSQL compares networks by what they hold: `a <= b` is true when a holds
// b (or is b), `a < b` when it holds b and is not b, `a >= b` and `a > b`
// the other way round.
std::string NetworkComparison(const std::string &left, std::string_view op,
                              const std::string &right) {
    bool holds = op[0] == '<';
    std::string sql =
        "msql_cidr_holds(" + (holds ? left : right) + ", " + (holds ? right : left) + ")";
    if (op.size() == 2) return sql;
    return "(" + sql + " AND " + left + " <> " + right + ")";
}

int DoubledLength(int length) { return length > INT_MAX / 2 ? INT_MAX : 2 * length; }

// The declared length of a text field, or of a text function's result (-1
// for other values, whose length follows what they hold).
int TextLength(const Operand &operand) {
    if (operand.field && (operand.type.code == CHAR_TYPE || operand.type.code == TEXT_TYPE))
        return operand.type.length > 0 ? operand.type.length : -1;
    if (operand.function && operand.column.code == CHAR_TYPE) return operand.column.length;
    return -1;
}

// A function of mSQL's: its result column is named by the function, and
// reported as a text, an INT64 or as SQLite describes it; `sql` names the
// front end's function that computes it, when SQLite has none of that
// meaning.
struct OwnFunction {
    std::string_view name;
    enum Result { Text, Number, Sqlite } result;
    std::string_view sql = {};
};

constexpr OwnFunction kOwnFunctions[] = {
    {"upper", OwnFunction::Text},
    {"lower", OwnFunction::Text},
    {"substr", OwnFunction::Text},
    {"replace", OwnFunction::Text},
    {"chop", OwnFunction::Text, "msql_chop"},
    {"translate", OwnFunction::Text, "msql_translate"},
    {"length", OwnFunction::Number},
    {"soundex", OwnFunction::Number, "msql_soundex_code"},
    {"abs", OwnFunction::Sqlite},
    {"ceil", OwnFunction::Sqlite},
    {"floor", OwnFunction::Sqlite},
    {"mod", OwnFunction::Sqlite},
    {"sign", OwnFunction::Sqlite},
    {"power", OwnFunction::Sqlite},
};

}  // namespace

// Bounds the nesting of expressions, so that no text runs the parser out of
// stack. Deeper ones are left to SQLite, which has its own bound.
class Parser::Nesting {
public:
    explicit Nesting(Parser &parser) : parser_(parser) {
        if (++parser_.depth_ > kMaxDepth)
            parser_.Refuse("syntax error. Expression nested too deeply", Translation::SyntaxError);
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    static constexpr int kMaxDepth = 200;
    Parser &parser_;
};

// An expression read in `context`, which names its unknown fields.
std::string Parser::Condition(Context context) {
    Context saved = context_;
    context_ = context;
    std::string sql = Expression().sql;
    context_ = saved;
    return sql;
}

Operand Parser::Expression() {
    Nesting nesting(*this);
    Operand left = AndTerm();
    while (Accept("or")) left = Combined(std::move(left), " OR ", AndTerm());
    return left;
}

Operand Parser::AndTerm() {
    Operand left = NotTerm();
    while (Accept("and")) left = Combined(std::move(left), " AND ", NotTerm());
    return left;
}

Operand Parser::NotTerm() {
    Nesting nesting(*this);
    if (Accept("not")) {
        Operand operand;
        operand.sql = "NOT " + NotTerm().sql;
        return operand;
    }
    return Predicate();
}

// Converts a literal or placemarker compared with the typed field `field`
// to the field's stored form.
void Parser::ConvertForField(const Operand &field, Operand &other) {
    if (field.type.code == 0 || field.type.code == CHAR_TYPE || field.type.code == TEXT_TYPE)
        return;
    if (other.placemarker && StoredDiffers(field.type.code)) {
        other.sql = StoreCall(other, field.type, field.fieldName);
        return;
    }
    if (!other.literal) return;
    // A decimal is stored into an integer field cut, but not compared so.
    if (other.kind == ValueKind::Real && IsIntegerType(field.type.code)) {
        Fail("Bad type for comparison of '" + field.fieldName + "'");
        return;
    }
    Stored stored;
    std::string error;
    if (!ToStored(field.type, other.kind, other.Value(), field.fieldName, true, stored, error)) {
        if (error.rfind("Literal value", 0) == 0)
            error = "Bad type for comparison of '" + field.fieldName + "'";
        Fail(error);
    }
    other.sql = SqlLiteral(stored);
}

void Parser::ConvertForEachOther(Operand &left, Operand &right) {
    ConvertForField(left, right);
    ConvertForField(right, left);
}

void Parser::LiftEachOther(Operand &left, Operand &right) {
    Lift(left, right);
    Lift(right, left);
}

int Parser::WrittenPlacemarkers() {
    if (placemarkers_.empty()) PlacemarkerNumber();
    return static_cast<int>(placemarkers_.back());
}

void Parser::Lift(const Operand &field, Operand &other) {
    if (!field.field && field.type.code == 0) return;  // not met by a field
    // As ConvertForField converts it.
    int code = field.type.code;
    Lift(other, code != CHAR_TYPE && code != TEXT_TYPE ? field.type : ColumnType{}, field.fieldName,
         true, other.sql);
}

// Bound, a literal means what it meant written: an integer or a text has
// no affinity either way, and it is bound only when its SQL is the literal
// SQLite would have read. A few per statement are enough for the texts
// that run again and again with other values; the rest stay written.
void Parser::Lift(const Operand &value, ColumnType type, const std::string &field, bool loose,
                  std::string &sql) {
    constexpr std::size_t kMostLifted = 16;
    if (!lift_ || failed_ || !into_.empty() || value.token == 0 || value.kind == ValueKind::Real ||
        lifted_.size() == kMostLifted)
        return;
    LiftedLiteral lifted;
    lifted.kind = value.kind;
    lifted.negative = value.kind == ValueKind::Integer && value.number.front() == '-';
    lifted.type = type;
    lifted.field = field;
    lifted.loose = loose;
    Stored stored;
    std::string_view written = value.Value();
    if (lifted.negative) written.remove_prefix(1);
    if (!LiftedValue(lifted, written, stored) || SqlLiteral(stored) != sql) return;
    if (literals_.empty()) {  // counted once, for the statements that lift some
        std::size_t count = 0;
        for (const Token &token : tokens_) {
            literals_.push_back(count);
            count += token.kind == Token::Integer || token.kind == Token::Real ||
                     token.kind == Token::String;
        }
    }
    lifted.literal = literals_[value.token - 1];
    lifted.placemarker = WrittenPlacemarkers() + static_cast<int>(lifted_.size()) + 1;
    sql = Placemarker(lifted.placemarker);
    lifted_.push_back(std::move(lifted));
    liftedValues_.push_back(std::move(stored));
}

Operand Parser::Predicate() {
    Operand left = Additive();
    Operand result;
    if (Comparison(left, result)) return result;
    bool negated = NegatedPredicateFollows();
    if (negated) Next();
    std::string_view no = negated ? "NOT " : "";
    if (PatternMatch(left, no, result) || RangeOrList(left, no, result)) return result;
    if (Accept("is")) {
        bool isNot = Accept("not");
        Expect("null");
        result.sql = left.sql + (isNot ? " IS NOT NULL" : " IS NULL");
        return result;
    }
    if (negated) Syntax();
    return left;
}

// "not" before a predicate it negates.
bool Parser::NegatedPredicateFollows() const {
    if (!Peek().IsWord("not")) return false;
    const Token &next = Peek(1);
    return next.IsWord("like") || next.IsWord("clike") || next.IsWord("rlike") ||
           next.IsWord("slike") || next.IsWord("between") || next.IsWord("in");
}

// `left` compared by the operator at the current token, if there is one,
// into `result`. mSQL's "= NULL" and "<> NULL" ask whether a value is null.
bool Parser::Comparison(Operand &left, Operand &result) {
    static constexpr std::string_view kComparisons[] = {
        "=", "==", "<>", "!=", "<", "<=", ">", ">="};
    const Token &token = Peek();
    for (std::string_view op : kComparisons) {
        if (!token.Is(op)) continue;
        Next();
        Operand right = Additive();
        bool equal = op == "=" || op == "==";
        bool unequal = op == "<>" || op == "!=";
        if ((equal || unequal) && (left.null || right.null)) {
            const Operand &value = left.null ? right : left;
            result.sql = value.sql + (equal ? " IS NULL" : " IS NOT NULL");
            return true;
        }
        ConvertForEachOther(left, right);
        LiftEachOther(left, right);
        if (!equal && !unequal && (IsCidr(left) || IsCidr(right))) {
            result.sql = NetworkComparison(left.sql, op, right.sql);
            return true;
        }
        result.sql = left.sql + " " +
                     (equal     ? "="
                      : unequal ? "<>"
                                : std::string(op)) +
                     " " + right.sql;
        return true;
    }
    return false;
}

// LIKE (case-sensitive, a GLOB when the pattern is a literal), CLIKE
// (SQLite's LIKE), RLIKE and SLIKE, negated by `no`.
bool Parser::PatternMatch(const Operand &left, std::string_view no, Operand &result) {
    std::string negation(no);
    if (Accept("like")) {
        Operand pattern = Additive();
        if (pattern.literal && pattern.kind == ValueKind::String)
            result.sql =
                left.sql + " " + negation + "GLOB " + SqlTextLiteral(GlobFromLike(pattern.Value()));
        else
            result.sql = negation + "msql_like(" + left.sql + ", " + pattern.sql + ")";
    } else if (Accept("clike")) {
        result.sql = left.sql + " " + negation + "LIKE " + Additive().sql + " ESCAPE '\\'";
    } else if (Accept("rlike")) {
        result.sql = negation + "msql_rlike(" + left.sql + ", " + Additive().sql + ")";
    } else if (Accept("slike")) {
        result.sql =
            negation + "(msql_soundex(" + left.sql + ") = msql_soundex(" + Additive().sql + "))";
    } else {
        return false;
    }
    return true;
}

// BETWEEN and IN, negated by `no`, their values converted for `left`.
bool Parser::RangeOrList(Operand &left, std::string_view no, Operand &result) {
    std::string negation(no);
    if (Accept("between")) {
        Operand low = Additive();
        Expect("and");
        Operand high = Additive();
        ConvertForEachOther(left, low);
        ConvertForEachOther(left, high);
        LiftEachOther(left, low);
        LiftEachOther(left, high);
        result.sql = left.sql + " " + negation + "BETWEEN " + low.sql + " AND " + high.sql;
    } else if (Accept("in")) {
        ExpectSymbol("(");
        std::string list;
        do {
            Operand item = Additive();
            ConvertForEachOther(left, item);
            LiftEachOther(left, item);
            list += (list.empty() ? "" : ", ") + item.sql;
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        result.sql = left.sql + " " + negation + "IN (" + list + ")";
    } else {
        return false;
    }
    return true;
}

Operand Parser::Additive() {
    Operand left = Term();
    for (;;) {
        const Token &token = Peek();
        if (!token.Is("+") && !token.Is("-") && !token.Is("||")) return left;
        std::string op = std::string(" ").append(Next().text).append(" ");
        Operand right = Term();
        ConvertForEachOther(left, right);
        left = Combined(std::move(left), op, right);
    }
}

Operand Parser::Term() {
    Operand left = Unary();
    for (;;) {
        const Token &token = Peek();
        if (!token.Is("*") && !token.Is("/") && !token.Is("%")) return left;
        std::string op = std::string(" ").append(Next().text).append(" ");
        left = Combined(std::move(left), op, Unary());
    }
}

// A sign before a number literal stays part of the literal.
Operand Parser::Unary() {
    Nesting nesting(*this);
    if (AcceptSymbol("-")) {
        Operand operand = Unary();
        if (operand.literal && operand.kind != ValueKind::String && operand.number[0] != '-') {
            operand.number = std::string("-").append(operand.number);
            operand.sql = "-" + operand.sql;
            return operand;
        }
        Operand negated;
        negated.sql = "-" + operand.sql;
        return negated;
    }
    if (AcceptSymbol("+")) return Unary();
    return Primary();
}

Operand Parser::Primary() {
    const Token &token = Peek();
    switch (token.kind) {
        case Token::Integer:
        case Token::Real:
        case Token::String:
        case Token::Blob:
        case Token::Param:
            return Literal(token);
        default:
            break;
    }
    Operand operand;
    if (AcceptSymbol("(")) {
        Operand inner = Expression();
        ExpectSymbol(")");
        operand.sql = "(" + inner.sql + ")";
        return operand;
    }
    if (token.IsWord("null")) {
        Next();
        operand.null = true;
        operand.sql = "NULL";
        return operand;
    }
    if ((token.kind != Token::Name && token.kind != Token::QuotedName) || Reserved(token)) {
        Syntax();
        return operand;
    }
    if (token.kind == Token::Name && Peek(1).Is("(")) return Call();
    std::string first = Name();
    if (AcceptSymbol(".")) return Field(first, Name());
    return Field("", first);
}

// The number, text, blob or placemarker `token`, the current one.
Operand Parser::Literal(const Token &token) {
    Operand operand;
    switch (token.kind) {
        case Token::Integer:
        case Token::Real:
            operand.literal = true;
            operand.token = pos_ + 1;
            operand.kind = token.kind == Token::Integer ? ValueKind::Integer : ValueKind::Real;
            operand.number = token.text;
            operand.sql = token.text;
            break;
        case Token::String:
            operand.literal = true;
            operand.token = pos_ + 1;
            operand.kind = ValueKind::String;
            operand.text = token.value;
            operand.sql = SqlTextLiteral(token.value);
            break;
        case Token::Param:
            operand.placemarker = PlacemarkerNumber();
            operand.sql = "?" + std::to_string(operand.placemarker);
            break;
        default:  // a blob
            operand.sql = token.text;
            break;
    }
    Next();
    return operand;
}

// A function call, passed to SQLite as written but for mSQL's own
// functions, which are named by themselves as result columns and report
// them as mSQL does.
Operand Parser::Call() {
    std::string name(Next().text);
    Next();  // "("
    std::vector<std::string> arguments;
    std::string prefix;
    int textLength = -1;  // the first argument's, when it has one
    if (AcceptSymbol("*")) {
        arguments.push_back("*");
    } else if (!Peek().Is(")")) {
        if (Accept("distinct")) prefix = "DISTINCT ";
        do {
            Operand argument = Expression();
            if (arguments.empty()) textLength = TextLength(argument);
            arguments.push_back(std::move(argument.sql));
        } while (AcceptSymbol(","));
    }
    ExpectSymbol(")");
    Operand operand;
    std::string lower = AsciiLower(name);
    for (std::string_view aggregate :
         {"count", "sum", "avg", "min", "max", "total", "group_concat"})
        if (lower == aggregate) aggregate_ = true;
    const OwnFunction *own = nullptr;
    for (const OwnFunction &function : kOwnFunctions)
        if (lower == function.name) own = &function;
    if (own) {
        operand.function = true;
        operand.name = lower;
        // A text result has room for twice its argument's declared length.
        if (own->result == OwnFunction::Text)
            operand.column =
                ReportedColumn(CHAR_TYPE, textLength < 0 ? -1 : DoubledLength(textLength));
        else if (own->result == OwnFunction::Number)
            operand.column = ReportedColumn(INT64_TYPE, 8);
        if (!own->sql.empty()) name = own->sql;
    }
    // mSQL counts substr's start from 0.
    if (lower == "substr" && arguments.size() >= 2) arguments[1] = "(" + arguments[1] + ") + 1";
    // mSQL's mod of integers is an integer, SQLite's a real.
    if (lower == "mod" && arguments.size() == 2 && prefix.empty()) {
        operand.sql = "((" + arguments[0] + ") % (" + arguments[1] + "))";
        return operand;
    }
    operand.sql = name + "(" + prefix;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        operand.sql += (i ? ", " : "") + arguments[i];
    operand.sql += ")";
    return operand;
}

}  // namespace msql::lang::parse
