// select.cpp - SELECT: the tables first, since the select list is read
// knowing them, then the conditions, the select list with the result
// columns mSQL reports, the order and the limit.
#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/parser.h"
#include "msqlclient/sqlite/msqlsql/system_fields.h"

namespace msql::lang::parse {
namespace {

// Whether a `*` of `table` is written out field by field.
bool FieldByField(const TableInfo &table) {
    for (const FieldInfo &field : table.fields)
        if (field.decimals || !field.stored.empty()) return true;
    return false;
}

}  // namespace

std::string Parser::Select() {
    Next();
    bool distinct = Accept("distinct");
    if (!distinct) Accept("all");
    distinct_ = distinct;
    std::size_t itemsAt = pos_;
    std::size_t fromAt = FromClauseAt();
    std::size_t itemsEnd = IntoClauseAt(fromAt);
    if (itemsEnd != fromAt) {
        pos_ = itemsEnd + 1;
        into_ = TableName();
        if (pos_ != fromAt) Syntax();
    }
    pos_ = fromAt;
    std::string from = From();
    std::string where = Where();
    std::string group = GroupBy();
    std::size_t orderAt = pos_;
    SkipOrder();
    std::string limit = Limit();
    ExpectEnd();
    std::size_t endAt = pos_;

    pos_ = itemsAt;
    std::string items = SelectList(itemsEnd);
    if (sequenceOnly_) return "SELECT " + items;

    pos_ = orderAt;
    std::string order = OrderBy();
    pos_ = endAt;
    if (group.empty() && !aggregate_) InStoredOrder(distinct, group, order);
    return std::string("SELECT ") + (distinct ? "DISTINCT " : "") + items + from + where + group +
           order + limit;
}

// mSQL returns rows in the order they are stored, and sorts them stably:
// rows without an ORDER BY, and rows that tie on it, come in the order of
// their row numbers (of the first table, then of the next), not in the
// order of an index SQLite reads. DISTINCT keeps each row's first place,
// as GROUP BY of every column with the least row numbers (but for REAL
// fields with kept decimals, whose DISTINCT stays SQLite's). Only for
// tables made by CREATE TABLE, whose rows are numbered so.
void Parser::InStoredOrder(bool &distinct, std::string &group, std::string &order) {
    std::string numbers;
    for (const ScopeTable &table : scope_) {
        if (table.info->keyed || !catalog_.Table(StampTable(table.info->Stored()))) return;
        std::string rowid = RowidName(*table.info);
        if (rowid.empty()) return;
        std::string number = SqlIdentifier(table.SqlReference()) + "." + rowid;
        if (distinct) number = "min(" + number + ")";
        numbers += (numbers.empty() ? "" : ", ") + number;
    }
    if (numbers.empty()) return;
    if (distinct) {
        if (!decimals_.empty()) return;
        distinct = false;
        group = " GROUP BY ";
        for (std::size_t i = 1; i <= columns_.size(); ++i)
            group += (i > 1 ? ", " : "") + std::to_string(i);
    }
    order += (order.empty() ? " ORDER BY " : ", ") + numbers;
}

// Where the FROM of this SELECT is (the End token when it has none): the
// first "from" outside parentheses after the select list.
std::size_t Parser::FromClauseAt() const {
    std::size_t fromAt = pos_;
    for (int depth = 0; Peek(fromAt - pos_).kind != Token::End; ++fromAt) {
        const Token &token = Peek(fromAt - pos_);
        if (token.Is("(")) ++depth;
        if (token.Is(")")) --depth;
        if (depth == 0 && token.IsWord("from")) break;
    }
    return fromAt;
}

// Where the INTO of a SELECT ... INTO is, before `fromAt` (`fromAt` when it
// has none).
std::size_t Parser::IntoClauseAt(std::size_t fromAt) const {
    for (std::size_t at = pos_, depth = 0; at < fromAt; ++at) {
        const Token &token = Peek(at - pos_);
        if (token.Is("(")) ++depth;
        if (token.Is(")") && depth) --depth;
        if (depth == 0 && token.IsWord("into")) return at;
    }
    return fromAt;
}

// SELECT ... INTO: the steps that make the table into_ with the fields
// selected, of their types (a REAL with its decimals), and fill it with the
// rows of `select`, the SELECT without its INTO.
void Parser::SelectInto(const std::string &select, std::vector<std::string> &steps) {
    std::vector<std::string> names, stored(selected_.size());
    std::string fields, columns;
    for (std::size_t i = 0; i < selected_.size(); ++i) {
        const auto &[name, type] = selected_[i];
        stored[i] = NewFieldName(names, name);
        std::string declared = DeclaredText(type);
        if (i) fields += ", ", columns += ", ";
        fields += SqlIdentifier(stored[i]);
        if (!declared.empty()) fields.append(" ").append(declared);
        if (type.code == REAL_TYPE)
            fields.append(", ")
                .append(SqlIdentifier(DecimalsName(stored[i])))
                .append(" ")
                .append(kDecimalsDeclared);
        columns += SqlIdentifier(stored[i]);
    }
    for (const auto &kept : decimals_)
        columns.append(", ").append(SqlIdentifier(DecimalsName(stored[kept.first])));
    std::string table = into_;
    std::size_t at = steps.size();
    std::string storedTable = NewTable(table, steps);
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at),
                 "CREATE TABLE " + SqlIdentifier(storedTable) + " (" + fields + ")");
    steps.push_back("INSERT INTO " + SqlIdentifier(storedTable) + " (" + columns + ") " + select);
}

// The tables read, each with its alias ("t a", "t as a" or "t = a"), into
// the scope.
std::string Parser::From() {
    std::string from;
    if (!Accept("from")) return from;
    do {
        std::string table = TableName();
        const TableInfo &info = KnownTable(table);
        std::string alias;
        // mSQL's own form of an alias is "table = alias".
        if (Accept("as") || AcceptSymbol("="))
            alias = Name();
        else if ((Peek().kind == Token::Name && !Reserved(Peek()) && !Peek().IsWord("join") &&
                  !Peek().IsWord("on")) ||
                 Peek().kind == Token::QuotedName)
            alias = Name();
        scope_.push_back({&info, alias});
        from += (from.empty() ? " FROM " : ", ") + SqlIdentifier(info.Stored()) +
                (alias.empty() ? "" : " AS " + SqlIdentifier(alias));
    } while (AcceptSymbol(","));
    return from;
}

std::string Parser::GroupBy() {
    std::string group;
    if (!Accept("group")) return group;
    Expect("by");
    do group += (group.empty() ? " GROUP BY " : ", ") + Condition(Context::Condition);
    while (AcceptSymbol(","));
    if (Accept("having")) group += " HAVING " + Condition(Context::Condition);
    return group;
}

// Passes the ORDER BY, which is read after the select list, whose aliases
// it may name.
void Parser::SkipOrder() {
    if (!Peek().IsWord("order")) return;
    while (Peek().kind != Token::End && !Peek().IsWord("limit") && !Peek().IsWord("offset") &&
           !Peek().Is(";"))
        Next();
}

std::string Parser::OrderBy() {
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

// An alias of the select list, or an expression.
std::string Parser::OrderItem() {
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

std::string Parser::Limit() {
    std::string count, offset;
    if (Accept("limit")) count = LimitCount();
    if (Accept("offset")) offset = LimitCount();
    if (count == "0") count.clear();  // mSQL's "limit 0": no limit
    if (count.empty() && offset.empty()) return "";
    return " LIMIT " + (count.empty() ? std::string("-1") : count) +
           (offset.empty() ? "" : " OFFSET " + offset);
}

// The number of a LIMIT or OFFSET without its leading zeros, or a
// placemarker.
std::string Parser::LimitCount() {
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

// The select list, which must end at `fromAt`, and then the decimals of
// the REAL fields selected, hidden columns after those shown.
std::string Parser::SelectList(std::size_t fromAt) {
    std::string sql;
    std::size_t count = 0;
    Context saved = context_;
    context_ = Context::Selected;
    do {
        std::string item = SelectItem();
        sql += (count++ ? ", " : "") + item;
    } while (AcceptSymbol(","));
    context_ = saved;
    if (pos_ != fromAt) Syntax();
    if (sequenceSeen_ && count == 1) sequenceOnly_ = true;
    for (const auto &[at, decimals] : decimals_) {
        columns_[at].decimalsAt = static_cast<int>(columns_.size());
        ResultColumn hidden;
        hidden.hidden = true;
        columns_.push_back(hidden);
        sql += ", " + decimals;
    }
    return sql;
}

std::string Parser::SelectItem() {
    if (Peek().Is("*") || ((Peek().kind == Token::Name || Peek().kind == Token::QuotedName) &&
                           Peek(1).Is(".") && Peek(2).Is("*")))
        return AllFieldsItem();
    std::size_t first = pos_;
    Operand value = Expression();
    std::string alias = ItemAlias(value, first);
    std::string sql = value.sql;
    if (!into_.empty()) Selected(value, alias);
    // A system variable, or a value of a typed expression, leaves SQLite
    // without a declared type: its text form is made here (but for a table
    // made of the rows, which stores it).
    else if (!value.field && StoredDiffers(value.type.code))
        sql = "msql_text(" + sql + ", " + std::to_string(value.type.code) + ")";
    if (!alias.empty()) {
        aliases_.push_back(alias);
        sql += " AS " + SqlIdentifier(alias);
    }
    columns_.push_back(value.column);
    if (value.field && !value.decimals.empty()) KeepDecimals(value.sql, value.decimals);
    return sql;
}

// `*` or `table.*`.
std::string Parser::AllFieldsItem() {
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
    std::string table = Name();
    Next(), Next();
    const ScopeTable &scope = ScopeOf(table);
    if (FieldByField(*scope.info)) return EachField(scope, true);
    AllFields(scope);
    return SqlIdentifier(scope.SqlReference()) + ".*";
}

// The name the result column of `value`, read from the token `first` on,
// gets: the alias written after it, or the name mSQL gives it ("" for
// SQLite's own).
std::string Parser::ItemAlias(const Operand &value, std::size_t first) {
    std::string alias;
    if (Peek().kind == Token::String) {
        alias = Next().value;
    } else if (Accept("as")) {
        alias = Peek().kind == Token::String ? Next().value : Name();
    } else if ((Peek().kind == Token::Name && !Reserved(Peek())) ||
               Peek().kind == Token::QuotedName) {
        alias = Name();
    }
    if (alias.empty() && !value.name.empty() && (value.function || !value.field || value.renamed))
        alias = value.name;
    // Any other expression is named by its text as written, as SQLite
    // names it, not by the text written for SQLite.
    if (alias.empty() && !value.field && pos_ > first) {
        const Token &last = tokens_[pos_ - 1];
        const char *start = tokens_[first].text.data();
        alias.assign(start, last.text.data() + last.text.size());
    }
    return alias;
}

// The fields of `table` one by one, in place of a `*`, which would also
// give the columns kept beside its REAL fields, and name a field stored
// under another name by that one.
std::string Parser::EachField(const ScopeTable &table, bool qualified) {
    std::string prefix = qualified ? SqlIdentifier(table.SqlReference()) + "." : "";
    std::string sql;
    for (const FieldInfo &field : table.info->fields) {
        std::string name = prefix + SqlIdentifier(field.Stored());
        sql += (sql.empty() ? "" : ", ") + name;
        if (!field.stored.empty()) sql += " AS " + SqlIdentifier(field.name);
        ResultColumn column;
        column.table = table.ReportedTable();
        columns_.push_back(column);
        if (!into_.empty()) selected_.emplace_back(field.name, field.type);
        if (field.decimals)
            KeepDecimals(name, prefix + SqlIdentifier(DecimalsName(field.Stored())));
    }
    return sql;
}

// Selects the decimals kept beside the REAL field `field` (the result
// column read last) as `decimals`. DISTINCT takes values equal as numbers
// as one, and the most decimals any of them has.
void Parser::KeepDecimals(const std::string &field, const std::string &decimals) {
    decimals_.emplace_back(
        columns_.size() - 1,
        distinct_ ? "max(" + decimals + ") OVER (PARTITION BY " + field + ")" : decimals);
}

// The result columns of the fields of `table`, all of them.
void Parser::AllFields(const ScopeTable &table) {
    ResultColumn column;
    column.table = table.ReportedTable();
    columns_.resize(columns_.size() + table.info->fields.size(), column);
    if (!into_.empty())
        for (const FieldInfo &field : table.info->fields)
            selected_.emplace_back(field.name, field.type);
}

// Notes the name and type of the column of `value`, selected as `alias`,
// for the table SELECT ... INTO makes: a field's type, a system variable's
// or function's as mSQL reports it (a text of no known length as a TEXT),
// none of any other value.
void Parser::Selected(const Operand &value, const std::string &alias) {
    ColumnType type = value.type;
    if (!type.code && value.column.code) type = {value.column.code, value.column.length};
    if (type.code == CHAR_TYPE && type.length <= 0) type = {TEXT_TYPE, 100};
    selected_.emplace_back(alias.empty() ? value.fieldName : alias, type);
}

const ScopeTable &Parser::ScopeOf(std::string_view reference) {
    for (const ScopeTable &table : scope_)
        if (table.Reference() == reference) return table;
    Unknown("Unknown table \"" + std::string(reference) + "\"");
    return kNoScope;
}

}  // namespace msql::lang::parse
