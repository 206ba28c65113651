// parser.h - the recursive-descent parser of mSQL's statements, shared by
// the files that each read one part of the language: parser.cpp (tokens,
// names, refusals), build.cpp (CREATE and DROP), change.cpp (INSERT,
// UPDATE, DELETE), select.cpp (SELECT), expr.cpp (expressions and
// predicates) and fields.cpp (names of fields and system variables).
//
// The parser writes SQLite text as it recognizes each construct. The first
// refusal (mSQL's error message, or a syntax error) is kept, and from then
// on the parser sees only the end of the text, so every construct ends at
// once and the parse unwinds by ordinary returns; what it wrote meanwhile
// is dropped. Nothing here throws (but bad_alloc): the package is also
// loaded into programs that cannot unwind C++ exceptions through them.
#ifndef MSQLCLIENT_MSQLSQL_PARSER_H
#define MSQLCLIENT_MSQLSQL_PARSER_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/msqlsql/translate.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang::parse {

// Whether `token` is a word that ends an expression or a list, never the
// name of a field.
bool Reserved(const Token &token);

// How mSQL reports a result column of type `code`.
ResultColumn ReportedColumn(int code, int length, bool notNull = false);

struct Operand;

// `value` converted by msql_store for the field `field` of `type` when the
// statement runs.
std::string StoreCall(const Operand &value, ColumnType type, std::string_view field);

// An operand of an expression as far as the conversions care.
struct Operand {
    std::string sql;
    ColumnType type;        // of a field or system variable; code 0 otherwise
    std::string fieldName;  // for messages
    bool field = false;     // a bare field, shown in its text form by the engine
    bool literal = false;   // Value() written as `kind` (a number with its sign)
    std::size_t token = 0;  // a literal's token, from 1, while the operand is that literal alone
    ValueKind kind = ValueKind::String;
    std::string number;     // a number literal, with its sign
    std::string_view text;  // a string literal, decoded: the token's, not a copy
    bool null = false;
    int placemarker = 0;    // a placemarker's number (bound when the statement runs), or 0
    bool function = false;  // a call of one of mSQL's functions: `name` heads its column
    std::string name;
    ResultColumn column;   // how mSQL reports it as a result column
    std::string decimals;  // a REAL field's kept decimals, as `sql` names the field
    bool renamed = false;  // a field stored under another name (CaseStoredName)

    std::string_view Value() const { return kind == ValueKind::String ? text : number; }
};

// A table a statement reads, by the name it is called in the statement.
struct ScopeTable {
    const TableInfo *info;
    std::string alias;  // "" when none

    // The name the statement calls it by, and the one SQLite knows it by.
    std::string_view Reference() const { return alias.empty() ? info->name : alias; }
    std::string_view SqlReference() const { return alias.empty() ? info->Stored() : alias; }
    // The table a field read from it reports: "" when SQLite tells it.
    std::string ReportedTable() const {
        return !alias.empty() ? alias : info->stored.empty() ? std::string() : info->name;
    }
};

// What a refused name stands for while the parse unwinds.
extern const TableInfo kNoTable;
extern const ScopeTable kNoScope;

// Where a name is read, which decides mSQL's message for an unknown one.
enum class Context { Selected, Condition, Order, Changed };

class Parser {
public:
    // `lift`: literals compared with fields or stored by an UPDATE may be
    // lifted (Translation::lifted).
    Parser(std::string_view text, Catalog &catalog, bool lift = false);

    // The translation of the one statement of the text.
    Translation Statement();

private:
    class Nesting;

    Translation Finished(Translation translation);

    // ---- tokens (parser.cpp)
    const Token &Peek(std::size_t ahead = 0) const {
        if (failed_) return tokens_.back();  // the End token
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    const Token &Next() {
        // Now and then: has a signal asked the statement to stop? The rest
        // is then skipped (Peek gives the end), the translation failing.
        if ((steps_++ & 1023) == 0 && catalog_.Stopped()) Fail("interrupted");
        const Token &token = Peek();
        if (pos_ < tokens_.size() - 1) ++pos_;
        return token;
    }
    bool Accept(std::string_view word) {
        if (!Peek().IsWord(word)) return false;
        Next();
        return true;
    }
    void Expect(std::string_view word) {
        if (!Accept(word)) Syntax();
    }
    bool AcceptSymbol(std::string_view symbol) {
        if (!Peek().Is(symbol)) return false;
        Next();
        return true;
    }
    void ExpectSymbol(std::string_view symbol) {
        if (!AcceptSymbol(symbol)) Syntax();
    }
    void ExpectEnd();
    std::string Placemarker() { return Placemarker(PlacemarkerNumber()); }
    static std::string Placemarker(int number) {
        return std::string("?").append(std::to_string(number));
    }
    int PlacemarkerNumber();

    // ---- refusals (parser.cpp)
    std::string SyntaxMessage() const;
    void Syntax() { Refuse(SyntaxMessage(), Translation::SyntaxError); }
    void Fail(std::string message) { Refuse(std::move(message), Translation::Failed); }
    // A name the catalog does not have: SQLite may know it all the same (a
    // temporary table, its own schema tables).
    void Unknown(std::string message) { Refuse(std::move(message), Translation::UnknownName); }
    void Refuse(std::string message, Translation::Outcome outcome);

    // ---- names (parser.cpp)
    std::string Name();
    std::string TableName();
    const TableInfo &KnownTable(const std::string &name);

    // ---- definitions (build.cpp)
    bool Definition(std::vector<std::string> &steps);
    bool StartsCreateIndex() const;
    void CreateTable(std::vector<std::string> &steps);
    std::string NewTable(const std::string &name, std::vector<std::string> &steps);
    std::string NewFieldName(std::vector<std::string> &names, const std::string &field);
    std::string FieldDefinitions(std::vector<std::string> &names);
    void DropTable(std::vector<std::string> &steps);
    void CreateIndex(std::vector<std::string> &steps);
    void DropIndex(std::vector<std::string> &steps);
    long long SequenceNumber(const char *what);
    void CreateSequence(std::vector<std::string> &steps);
    void DropSequence(std::vector<std::string> &steps);

    // ---- changes (change.cpp)
    std::string Insert();
    std::vector<const FieldInfo *> InsertedFields(const TableInfo &info, const std::string &table);
    std::string InsertedRow(const std::vector<const FieldInfo *> &fields, bool leading);
    void AppendStoredValue(const FieldInfo &field, const Operand &value, std::string &sql);
    std::string BoundValue(const FieldInfo &field, const Operand &value);
    std::string Update();
    std::string Delete();
    std::string Where();

    // ---- SELECT (select.cpp)
    std::string Select();
    std::size_t IntoClauseAt(std::size_t fromAt) const;
    void InStoredOrder(bool &distinct, std::string &group, std::string &order);
    void SelectInto(const std::string &select, std::vector<std::string> &steps);
    std::size_t FromClauseAt() const;
    std::string From();
    std::string GroupBy();
    void SkipOrder();
    std::string OrderBy();
    std::string OrderItem();
    std::string Limit();
    std::string LimitCount();
    std::string SelectList(std::size_t fromAt);
    std::string SelectItem();
    std::string AllFieldsItem();
    std::string ItemAlias(const Operand &value, std::size_t first);
    std::string EachField(const ScopeTable &table, bool qualified);
    void KeepDecimals(const std::string &field, const std::string &decimals);
    void AllFields(const ScopeTable &table);
    void Selected(const Operand &value, const std::string &alias);
    const ScopeTable &ScopeOf(std::string_view reference);

    // ---- expressions (expr.cpp)
    std::string Condition(Context context);
    Operand Expression();
    Operand AndTerm();
    Operand NotTerm();
    Operand Predicate();
    bool NegatedPredicateFollows() const;
    bool Comparison(Operand &left, Operand &result);
    bool PatternMatch(const Operand &left, std::string_view no, Operand &result);
    bool RangeOrList(Operand &left, std::string_view no, Operand &result);
    void ConvertForField(const Operand &field, Operand &other);
    void ConvertForEachOther(Operand &left, Operand &right);
    // After ConvertForEachOther(left, right) of a comparison, BETWEEN or
    // IN: a literal met by a field goes to a placemarker of its own
    // (LiftedLiteral), when lifting and it binds as the translation wrote it.
    void LiftEachOther(Operand &left, Operand &right);
    void Lift(const Operand &field, Operand &other);
    // The literal `value`, written as `sql` for `field` of `type`
    // (converted `loose` or not), to a placemarker in `sql` when it may.
    void Lift(const Operand &value, ColumnType type, const std::string &field, bool loose,
              std::string &sql);
    int WrittenPlacemarkers();
    Operand Additive();
    Operand Term();
    Operand Unary();
    Operand Primary();
    Operand Literal(const Token &token);
    Operand Call();

    // ---- fields (fields.cpp)
    Operand Field(const std::string &qualifier, const std::string &name);
    std::string FieldPrefix(const ScopeTable &table, const std::string &qualifier) const;
    void UnknownField(const std::string &qualifier, const std::string &name);
    Operand SystemVariable(const ScopeTable *found, const std::string &qualifier,
                           const std::string &name);
    void RowVariable(const ScopeTable &table, const std::string &qualifier, const std::string &name,
                     Operand &operand);

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    unsigned steps_ = 0;  // tokens taken, for the look for a stop
    Catalog &catalog_;
    int endLine_;
    int depth_ = 0;
    bool failed_ = false;  // a refusal is kept in error_
    Translation::Outcome refusal_ = Translation::Failed;
    std::string error_;
    std::vector<ScopeTable> scope_;
    std::vector<std::string> aliases_;
    Context context_ = Context::Condition;
    bool sequenceSeen_ = false;
    bool sequenceOnly_ = false;
    bool timeBound_ = false;             // the translation holds what the clock or a sequence said
    std::vector<ResultColumn> columns_;  // of the select list, as read
    std::vector<std::string> before_;    // made before the statement
    std::vector<std::size_t> placemarkers_;  // per token: the placemarkers up to it
    bool lift_ = false;                      // literals may be lifted (Translation::lifted)
    std::vector<LiftedLiteral> lifted_;
    std::vector<Stored> liftedValues_;
    std::vector<std::size_t> literals_;  // per token: the number and string literals before it
    bool distinct_ = false;              // a SELECT DISTINCT
    bool aggregate_ = false;             // a call of one of SQLite's aggregates
    std::string into_;                   // the table a SELECT ... INTO makes, or ""
    // Of a SELECT ... INTO: per result column, its name and type.
    std::vector<std::pair<std::string, ColumnType>> selected_;
    std::vector<BoundField> bound_;  // of an INSERT, checked as they are bound
    int decimalsBound_ = 0;          // placemarkers of theirs after those written
    std::string numbered_;           // Translation::numbered
    // The result column of each REAL field selected with its decimals kept,
    // and the SQL of those decimals.
    std::vector<std::pair<std::size_t, std::string>> decimals_;
};

}  // namespace msql::lang::parse

#endif
