// build.cpp - CREATE and DROP of tables, indexes and sequences: the steps
// SQLite runs for each, counted as one row.
#include <optional>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/parser.h"
#include "msqlclient/sqlite/msqlsql/system_fields.h"
#include "support/ascii.h"

namespace msql::lang::parse {

// Reads a definition into `steps`; false when the text is none of mSQL's,
// for SQLite to take as written.
bool Parser::Definition(std::vector<std::string> &steps) {
    bool create = Next().IsWord("create");
    // "IF [NOT] EXISTS" is SQLite's, not mSQL's.
    if (Peek(1).IsWord("if") && !Peek(2).Is("(")) Syntax();
    if (Accept("table")) {
        create ? CreateTable(steps) : DropTable(steps);
    } else if (Accept("sequence")) {
        create ? CreateSequence(steps) : DropSequence(steps);
    } else if (create && StartsCreateIndex()) {
        CreateIndex(steps);
    } else if (!create && Accept("index")) {
        DropIndex(steps);
    } else {
        return false;
    }
    ExpectEnd();
    return true;
}

// CREATE [UNIQUE] [structure] INDEX.
bool Parser::StartsCreateIndex() const {
    return Peek().IsWord("unique") || Peek().IsWord("index") ||
           (Peek().kind == Token::Name && Peek(1).IsWord("index")) ||
           (Peek().IsWord("unique") && Peek(2).IsWord("index"));
}

void Parser::CreateTable(std::vector<std::string> &steps) {
    std::string name = TableName();
    ExpectSymbol("(");
    std::vector<std::string> names;
    std::string sql = FieldDefinitions(names);
    if (failed_) return;
    ExpectSymbol(")");
    std::size_t at = steps.size();
    std::string stored = NewTable(name, steps);
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at),
                 "CREATE TABLE " + SqlIdentifier(stored) + " (" + sql + ")");
}

// SQLite's name for the new table `name`, whose row times, and no sequence
// or row numbers left from a table of that name dropped by plain SQL,
// `steps` get: the steps that follow the table's CREATE.
std::string Parser::NewTable(const std::string &name, std::vector<std::string> &steps) {
    if (catalog_.Table(name)) Fail("Table \"" + name + "\" exists");
    // SQLite would take the name for one differing in case only.
    std::string stored = catalog_.HasTableInOtherCase(name) ? CaseStoredName(name) : name;
    AddStamps(stored, steps);
    if (catalog_.HasSequence(name)) steps.push_back(ForgetSequence(name));
    ForgetRowids(catalog_, name, steps);
    return stored;
}

// SQLite's name for the field `field` of a new table, whose fields before
// it are `names`, which gets it; refused when one has its name.
std::string Parser::NewFieldName(std::vector<std::string> &names, const std::string &field) {
    // SQLite would take the name for one differing in case only.
    bool otherCase = false;
    for (const std::string &name : names) {
        if (name == field) Fail("Duplicate field name '" + field + "'");
        otherCase = otherCase || SameAsciiNoCase(name, field);
    }
    names.push_back(field);
    return otherCase ? CaseStoredName(field) : field;
}

// The field list of CREATE TABLE as SQLite declares it; `names` gets the
// fields' names. A refusal returns at once: the rest is not read.
std::string Parser::FieldDefinitions(std::vector<std::string> &names) {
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
            return sql;
        }
        bool notNull = false;
        if (Accept("not")) {
            Expect("null");
            notNull = true;
        }
        if (Peek().IsWord("primary")) {
            Refuse("Primary keys are obsolete.  Use CREATE INDEX", Translation::SyntaxError);
            return sql;
        }
        std::string stored = NewFieldName(names, field);
        if (names.size() > 1) sql += ", ";
        sql += SqlIdentifier(stored) + " " + DeclaredText(*type) + (notNull ? " NOT NULL" : "");
        if (type->code == REAL_TYPE)
            sql +=
                ", " + SqlIdentifier(DecimalsName(stored)) + " " + std::string(kDecimalsDeclared);
    } while (AcceptSymbol(","));
    return sql;
}

void Parser::DropTable(std::vector<std::string> &steps) {
    std::string name = TableName();
    const std::string &stored = KnownTable(name).Stored();
    steps.push_back("DROP TABLE " + SqlIdentifier(stored));
    if (catalog_.HasSequence(name)) steps.push_back(ForgetSequence(name));
    ForgetRowids(catalog_, name, steps);
    steps.push_back(ForgetStamps(stored));
}

void Parser::CreateIndex(std::vector<std::string> &steps) {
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
        if (!known) Fail("Unknown field '" + field + "'");
        fields += (fields.empty() ? "" : ", ") + SqlIdentifier(known ? known->Stored() : field);
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    if (catalog_.HasIndex(info.Stored(), index)) Fail("Bad index name '" + index + "'");
    steps.push_back(std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                    SqlIdentifier(IndexStoredName(info.Stored(), index)) + " ON " +
                    SqlIdentifier(info.Stored()) + " (" + fields + ")");
}

void Parser::DropIndex(std::vector<std::string> &steps) {
    std::string index = Name();
    // SQLite's DROP INDEX has no table; mSQL's needs one, and SQLite would
    // not find the index by mSQL's name of it.
    if (Peek().kind == Token::End || Peek().Is(";")) Refuse(SyntaxMessage(), Translation::Failed);
    Expect("from");
    std::string table = TableName();
    const std::string &stored = KnownTable(table).Stored();
    if (!catalog_.HasIndex(stored, index))
        Fail("Unknown index '" + index + "' for '" + table + "'");
    steps.push_back("DROP INDEX " + SqlIdentifier(catalog_.StoredIndex(stored, index)));
}

// A sequence's step or value (`what`): a whole number within mSQL's UINT,
// else refused saying so.
long long Parser::SequenceNumber(const char *what) {
    bool negative = AcceptSymbol("-");
    const Token &number = Next();
    if (number.kind != Token::Integer) {
        Syntax();
        return 0;
    }
    std::string_view digits = number.text;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (negative || digits.size() > 10 || std::stoll(std::string(digits)) > kSequenceMax) {
        std::string shown(number.text.substr(0, 40));
        Fail(std::string("Sequence ") + what + " " + (negative ? "-" : "") + shown +
             (number.text.size() > 40 ? "..." : "") + " is out of range: 0 to " +
             std::to_string(kSequenceMax));
        return 0;
    }
    return std::stoll(std::string(digits));
}

void Parser::CreateSequence(std::vector<std::string> &steps) {
    Expect("on");
    std::string table = TableName();
    long long step = 1, value = 1;
    for (;;) {
        if (Accept("step"))
            step = SequenceNumber("step");
        else if (Accept("value"))
            value = SequenceNumber("value");
        else
            break;
    }
    KnownTable(table);
    if (catalog_.HasSequence(table)) Fail("Table '" + table + "' already has a sequence");
    AddSequence(table, step, value, steps);
}

void Parser::DropSequence(std::vector<std::string> &steps) {
    Expect("from");
    std::string table = TableName();
    KnownTable(table);
    if (!catalog_.HasSequence(table)) Fail("No sequence defined on '" + table + "'");
    steps.push_back(ForgetSequence(table));
}

}  // namespace msql::lang::parse
