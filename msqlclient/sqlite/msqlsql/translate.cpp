// translate.cpp - the parser of mSQL's statements and what it writes for
// SQLite.
//
// The parser writes SQLite text as it recognizes each construct. The first
// refusal (mSQL's error message, or a syntax error) is kept, and from then
// on the parser sees only the end of the text, so every construct ends at
// once and the parse unwinds by ordinary returns; what it wrote meanwhile
// is dropped. Nothing here throws (but bad_alloc): the package is also
// loaded into programs that cannot unwind C++ exceptions through them.
#include "msqlclient/sqlite/msqlsql/translate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang {
namespace {

// Words that end an expression or a list, never names of fields.
constexpr std::array<std::string_view, 27> kReserved{
    "select", "from", "where", "order",  "by",     "limit",   "offset", "and",      "or",
    "not",    "like", "clike", "rlike",  "slike",  "between", "in",     "is",       "null",
    "asc",    "desc", "group", "having", "values", "set",     "as",     "distinct", "into"};

bool Reserved(const Token &token) {
    if (token.kind != Token::Name) return false;
    for (std::string_view word : kReserved)
        if (SameWord(token.text, word)) return true;
    return false;
}

std::string TextLiteral(std::string_view text) {
    Stored stored;
    stored.text = text;
    return SqlLiteral(stored);
}

ResultColumn Reported(int code, int length, bool notNull = false) {
    ResultColumn column;
    column.code = code;
    column.length = length;
    column.notNull = notNull;
    return column;
}

// An operand of an expression as far as the conversions care.
struct Operand {
    std::string sql;
    ColumnType type;        // of a field or system variable; code 0 otherwise
    std::string fieldName;  // for messages
    bool field = false;     // a bare field, shown in its text form by the engine
    bool literal = false;   // `value` written as `kind` (a number with its sign)
    ValueKind kind = ValueKind::String;
    std::string value;
    bool null = false;
    int placemarker = 0;    // a placemarker's number (bound when the statement runs), or 0
    bool function = false;  // a call of one of mSQL's functions: `name` heads its column
    std::string name;
    ResultColumn column;   // how mSQL reports it as a result column
    std::string decimals;  // a REAL field's kept decimals, as `sql` names the field
    bool renamed = false;  // a field stored under another name (CaseStoredName)
};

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
const TableInfo kNoTable;
const ScopeTable kNoScope{&kNoTable, ""};

// Where a name is read, which decides mSQL's message for an unknown one.
enum class Context { Selected, Condition, Order, Changed };

class Parser {
public:
    Parser(std::string_view text, Catalog &catalog)
        : tokens_(Tokenize(text)),
          catalog_(catalog),
          endLine_(2 + static_cast<int>(std::count(text.begin(), text.end(), '\n'))) {}

    Translation Statement() {
        Translation translation;
        const Token &first = Peek();
        if (first.IsWord("select")) {
            translation.sql = Select();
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

private:
    // The translation, or the refusal when there was one.
    Translation Finished(Translation translation) const {
        translation.repeatable = !timeBound_;
        if (!failed_) return translation;
        Translation refused;
        refused.outcome = refusal_;
        refused.error = error_;
        return refused;
    }

    // ---- tokens
    const Token &Peek(std::size_t ahead = 0) const {
        if (failed_) return tokens_.back();  // the End token
        std::size_t at = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[at];
    }
    const Token &Next() {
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
    // The end of the statement, an optional ';' before it.
    void ExpectEnd() {
        AcceptSymbol(";");
        if (Peek().kind != Token::End) Syntax();
    }

    // The placemarker at the current token, numbered by its place in the
    // text: the translation may use a bound value twice, or in another
    // order than it was written.
    std::string Placemarker() { return "?" + std::to_string(PlacemarkerNumber()); }
    int PlacemarkerNumber() {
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
    std::string SyntaxMessage() const {
        const Token &at = Peek();
        bool end = at.kind == Token::End;
        // A runaway token (a name of megabytes) is quoted by its start.
        std::string near = end ? std::string("*end of input*") : std::string(at.text.substr(0, 80));
        if (!end && at.text.size() > 80) near.replace(77, 3, "...");
        return "syntax error. Line " + std::to_string(end ? endLine_ : at.line) + " near '" + near +
               "'";
    }
    void Syntax() { Refuse(SyntaxMessage(), Translation::SyntaxError); }
    void Fail(std::string message) { Refuse(std::move(message), Translation::Failed); }
    // A name the catalog does not have: SQLite may know it all the same (a
    // temporary table, its own schema tables).
    void Unknown(std::string message) { Refuse(std::move(message), Translation::UnknownName); }
    // Keeps the first refusal only: what follows it is its consequence.
    void Refuse(std::string message, Translation::Outcome outcome) {
        if (failed_) return;
        failed_ = true;
        refusal_ = outcome;
        error_ = std::move(message);
    }

    std::string Name() {
        const Token &token = Peek();
        if (token.kind == Token::QuotedName) return Next().value;
        if (token.kind != Token::Name || Reserved(token)) {
            Syntax();
            return "";
        }
        return std::string(Next().text);
    }

    // A table's name; one qualified by its schema ("main.t") is SQLite's.
    std::string TableName() {
        std::string name = Name();
        if (Peek().Is(".")) Syntax();
        return name;
    }

    const TableInfo &KnownTable(const std::string &name) {
        const TableInfo *table = catalog_.Table(name);
        if (table) return *table;
        // Names are case-sensitive: SQLite would take the other one.
        if (catalog_.HasTableInOtherCase(name)) Fail("Unknown table \"" + name + "\"");
        Unknown("Unknown table \"" + name + "\"");
        return kNoTable;
    }

    // ---- definitions
    bool Definition(std::vector<std::string> &steps) {
        bool create = Next().IsWord("create");
        // "IF [NOT] EXISTS" is SQLite's, not mSQL's.
        if (Peek(1).IsWord("if") && !Peek(2).Is("(")) Syntax();
        if (Accept("table")) {
            create ? CreateTable(steps) : DropTable(steps);
        } else if (Accept("sequence")) {
            create ? CreateSequence(steps) : DropSequence(steps);
        } else if (create && (Peek().IsWord("unique") || Peek().IsWord("index") ||
                              (Peek().kind == Token::Name && Peek(1).IsWord("index")) ||
                              (Peek().IsWord("unique") && Peek(2).IsWord("index")))) {
            CreateIndex(steps);
        } else if (!create && Accept("index")) {
            DropIndex(steps);
        } else {
            return false;
        }
        ExpectEnd();
        return true;
    }

    void CreateTable(std::vector<std::string> &steps) {
        std::string name = TableName();
        ExpectSymbol("(");
        std::vector<std::string> names;
        std::string sql;
        do {
            std::string field = Name();
            std::size_t typeAt = pos_;
            const Token &typeName = Next();
            if (typeName.kind != Token::Name) Syntax();
            long size = -1;
            if (AcceptSymbol("(")) {
                size = 0;
                if (Peek().kind == Token::Integer)
                    size = std::stol(std::string(Next().text.substr(0, 9)));
                ExpectSymbol(")");
            }
            std::optional<ColumnType> type = TypeFromName(typeName.text, size);
            if (!type) {
                pos_ = typeAt;  // the type's name, or its size, is not mSQL's
                Syntax();
                return;
            }
            bool notNull = false;
            if (Accept("not")) {
                Expect("null");
                notNull = true;
            }
            if (Peek().IsWord("primary")) {
                Refuse("Primary keys are obsolete.  Use CREATE INDEX", Translation::SyntaxError);
                return;
            }
            // SQLite would take the name for one differing in case only.
            bool otherCase = false;
            for (const std::string &name : names) {
                if (name == field) Fail("Duplicate field name '" + field + "'");
                otherCase = otherCase || SameWord(name, field);
            }
            names.push_back(field);
            std::string stored = otherCase ? CaseStoredName(field) : field;
            if (names.size() > 1) sql += ", ";
            sql += SqlIdentifier(stored) + " " + DeclaredText(*type) + (notNull ? " NOT NULL" : "");
            if (type->code == REAL_TYPE)
                sql += ", " + SqlIdentifier(DecimalsName(stored)) + " " +
                       std::string(kDecimalsDeclared);
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        if (catalog_.Table(name)) Fail("Table \"" + name + "\" exists");
        // SQLite would take the name for one differing in case only.
        std::string stored = catalog_.HasTableInOtherCase(name) ? CaseStoredName(name) : name;
        steps.push_back("CREATE TABLE " + SqlIdentifier(stored) + " (" + sql + ")");
        Stamped(steps, stored);
        // A sequence left from a table of that name dropped by plain SQL.
        if (catalog_.HasSequence(name)) steps.push_back(ForgetSequence(name));
        ForgetRowids(steps, name);
    }

    void DropTable(std::vector<std::string> &steps) {
        std::string name = TableName();
        const std::string &stored = KnownTable(name).Stored();
        steps.push_back("DROP TABLE " + SqlIdentifier(stored));
        if (catalog_.HasSequence(name)) steps.push_back(ForgetSequence(name));
        ForgetRowids(steps, name);
        steps.push_back(ForgetStamps(stored));
    }

    void CreateIndex(std::vector<std::string> &steps) {
        bool unique = Accept("unique");
        if (!Peek().IsWord("index")) Next();  // the index structure (avl, cpi, ...)
        Expect("index");
        std::string index = Name();
        Expect("on");
        std::string table = TableName();
        const TableInfo &info = KnownTable(table);
        ExpectSymbol("(");
        std::string fields;
        do {
            std::string field = Name();
            const FieldInfo *known = info.Field(field);
            if (!known) Unknown("Unknown field \"" + table + "." + field + "\"");
            fields += (fields.empty() ? "" : ", ") + SqlIdentifier(known ? known->Stored() : field);
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        if (catalog_.HasIndex(info.Stored(), index)) Fail("Bad index name '" + index + "'");
        steps.push_back(std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                        SqlIdentifier(IndexStoredName(info.Stored(), index)) + " ON " +
                        SqlIdentifier(info.Stored()) + " (" + fields + ")");
    }

    void DropIndex(std::vector<std::string> &steps) {
        std::string index = Name();
        Expect("from");
        std::string table = TableName();
        const std::string &stored = KnownTable(table).Stored();
        if (!catalog_.HasIndex(stored, index))
            Fail("Unknown index '" + index + "' for '" + table + "'");
        steps.push_back("DROP INDEX " + SqlIdentifier(catalog_.StoredIndex(stored, index)));
    }

    long long SignedInteger() {
        bool negative = AcceptSymbol("-");
        const Token &number = Next();
        if (number.kind != Token::Integer || number.text.size() > 18) {
            Syntax();
            return 0;
        }
        long long value = std::stoll(std::string(number.text));
        return negative ? -value : value;
    }

    void CreateSequence(std::vector<std::string> &steps) {
        Expect("on");
        std::string table = TableName();
        long long step = 1, value = 1;
        for (;;) {
            if (Accept("step"))
                step = SignedInteger();
            else if (Accept("value"))
                value = SignedInteger();
            else
                break;
        }
        KnownTable(table);
        if (catalog_.HasSequence(table)) Fail("Table '" + table + "' already has a sequence");
        steps.push_back("CREATE TABLE IF NOT EXISTS " + std::string(kSequenceTable) +
                        " (tbl TEXT PRIMARY KEY, step INTEGER NOT NULL, value INTEGER NOT NULL)");
        steps.push_back("INSERT INTO " + std::string(kSequenceTable) + " VALUES (" +
                        TextLiteral(table) + ", " + std::to_string(step) + ", " +
                        std::to_string(value) + ")");
    }

    void DropSequence(std::vector<std::string> &steps) {
        Expect("from");
        std::string table = TableName();
        KnownTable(table);
        if (!catalog_.HasSequence(table)) Fail("No sequence defined on '" + table + "'");
        steps.push_back(ForgetSequence(table));
    }

    // SQLite's name for the row number of `table`, one that no field of it
    // has ("" when its fields take them all).
    static std::string RowidName(const TableInfo &table) {
        for (std::string_view name : {"rowid", "_rowid_", "oid"}) {
            bool taken = false;
            for (const FieldInfo &field : table.fields) taken = taken || SameWord(field.name, name);
            if (!taken) return std::string(name);
        }
        return "";
    }

    // The triggers that keep the time each row of `table` was written.
    // A table of its own keyed by the row number costs an insert least.
    static void Stamped(std::vector<std::string> &steps, const std::string &table) {
        std::string stamps = SqlIdentifier(StampTable(table));
        steps.push_back(ForgetStamps(table));  // one left by a table dropped by plain SQL
        steps.push_back("CREATE TABLE " + stamps +
                        " (row INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)");
        std::string write = "INSERT OR REPLACE INTO " + stamps +
                            " VALUES (new.rowid, CAST(strftime('%s', 'now') AS INTEGER)); END";
        for (std::string_view when : {"INSERT", "UPDATE"})
            steps.push_back(
                "CREATE TRIGGER " +
                SqlIdentifier(std::string(kStampTrigger) + LowerWord(when) + "_" + table) +
                " AFTER " + std::string(when) + " ON " + SqlIdentifier(table) + " BEGIN " + write);
        steps.push_back("CREATE TRIGGER " +
                        SqlIdentifier(std::string(kStampTrigger) + "delete_" + table) +
                        " AFTER DELETE ON " + SqlIdentifier(table) + " BEGIN DELETE FROM " +
                        stamps + " WHERE row = old.rowid; END");
    }

    static std::string StampTable(std::string_view table) {
        return std::string(kStampTable) + std::string(table);
    }

    static std::string ForgetStamps(std::string_view table) {
        return "DROP TABLE IF EXISTS " + SqlIdentifier(StampTable(table));
    }

    // The row numbers of a table made or dropped start again.
    void ForgetRowids(std::vector<std::string> &steps, std::string_view table) {
        if (catalog_.Table(kRowidTable))
            steps.push_back("DELETE FROM " + std::string(kRowidTable) +
                            " WHERE tbl = " + TextLiteral(table));
    }

    static std::string ForgetSequence(std::string_view table) {
        return "DELETE FROM " + std::string(kSequenceTable) + " WHERE tbl = " + TextLiteral(table);
    }

    // ---- changes
    std::string Insert() {
        Next();
        Expect("into");
        std::string table = TableName();
        const TableInfo &info = KnownTable(table);
        std::vector<const FieldInfo *> fields;
        if (AcceptSymbol("(")) {
            do {
                std::string name = Name();
                const FieldInfo *field = info.Field(name);
                if (field)
                    fields.push_back(field);
                else
                    Unknown("Unknown field \"" + table + "." + name + "\"");
            } while (AcceptSymbol(","));
            ExpectSymbol(")");
        } else {
            for (const FieldInfo &field : info.fields) fields.push_back(&field);
        }
        for (const FieldInfo &field : info.fields) {
            if (field.notNull && !field.hasDefault &&
                std::find(fields.begin(), fields.end(), &field) == fields.end())
                Fail("Field \"" + field.name + "\" cannot be null");
        }
        scope_ = {{&info, ""}};
        // After a delete, the first row is numbered past every row the
        // table had; the rows after it follow on from there by themselves.
        // `numbered` is the statement that leaves the first to SQLite too.
        std::string rowid = info.keyed || !catalog_.Table(kRowidTable) ? "" : RowidName(info);
        std::string sql, numbered;
        auto both = [&](const std::string &text) {
            sql += text;
            numbered += text;
        };
        both("INSERT INTO " + SqlIdentifier(info.Stored()) + " (");
        if (!rowid.empty()) sql += rowid + (fields.empty() ? "" : ", ");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            both((i ? ", " : "") + SqlIdentifier(fields[i]->Stored()));
            if (fields[i]->decimals) both(", " + SqlIdentifier(DecimalsName(fields[i]->Stored())));
        }
        both(") VALUES ");
        Expect("values");
        bool firstRow = true;
        do {
            ExpectSymbol("(");
            both(firstRow ? "(" : ", (");
            if (!rowid.empty())
                sql += (firstRow
                            ? "(SELECT max(coalesce(max(" + rowid +
                                  "), 0), coalesce((SELECT last FROM " + std::string(kRowidTable) +
                                  " WHERE tbl = " + TextLiteral(table) + "), 0)) + 1 FROM " +
                                  SqlIdentifier(info.Stored()) + ")"
                            : std::string("NULL")) +
                       (fields.empty() ? "" : ", ");
            // The values of the first row are computed before anything of
            // the statement can fail, so those bound are as well checked
            // when they are bound.
            bool leading = firstRow;
            firstRow = false;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i && Peek().Is(")")) Fail("Missing value for field '" + fields[i]->name + "'");
                if (i) ExpectSymbol(",");
                Operand value = Expression();
                if (leading && value.placemarker && fields[i]->type.code != 0) {
                    both((i ? ", " : "") + BoundValue(*fields[i], value));
                    continue;
                }
                both((i ? ", " : "") + StoredValue(*fields[i], value));
                if (fields[i]->decimals) both(", " + Decimals(value));
            }
            if (Peek().Is(",")) Fail("Too many values for table \"" + table + "\"");
            ExpectSymbol(")");
            both(")");
        } while (AcceptSymbol(","));
        // A trigger of plain SQL might delete the row numbered last.
        if (!rowid.empty() && !catalog_.HasPlainTriggers()) numbered_ = std::move(numbered);
        ExpectEnd();
        return sql;
    }

    // The SQL for `value` going into `field`: a literal converted now, any
    // other value by msql_store when the row is written.
    std::string StoredValue(const FieldInfo &field, const Operand &value) {
        if (value.null) {
            if (field.notNull) Fail("Field \"" + field.name + "\" cannot be null");
            return "NULL";
        }
        if (value.literal) {
            Stored stored;
            std::string error;
            if (!ToStored(field.type, value.kind, value.value, field.name, false, stored, error))
                Fail(error);
            return SqlLiteral(stored);
        }
        if (field.type.code == 0) return value.sql;
        return StoreCall(value, field.type, field.name);
    }

    // The SQL for the placemarker `value` going into `field`, whose value is
    // checked and converted when it is bound; a REAL's decimals are bound
    // to a placemarker after those written.
    std::string BoundValue(const FieldInfo &field, const Operand &value) {
        BoundField bound{value.placemarker, field.type, field.name};
        std::string sql = value.sql;
        if (field.decimals) {
            bound.decimalsAt = static_cast<int>(placemarkers_.back()) + ++decimalsBound_;
            sql += ", ?" + std::to_string(bound.decimalsAt);
        }
        bound_.push_back(std::move(bound));
        return sql;
    }

    // The decimals kept of `value` going into a REAL field: those of a
    // literal, of a value bound when the statement runs, none of any other.
    static std::string Decimals(const Operand &value) {
        if (value.placemarker) return "msql_decimals(" + value.sql + ")";
        int decimals = value.literal ? LiteralDecimals(value.value) : -1;
        return decimals < 0 ? std::string("NULL") : std::to_string(decimals);
    }

    // `value` converted by msql_store when the statement runs.
    static std::string StoreCall(const Operand &value, ColumnType type, std::string_view field) {
        return "msql_store(" + value.sql + ", " + std::to_string(type.code) + ", " +
               std::to_string(type.length) + ", " + TextLiteral(field) + ", " +
               (value.placemarker ? "0" : "1") + ")";
    }

    std::string Update() {
        Next();
        std::string table = TableName();
        const TableInfo &info = KnownTable(table);
        scope_ = {{&info, ""}};
        Expect("set");
        std::string sql = "UPDATE " + SqlIdentifier(info.Stored()) + " SET ";
        bool first = true;
        do {
            std::string name = Name();
            const FieldInfo *field = info.Field(name);
            if (!field) {
                Unknown("Unknown field \"" + table + "." + name + "\"");
                return "";
            }
            if (!AcceptSymbol("=")) Syntax();
            Operand value = Expression();
            sql += (first ? "" : ", ") + SqlIdentifier(field->Stored()) + " = " +
                   StoredValue(*field, value);
            if (field->decimals)
                sql +=
                    ", " + SqlIdentifier(DecimalsName(field->Stored())) + " = " + Decimals(value);
            first = false;
        } while (AcceptSymbol(","));
        sql += Where();
        ExpectEnd();
        return sql;
    }

    std::string Delete() {
        Next();
        Expect("from");
        std::string table = TableName();
        const TableInfo &info = KnownTable(table);
        scope_ = {{&info, ""}};
        std::string sql = "DELETE FROM " + SqlIdentifier(info.Stored()) + Where();
        // mSQL numbers a row after every row it ever had: the highest
        // number is noted before the rows that hold it may go.
        if (!info.keyed && !RowidName(info).empty()) {
            before_.push_back("CREATE TABLE IF NOT EXISTS " + std::string(kRowidTable) +
                              " (tbl TEXT PRIMARY KEY, last INTEGER NOT NULL)");
            std::string rowid = RowidName(info);
            before_.push_back("INSERT INTO " + std::string(kRowidTable) +
                              " SELECT tbl, last FROM (SELECT " + TextLiteral(table) +
                              " AS tbl, max(" + rowid + ") AS last FROM " +
                              SqlIdentifier(info.Stored()) +
                              ") WHERE last IS NOT NULL ON CONFLICT (tbl) DO UPDATE SET last ="
                              " max(last, excluded.last)");
        }
        ExpectEnd();
        return sql;
    }

    std::string Where() {
        if (!Accept("where")) return "";
        return " WHERE " + Condition(Context::Condition);
    }

    std::string Condition(Context context) {
        Context saved = context_;
        context_ = context;
        std::string sql = Expression().sql;
        context_ = saved;
        return sql;
    }

    // ---- SELECT
    std::string Select() {
        Next();
        bool distinct = Accept("distinct");
        if (!distinct) Accept("all");
        distinct_ = distinct;
        std::size_t itemsAt = pos_;
        // The tables come first: the select list is read knowing them.
        std::size_t fromAt = itemsAt;
        for (int depth = 0; Peek(fromAt - pos_).kind != Token::End; ++fromAt) {
            const Token &token = Peek(fromAt - pos_);
            if (token.Is("(")) ++depth;
            if (token.Is(")")) --depth;
            if (depth == 0 && token.IsWord("from")) break;
        }
        pos_ = fromAt;
        std::string from;
        if (Accept("from")) {
            do {
                std::string table = TableName();
                const TableInfo &info = KnownTable(table);
                std::string alias;
                if (Accept("as"))
                    alias = Name();
                else if ((Peek().kind == Token::Name && !Reserved(Peek()) &&
                          !Peek().IsWord("join") && !Peek().IsWord("on")) ||
                         Peek().kind == Token::QuotedName)
                    alias = Name();
                scope_.push_back({&info, alias});
                from += (from.empty() ? " FROM " : ", ") + SqlIdentifier(info.Stored()) +
                        (alias.empty() ? "" : " AS " + SqlIdentifier(alias));
            } while (AcceptSymbol(","));
        }
        std::string where = Where();
        std::string group;
        if (Accept("group")) {
            Expect("by");
            do group += (group.empty() ? " GROUP BY " : ", ") + Condition(Context::Condition);
            while (AcceptSymbol(","));
            if (Accept("having")) group += " HAVING " + Condition(Context::Condition);
        }
        std::size_t orderAt = pos_;
        SkipOrder();
        std::string limit = Limit();
        ExpectEnd();
        std::size_t endAt = pos_;

        pos_ = itemsAt;
        std::string items = Items(fromAt);
        if (sequenceOnly_) return "SELECT " + items;

        pos_ = orderAt;
        std::string order = Order();
        pos_ = endAt;
        return std::string("SELECT ") + (distinct ? "DISTINCT " : "") + items + from + where +
               group + order + limit;
    }

    void SkipOrder() {
        if (!Peek().IsWord("order")) return;
        while (Peek().kind != Token::End && !Peek().IsWord("limit") && !Peek().IsWord("offset") &&
               !Peek().Is(";"))
            Next();
    }

    std::string Order() {
        if (!Accept("order")) return "";
        Expect("by");
        std::string sql = " ORDER BY ";
        bool first = true;
        do {
            sql += (first ? "" : ", ") + OrderItem();
            first = false;
            if (Accept("desc"))
                sql += " DESC";
            else if (Accept("asc"))
                sql += " ASC";
        } while (AcceptSymbol(","));
        if (!Peek().IsWord("limit") && !Peek().IsWord("offset") && !Peek().Is(";") &&
            Peek().kind != Token::End)
            Syntax();
        return sql;
    }

    std::string OrderItem() {
        const Token &token = Peek();
        if (token.kind == Token::Name && !Peek(1).Is(".") && !Peek(1).Is("(")) {
            for (const std::string &alias : aliases_)
                if (alias == token.text) {
                    Next();
                    return SqlIdentifier(alias);
                }
        }
        return Condition(Context::Order);
    }

    std::string Limit() {
        std::string count, offset;
        if (Accept("limit")) count = Count();
        if (Accept("offset")) offset = Count();
        if (count == "0") count.clear();  // mSQL's "limit 0": no limit
        if (count.empty() && offset.empty()) return "";
        return " LIMIT " + (count.empty() ? std::string("-1") : count) +
               (offset.empty() ? "" : " OFFSET " + offset);
    }

    std::string Count() {
        if (Peek().kind == Token::Param) {
            std::string placemarker = Placemarker();
            Next();
            return placemarker;
        }
        const Token &token = Next();
        if (token.kind != Token::Integer || token.text.size() > 18) {
            --pos_;
            Syntax();
            return "0";
        }
        std::string digits(token.text);
        std::size_t first = digits.find_first_not_of('0');
        return first == std::string::npos ? "0" : digits.substr(first);
    }

    std::string Items(std::size_t fromAt) {
        std::string sql;
        std::size_t count = 0;
        Context saved = context_;
        context_ = Context::Selected;
        do {
            std::string item = Item();
            sql += (count++ ? ", " : "") + item;
        } while (AcceptSymbol(","));
        context_ = saved;
        if (pos_ != fromAt) Syntax();
        if (sequenceSeen_ && count == 1) sequenceOnly_ = true;
        // The decimals of the REAL fields selected come after the columns
        // shown, which the engine does not show.
        for (const auto &[at, decimals] : decimals_) {
            columns_[at].decimalsAt = static_cast<int>(columns_.size());
            ResultColumn hidden;
            hidden.hidden = true;
            columns_.push_back(hidden);
            sql += ", " + decimals;
        }
        return sql;
    }

    std::string Item() {
        if (AcceptSymbol("*")) {
            if (scope_.empty()) Syntax();
            bool written = false;
            for (const ScopeTable &table : scope_) written = written || FieldByField(*table.info);
            if (written) {
                std::string sql;
                for (const ScopeTable &table : scope_)
                    sql += (sql.empty() ? "" : ", ") + EachField(table, scope_.size() > 1);
                return sql;
            }
            for (const ScopeTable &table : scope_) AllFields(table);
            return "*";
        }
        if ((Peek().kind == Token::Name || Peek().kind == Token::QuotedName) && Peek(1).Is(".") &&
            Peek(2).Is("*")) {
            std::string table = Name();
            Next(), Next();
            const ScopeTable &scope = ScopeOf(table);
            if (FieldByField(*scope.info)) return EachField(scope, true);
            AllFields(scope);
            return SqlIdentifier(scope.SqlReference()) + ".*";
        }
        std::size_t first = pos_;
        Operand value = Expression();
        std::string alias;
        if (Peek().kind == Token::String) {
            alias = Next().value;
        } else if (Accept("as")) {
            alias = Peek().kind == Token::String ? Next().value : Name();
        } else if ((Peek().kind == Token::Name && !Reserved(Peek())) ||
                   Peek().kind == Token::QuotedName) {
            alias = Name();
        }
        std::string sql = value.sql;
        // A system variable, or a value of a typed expression, leaves SQLite
        // without a declared type: its text form is made here.
        if (!value.field && StoredDiffers(value.type.code))
            sql = "msql_text(" + sql + ", " + std::to_string(value.type.code) + ")";
        if (alias.empty() && !value.name.empty() &&
            (value.function || !value.field || value.renamed))
            alias = value.name;
        // Any other expression is named by its text as written, as SQLite
        // names it, not by the text written for SQLite.
        if (alias.empty() && !value.field && pos_ > first) {
            const Token &last = tokens_[pos_ - 1];
            const char *start = tokens_[first].text.data();
            alias.assign(start, last.text.data() + last.text.size());
        }
        if (!alias.empty()) {
            aliases_.push_back(alias);
            sql += " AS " + SqlIdentifier(alias);
        }
        columns_.push_back(value.column);
        if (value.field && !value.decimals.empty()) KeepDecimals(value.sql, value.decimals);
        return sql;
    }

    // Whether a `*` of `table` is written out field by field.
    static bool FieldByField(const TableInfo &table) {
        for (const FieldInfo &field : table.fields)
            if (field.decimals || !field.stored.empty()) return true;
        return false;
    }

    // The fields of `table` one by one, in place of a `*`, which would
    // also give the columns kept beside its REAL fields, and name a field
    // stored under another name by that one.
    std::string EachField(const ScopeTable &table, bool qualified) {
        std::string prefix = qualified ? SqlIdentifier(table.SqlReference()) + "." : "";
        std::string sql;
        for (const FieldInfo &field : table.info->fields) {
            std::string name = prefix + SqlIdentifier(field.Stored());
            sql += (sql.empty() ? "" : ", ") + name;
            if (!field.stored.empty()) sql += " AS " + SqlIdentifier(field.name);
            ResultColumn column;
            column.table = table.ReportedTable();
            columns_.push_back(column);
            if (field.decimals)
                KeepDecimals(name, prefix + SqlIdentifier(DecimalsName(field.Stored())));
        }
        return sql;
    }

    // Selects the decimals kept beside the REAL field `field` (the result
    // column read last) as `decimals`. DISTINCT takes values equal as
    // numbers as one, and the most decimals any of them has.
    void KeepDecimals(const std::string &field, const std::string &decimals) {
        decimals_.emplace_back(
            columns_.size() - 1,
            distinct_ ? "max(" + decimals + ") OVER (PARTITION BY " + field + ")" : decimals);
    }

    // The result columns of the fields of `table`, all of them.
    void AllFields(const ScopeTable &table) {
        ResultColumn column;
        column.table = table.ReportedTable();
        columns_.resize(columns_.size() + table.info->fields.size(), column);
    }

    const ScopeTable &ScopeOf(std::string_view reference) {
        for (const ScopeTable &table : scope_)
            if (table.Reference() == reference) return table;
        Unknown("Unknown table \"" + std::string(reference) + "\"");
        return kNoScope;
    }

    // ---- expressions
    // Bounds the nesting of expressions, so that no text runs the parser
    // out of stack. Deeper ones are left to SQLite, which has its own bound.
    class Nesting {
    public:
        explicit Nesting(Parser &parser) : parser_(parser) {
            if (++parser_.depth_ > kMaxDepth)
                parser_.Refuse("syntax error. Expression nested too deeply",
                               Translation::SyntaxError);
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        static constexpr int kMaxDepth = 200;
        Parser &parser_;
    };

    Operand Expression() {
        Nesting nesting(*this);
        Operand left = AndTerm();
        while (Accept("or")) left = Joined(std::move(left), " OR ", AndTerm());
        return left;
    }

    Operand AndTerm() {
        Operand left = NotTerm();
        while (Accept("and")) left = Joined(std::move(left), " AND ", NotTerm());
        return left;
    }

    static Operand Joined(Operand left, std::string_view op, const Operand &right) {
        Operand joined;
        joined.sql = left.sql + std::string(op) + right.sql;
        return joined;
    }

    Operand NotTerm() {
        Nesting nesting(*this);
        if (Accept("not")) {
            Operand operand;
            operand.sql = "NOT " + NotTerm().sql;
            return operand;
        }
        return Predicate();
    }

    // Converts a literal compared with a typed field to the field's stored
    // form, so SQLite compares values, not texts.
    void Against(const Operand &field, Operand &other) {
        if (field.type.code == 0 || field.type.code == CHAR_TYPE || field.type.code == TEXT_TYPE)
            return;
        if (other.placemarker && StoredDiffers(field.type.code)) {
            other.sql = StoreCall(other, field.type, field.fieldName);
            return;
        }
        if (!other.literal) return;
        Stored stored;
        std::string error;
        if (!ToStored(field.type, other.kind, other.value, field.fieldName, true, stored, error)) {
            if (error.rfind("Literal value", 0) == 0)
                error = "Bad type for comparison of '" + field.fieldName + "'";
            Fail(error);
        }
        other.sql = SqlLiteral(stored);
    }

    void Compared(Operand &left, Operand &right) {
        Against(left, right);
        Against(right, left);
    }

    Operand Predicate() {
        Operand left = Additive();
        const Token &token = Peek();
        static constexpr std::string_view kComparisons[] = {
            "=", "==", "<>", "!=", "<", "<=", ">", ">="};
        for (std::string_view op : kComparisons) {
            if (!token.Is(op)) continue;
            Next();
            Operand right = Additive();
            Operand result;
            bool equal = op == "=" || op == "==";
            bool unequal = op == "<>" || op == "!=";
            // mSQL's "= NULL" and "<> NULL" ask whether a value is null.
            if ((equal || unequal) && (left.null || right.null)) {
                const Operand &value = left.null ? right : left;
                result.sql = value.sql + (equal ? " IS NULL" : " IS NOT NULL");
                return result;
            }
            Compared(left, right);
            result.sql = left.sql + " " +
                         (equal     ? "="
                          : unequal ? "<>"
                                    : std::string(op)) +
                         " " + right.sql;
            return result;
        }
        bool negated = false;
        if (token.IsWord("not") &&
            (Peek(1).IsWord("like") || Peek(1).IsWord("clike") || Peek(1).IsWord("rlike") ||
             Peek(1).IsWord("slike") || Peek(1).IsWord("between") || Peek(1).IsWord("in"))) {
            Next();
            negated = true;
        }
        std::string no = negated ? "NOT " : "";
        Operand result;
        if (Accept("like")) {
            Operand pattern = Additive();
            if (pattern.literal && pattern.kind == ValueKind::String)
                result.sql =
                    left.sql + " " + no + "GLOB " + TextLiteral(GlobFromLike(pattern.value));
            else
                result.sql = no + "msql_like(" + left.sql + ", " + pattern.sql + ")";
        } else if (Accept("clike")) {
            result.sql = left.sql + " " + no + "LIKE " + Additive().sql + " ESCAPE '\\'";
        } else if (Accept("rlike")) {
            result.sql = no + "msql_rlike(" + left.sql + ", " + Additive().sql + ")";
        } else if (Accept("slike")) {
            result.sql =
                no + "(msql_soundex(" + left.sql + ") = msql_soundex(" + Additive().sql + "))";
        } else if (Accept("between")) {
            Operand low = Additive();
            Expect("and");
            Operand high = Additive();
            Compared(left, low);
            Compared(left, high);
            result.sql = left.sql + " " + no + "BETWEEN " + low.sql + " AND " + high.sql;
        } else if (Accept("in")) {
            ExpectSymbol("(");
            std::string list;
            do {
                Operand item = Additive();
                Compared(left, item);
                list += (list.empty() ? "" : ", ") + item.sql;
            } while (AcceptSymbol(","));
            ExpectSymbol(")");
            result.sql = left.sql + " " + no + "IN (" + list + ")";
        } else if (Accept("is")) {
            bool isNot = Accept("not");
            Expect("null");
            result.sql = left.sql + (isNot ? " IS NOT NULL" : " IS NULL");
        } else {
            if (negated) Syntax();
            return left;
        }
        return result;
    }

    Operand Additive() {
        Operand left = Term();
        for (;;) {
            const Token &token = Peek();
            if (!token.Is("+") && !token.Is("-") && !token.Is("||")) return left;
            std::string op(Next().text);
            Operand right = Term();
            Compared(left, right);
            left = Joined(std::move(left), " " + op + " ", right);
        }
    }

    Operand Term() {
        Operand left = Unary();
        for (;;) {
            const Token &token = Peek();
            if (!token.Is("*") && !token.Is("/") && !token.Is("%")) return left;
            std::string op(Next().text);
            left = Joined(std::move(left), " " + op + " ", Unary());
        }
    }

    Operand Unary() {
        Nesting nesting(*this);
        if (AcceptSymbol("-")) {
            Operand operand = Unary();
            if (operand.literal && operand.kind != ValueKind::String && operand.value[0] != '-') {
                operand.value = "-" + operand.value;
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

    Operand Primary() {
        const Token &token = Peek();
        Operand operand;
        switch (token.kind) {
            case Token::Integer:
            case Token::Real:
                operand.literal = true;
                operand.kind = token.kind == Token::Integer ? ValueKind::Integer : ValueKind::Real;
                operand.value = token.text;
                operand.sql = token.text;
                Next();
                return operand;
            case Token::String:
                operand.literal = true;
                operand.kind = ValueKind::String;
                operand.value = token.value;
                operand.sql = TextLiteral(token.value);
                Next();
                return operand;
            case Token::Blob:
                operand.sql = token.text;
                Next();
                return operand;
            case Token::Param:
                operand.placemarker = PlacemarkerNumber();
                operand.sql = Placemarker();
                Next();
                return operand;
            default:
                break;
        }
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

    Operand Call() {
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
        std::string lower = LowerWord(name);
        // mSQL counts substr's start from 0.
        if (lower == "substr" && arguments.size() >= 2) arguments[1] = "(" + arguments[1] + ") + 1";
        static constexpr std::string_view kOwn[] = {"upper", "lower", "length", "substr"};
        for (std::string_view own : kOwn)
            if (lower == own) {
                operand.function = true;
                operand.name = lower;
                // mSQL's numeric function results are INT64s; a text
                // result has room for twice its argument's declared length.
                operand.column = lower == "length" ? Reported(INT64_TYPE, 8)
                                 : textLength < 0  ? Reported(CHAR_TYPE, -1)
                                                   : Reported(CHAR_TYPE, Twice(textLength));
            }
        operand.sql = name + "(" + prefix;
        for (std::size_t i = 0; i < arguments.size(); ++i)
            operand.sql += (i ? ", " : "") + arguments[i];
        operand.sql += ")";
        return operand;
    }

    static int Twice(int length) { return length > INT_MAX / 2 ? INT_MAX : 2 * length; }

    // The declared length of a text field, or of a text function's result
    // (-1 for other values, whose length follows what they hold).
    static int TextLength(const Operand &operand) {
        if (operand.field && (operand.type.code == CHAR_TYPE || operand.type.code == TEXT_TYPE))
            return operand.type.length > 0 ? operand.type.length : -1;
        if (operand.function && operand.column.code == CHAR_TYPE) return operand.column.length;
        return -1;
    }

    Operand Field(const std::string &qualifier, const std::string &name) {
        Operand operand;
        operand.fieldName = name;
        operand.name = name;
        const ScopeTable *found = nullptr;
        const FieldInfo *field = nullptr;
        if (!qualifier.empty()) {
            found = &ScopeOf(qualifier);
            field = found->info->Field(name);
        } else {
            int holding = 0;
            for (const ScopeTable &table : scope_)
                if (const FieldInfo *here = table.info->Field(name); here && !holding++) {
                    field = here;
                    found = &table;
                }
            // mSQL wants a field of a join named with its table; the one
            // table that has it is taken, but not one of several.
            if (holding > 1) Fail("Reference to un-selected table \"\"");
        }
        if (!field && !scope_.empty() && (SameWord(name, "rowid") || SameWord(name, "oid"))) {
            // SQLite's own row number, which plain SQL statements may use.
            const ScopeTable &table = found ? *found : scope_[0];
            operand.sql = (scope_.size() > 1 || !qualifier.empty())
                              ? SqlIdentifier(table.SqlReference()) + ".rowid"
                              : std::string("rowid");
            return operand;
        }
        if (!field) {
            if (!name.empty() && name[0] == '_') return SystemVariable(found, qualifier, name);
            UnknownField(qualifier, name);
            return operand;
        }
        operand.type = field->type;
        operand.field = true;
        operand.column.table = found->ReportedTable();
        std::string prefix = (scope_.size() > 1 || !qualifier.empty())
                                 ? SqlIdentifier(found->SqlReference()) + "."
                                 : std::string();
        operand.sql = prefix + SqlIdentifier(field->Stored());
        operand.renamed = !field->stored.empty();
        if (field->decimals)
            operand.decimals = prefix + SqlIdentifier(DecimalsName(field->Stored()));
        return operand;
    }

    void UnknownField(const std::string &qualifier, const std::string &name) {
        // Names are case-sensitive: SQLite would take one in another case.
        Translation::Outcome outcome = Translation::UnknownName;
        for (const ScopeTable &table : scope_)
            for (const FieldInfo &field : table.info->fields)
                if (SameWord(field.name, name)) outcome = Translation::Failed;
        std::string message;
        switch (context_) {
            case Context::Order:
                message = "Bad order field. Field \"" + name + "\" was not selected";
                break;
            case Context::Condition:
                message =
                    "Unknown field \"" + (qualifier.empty() ? name : qualifier + "." + name) + "\"";
                break;
            default: {
                std::string table = !qualifier.empty() ? qualifier
                                    : scope_.empty()   ? std::string()
                                                       : std::string(scope_[0].Reference());
                message = "Unknown field \"" + table + "." + name + "\"";
            }
        }
        Refuse(std::move(message), outcome);
    }

    Operand SystemVariable(const ScopeTable *found, const std::string &qualifier,
                           const std::string &name) {
        const ScopeTable *table = found                                  ? found
                                  : qualifier.empty() && !scope_.empty() ? &scope_[0]
                                                                         : nullptr;
        if (!qualifier.empty()) table = &ScopeOf(qualifier);
        Operand operand;
        operand.name = name;
        operand.fieldName = name;
        std::string prefix = table && (scope_.size() > 1 || !qualifier.empty())
                                 ? SqlIdentifier(table->SqlReference()) + "."
                                 : "";
        if ((name == "_rowid" || name == "_seq" || name == "_timestamp") && !table) {
            UnknownField(qualifier, name);
            return operand;
        }
        if (name == "_rowid") {
            // mSQL counts rows from 0.
            operand.sql = "(" + prefix + "rowid - 1)";
            operand.type = {INT_TYPE, 4};
            operand.column = Reported(INT_TYPE, 4, true);
        } else if (name == "_seq") {
            if (!catalog_.HasSequence(table->info->name))
                Fail("No sequence defined for this table");
            operand.sql = "msql_next_sequence(" + TextLiteral(table->info->name) + ")";
            operand.column = Reported(UINT_TYPE, 4);
            sequenceSeen_ = true;
            timeBound_ = true;
        } else if (name == "_sysdate") {
            timeBound_ = true;
            operand.sql = TextLiteral(StoredToday());
            operand.type = {DATE_TYPE, 4};
            operand.column = Reported(DATE_TYPE, 4);
        } else if (name == "_systime") {
            timeBound_ = true;
            operand.sql = TextLiteral(StoredNow());
            operand.type = {TIME_TYPE, 4};
            operand.column = Reported(TIME_TYPE, 4);
        } else if (name == "_user") {
            operand.sql = "msql_user()";
            operand.column = Reported(CHAR_TYPE, 16);
        } else if (name == "_timestamp") {
            // Rows of tables made before their times were kept have none.
            std::string stamps = StampTable(table->info->Stored());
            // The row is named by its table: a bare rowid in the subquery
            // would be the number of the time's own row.
            operand.sql = !catalog_.Table(stamps)
                              ? std::string("NULL")
                              : "(SELECT stamp FROM " + SqlIdentifier(stamps) +
                                    " WHERE row = " + SqlIdentifier(table->SqlReference()) +
                                    ".rowid)";
            operand.type = {INT_TYPE, 4};
            operand.column = Reported(INT_TYPE, 4);
        } else {
            Fail("Unknown system variable \"" + name + "\"");
        }
        if (table) operand.column.table = table->Reference();
        return operand;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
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
    bool distinct_ = false;                  // a SELECT DISTINCT
    std::vector<BoundField> bound_;          // of an INSERT, checked as they are bound
    int decimalsBound_ = 0;                  // placemarkers of theirs after those written
    std::string numbered_;                   // Translation::numbered
    // The result column of each REAL field selected with its decimals kept,
    // and the SQL of those decimals.
    std::vector<std::pair<std::size_t, std::string>> decimals_;
};

}  // namespace

std::string GlobFromLike(std::string_view like) {
    std::string glob;
    auto literal = [&glob](char c) {
        if (c == '*' || c == '?' || c == '[')
            glob += std::string("[") + c + "]";
        else
            glob += c;
    };
    for (std::size_t i = 0; i < like.size(); ++i) {
        char c = like[i];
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

Translation Translate(std::string_view text, Catalog &catalog) {
    return Parser(text, catalog).Statement();
}

}  // namespace msql::lang
