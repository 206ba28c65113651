// fields.cpp - the names an expression reads: fields of the tables in
// scope, SQLite's own row number, and mSQL's system variables.
#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/parser.h"
#include "msqlclient/sqlite/msqlsql/system_fields.h"
#include "support/ascii.h"

namespace msql::lang::parse {

Operand Parser::Field(const std::string &qualifier, const std::string &name) {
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
        // mSQL wants a field of a join named with its table; the one table
        // that has it is taken, but not one of several.
        if (holding > 1) Fail("Reference to un-selected table \"\"");
    }
    if (!field && !scope_.empty() &&
        (SameAsciiNoCase(name, "rowid") || SameAsciiNoCase(name, "oid"))) {
        // SQLite's own row number, which plain SQL statements may use.
        const ScopeTable &table = found ? *found : scope_[0];
        operand.sql = FieldPrefix(table, qualifier) + "rowid";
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
    std::string prefix = FieldPrefix(*found, qualifier);
    operand.sql = prefix + SqlIdentifier(field->Stored());
    operand.renamed = !field->stored.empty();
    if (field->decimals) operand.decimals = prefix + SqlIdentifier(DecimalsName(field->Stored()));
    return operand;
}

// What names a field of `table` for SQLite: its table, when the statement
// names it or reads more than one.
std::string Parser::FieldPrefix(const ScopeTable &table, const std::string &qualifier) const {
    if (scope_.size() > 1 || !qualifier.empty()) return SqlIdentifier(table.SqlReference()) + ".";
    return std::string();
}

// Refuses the field `name` no table in scope has, with the message mSQL
// gives where it was read.
void Parser::UnknownField(const std::string &qualifier, const std::string &name) {
    // Names are case-sensitive: SQLite would take one in another case.
    Translation::Outcome outcome = Translation::UnknownName;
    for (const ScopeTable &table : scope_)
        for (const FieldInfo &field : table.info->fields)
            if (SameAsciiNoCase(field.name, name)) outcome = Translation::Failed;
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

// mSQL's system variable `name`, of the table `found` or named `qualifier`
// (or the first in scope). Those of a row need a table.
Operand Parser::SystemVariable(const ScopeTable *found, const std::string &qualifier,
                               const std::string &name) {
    const ScopeTable *table = found                                  ? found
                              : qualifier.empty() && !scope_.empty() ? &scope_[0]
                                                                     : nullptr;
    if (!qualifier.empty()) table = &ScopeOf(qualifier);
    Operand operand;
    operand.name = name;
    operand.fieldName = name;
    if (name == "_rowid" || name == "_seq" || name == "_timestamp") {
        if (!table) {
            UnknownField(qualifier, name);
            return operand;
        }
        RowVariable(*table, qualifier, name, operand);
    } else if (name == "_sysdate") {
        timeBound_ = true;
        operand.sql = SqlTextLiteral(StoredToday());
        operand.type = {DATE_TYPE, 4};
        operand.column = ReportedColumn(DATE_TYPE, 4);
    } else if (name == "_systime") {
        timeBound_ = true;
        operand.sql = SqlTextLiteral(StoredNow());
        operand.type = {TIME_TYPE, 4};
        operand.column = ReportedColumn(TIME_TYPE, 4);
    } else if (name == "_user") {
        operand.sql = "msql_user()";
        operand.column = ReportedColumn(CHAR_TYPE, 16);
    } else {
        Fail("Unknown system variable \"" + name + "\"");
    }
    if (table) operand.column.table = table->Reference();
    return operand;
}

// _rowid, _seq or _timestamp (`name`) of the rows of `table`, into
// `operand`.
void Parser::RowVariable(const ScopeTable &table, const std::string &qualifier,
                         const std::string &name, Operand &operand) {
    if (name == "_rowid") {
        operand.sql = RowNumberValue(FieldPrefix(table, qualifier));
        operand.type = {INT_TYPE, 4};
        operand.column = ReportedColumn(INT_TYPE, 4, true);
    } else if (name == "_seq") {
        if (!catalog_.HasSequence(table.info->name)) Fail("No sequence defined for this table");
        operand.sql = NextSequenceValue(table.info->name);
        operand.column = ReportedColumn(UINT_TYPE, 4);
        sequenceSeen_ = true;
        timeBound_ = true;
    } else {
        operand.sql = TimestampValue(*table.info, table.SqlReference(), catalog_);
        operand.type = {INT_TYPE, 4};
        operand.column = ReportedColumn(INT_TYPE, 4);
    }
}

}  // namespace msql::lang::parse
