// change.cpp - INSERT, UPDATE and DELETE, and the values they store: a
// literal converted to the field's stored form now, a placemarker checked
// when it is bound, any other value by msql_store when the row is written.
#include <algorithm>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/parser.h"
#include "msqlclient/sqlite/msqlsql/system_fields.h"
#include "support/ascii.h"

namespace msql::lang::parse {
namespace {

// The decimals kept of `value` going into a REAL field: those of a literal,
// of a value bound when the statement runs, none of any other.
std::string Decimals(const Operand &value) {
    if (value.placemarker) return "msql_decimals(" + value.sql + ")";
    int decimals = value.literal ? LiteralDecimals(value.Value()) : -1;
    return decimals < 0 ? std::string("NULL") : std::to_string(decimals);
}

}  // namespace

std::string StoreCall(const Operand &value, ColumnType type, std::string_view field) {
    return "msql_store(" + value.sql + ", " + std::to_string(type.code) + ", " +
           std::to_string(type.length) + ", " + SqlTextLiteral(field) + ", " +
           (value.placemarker ? "0" : "1") + ")";
}

std::string Parser::Insert() {
    Next();
    Expect("into");
    std::string table = TableName();
    const TableInfo &info = KnownTable(table);
    std::vector<const FieldInfo *> fields = InsertedFields(info, table);
    scope_ = {{&info, ""}};
    InsertRows insert;
    insert.table = SqlIdentifier(info.Stored());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        insert.columns += (i ? ", " : "") + SqlIdentifier(fields[i]->Stored());
        if (fields[i]->decimals)
            insert.columns += ", " + SqlIdentifier(DecimalsName(fields[i]->Stored()));
    }
    Expect("values");
    do {
        ExpectSymbol("(");
        insert.rows.push_back(InsertedRow(fields, insert.rows.empty()));
        if (Peek().Is(",")) Fail("Too many values for table \"" + table + "\"");
        ExpectSymbol(")");
    } while (AcceptSymbol(","));
    ExpectEnd();
    std::string sql;
    if (!failed_) NumberInsert(insert, info, table, catalog_, sql, numbered_);
    return sql;
}

// The fields an INSERT into `info` (named `table`) fills, in its order.
std::vector<const FieldInfo *> Parser::InsertedFields(const TableInfo &info,
                                                      const std::string &table) {
    std::vector<const FieldInfo *> fields;
    if (AcceptSymbol("(")) {
        do {
            std::string name = Name();
            const FieldInfo *field = info.Field(name);
            if (field)
                fields.push_back(field);
            else if (SameAsciiNoCase(name, "rowid") || SameAsciiNoCase(name, "oid") ||
                     SameAsciiNoCase(name, "_rowid_"))
                Unknown("Unknown field \"" + table + "." + name + "\"");  // SQLite's own
            else
                Fail("Unknown field \"" + table + "." + name + "\"");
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
    return fields;
}

// The values of one row for `fields`. Those of the `leading` (first) row
// are computed before anything of the statement can fail, so those bound
// are as well checked when they are bound.
std::string Parser::InsertedRow(const std::vector<const FieldInfo *> &fields, bool leading) {
    std::string sql;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i && Peek().Is(")")) Fail("Missing value for field '" + fields[i]->name + "'");
        if (i) ExpectSymbol(",");
        Operand value = Expression();
        if (i) sql += ", ";
        if (leading && value.placemarker && fields[i]->type.code != 0) {
            sql += BoundValue(*fields[i], value);
            continue;
        }
        AppendStoredValue(*fields[i], value, sql);
        if (fields[i]->decimals) sql += ", " + Decimals(value);
    }
    return sql;
}

// Appends to `sql` the SQL for `value` going into `field`. A text stored
// as written is the literal's own SQL: a long one is not copied again.
void Parser::AppendStoredValue(const FieldInfo &field, const Operand &value, std::string &sql) {
    if (value.null) {
        if (field.notNull) Fail("Field \"" + field.name + "\" cannot be null");
        sql += "NULL";
    } else if (value.literal && StoredAsGiven(field.type, value.kind, value.Value())) {
        sql += value.sql;
    } else if (value.literal) {
        Stored stored;
        std::string error;
        if (!ToStored(field.type, value.kind, value.Value(), field.name, false, stored, error))
            Fail(error);
        sql += SqlLiteral(stored);
    } else if (field.type.code == 0) {
        sql += value.sql;
    } else {
        sql += StoreCall(value, field.type, field.name);
    }
}

// The SQL for the placemarker `value` going into `field`, whose value is
// checked and converted when it is bound; a REAL's decimals are bound to a
// placemarker after those written.
std::string Parser::BoundValue(const FieldInfo &field, const Operand &value) {
    BoundField bound{value.placemarker, field.type, field.name};
    std::string sql = value.sql;
    if (field.decimals) {
        bound.decimalsAt = static_cast<int>(placemarkers_.back()) + ++decimalsBound_;
        sql += ", ?" + std::to_string(bound.decimalsAt);
    }
    bound_.push_back(std::move(bound));
    return sql;
}

std::string Parser::Update() {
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
        sql += (first ? "" : ", ") + SqlIdentifier(field->Stored()) + " = ";
        if (lift_ && value.literal && !field->decimals) {
            // A REAL's decimals are counted from the literal as written.
            std::string stored;
            AppendStoredValue(*field, value, stored);
            Lift(value, field->type, field->name, false, stored);
            sql += stored;
        } else {
            AppendStoredValue(*field, value, sql);
        }
        if (field->decimals)
            sql += ", " + SqlIdentifier(DecimalsName(field->Stored())) + " = " + Decimals(value);
        first = false;
    } while (AcceptSymbol(","));
    sql += Where();
    ExpectEnd();
    return sql;
}

std::string Parser::Delete() {
    Next();
    Expect("from");
    std::string table = TableName();
    const TableInfo &info = KnownTable(table);
    scope_ = {{&info, ""}};
    std::string sql = "DELETE FROM " + SqlIdentifier(info.Stored()) + Where();
    NoteHighestRowid(info, table, catalog_.HasPlainTriggers(), before_);
    ExpectEnd();
    return sql;
}

std::string Parser::Where() {
    if (!Accept("where")) return "";
    return " WHERE " + Condition(Context::Condition);
}

}  // namespace msql::lang::parse
