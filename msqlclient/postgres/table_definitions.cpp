// table_definitions.cpp - tables and sequences in mSQL's types on a PostgreSQL
// server. A table's columns get the types that keep the mSQL types' values
// and checks (type_mapping.h), each with a comment naming its mSQL type,
// from which ListDefinedFields gives the type back; a column without such
// a comment is described as a `SELECT *` maps it, and a type mSQL has no
// counterpart for is named. A table's sequence is the sequence TABLE_seq,
// whose next value is the mSQL sequence's.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/postgres/pg_engine.h"
#include "msqlclient/postgres/type_mapping.h"

namespace msql {

bool PgEngine::CreateTable(std::string_view table, std::span<const m_field_def> fields) {
    if (!CheckDefinitionNames(table, fields, true)) return false;
    const std::string name(table);
    std::string create = std::string("CREATE TABLE ").append(name) += " (";
    std::vector<std::string> comments;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const m_field_def &field = fields[i];
        if (i > 0) create += ", ";
        create.append(field.name).append(" ").append(PgColumnDefinition(field));
        if (field.flags & NOT_NULL_FLAG) create += " NOT NULL";
        std::string comment = std::string("COMMENT ON COLUMN ").append(name);
        comment.append(".").append(field.name).append(" IS '").append(PgTypeComment(field)) += '\'';
        comments.push_back(std::move(comment));
    }
    create += ')';
    ResultPtr none;
    if (Execute(create, {}, none) < 0) return false;
    for (const std::string &comment : comments)
        if (Execute(comment, {}, none) < 0) return false;
    return true;
}

bool PgEngine::CreateSequence(std::string_view table, long long step, long long value) {
    if (!CheckDefinitionNames(table)) return false;
    std::string create = "CREATE SEQUENCE ";
    create.append(table).append("_seq INCREMENT BY ").append(std::to_string(step));
    create.append(" START WITH ").append(std::to_string(value));
    ResultPtr none;
    return Execute(create, {}, none) >= 0;
}

bool PgEngine::ListDefinedFields(std::string_view table, ResultPtr &result) {
    ResultPtr listed;
    if (!ListFields(table, listed)) return false;
    const std::string name(table);
    PgResultPtr columns =
        Run("select pg_catalog.format_type(a.atttypid, a.atttypmod), "
            "pg_catalog.col_description(a.attrelid, a.attnum) "
            "from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid "
            "where c.relname = $1 and pg_catalog.pg_table_is_visible(c.oid) and "
            "a.attnum > 0 and not a.attisdropped order by a.attnum",
            {name.c_str()});
    if (!columns) return false;
    std::vector<FieldSpec> fields = SpecsOf(*listed);
    std::vector<std::string> natives(fields.size());
    std::vector<std::size_t> described;  // the fields that are columns
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].type != IDX_TYPE) described.push_back(i);
    // A table changed since it was listed keeps its fields as listed.
    if (PQntuples(columns.get()) != static_cast<int>(described.size()))
        return DefinedFields(fields, {}, result);
    for (std::size_t row = 0; row < described.size(); ++row) {
        FieldSpec &field = fields[described[row]];
        const int at = static_cast<int>(row);
        const std::string_view type = PQgetvalue(columns.get(), at, 0);
        if (!PQgetisnull(columns.get(), at, 1) &&
            PgTypeFromComment(PQgetvalue(columns.get(), at, 1), field.type, field.length))
            continue;
        if (field.type == TEXT_TYPE && type != "text") natives[described[row]] = type;
    }
    return DefinedFields(fields, natives, result);
}

int PgEngine::TableSequence(std::string_view table, long long &step, long long &value) {
    if (!CheckDefinitionNames(table)) return -1;
    const std::string name(table);
    PgResultPtr found =
        Run("select increment_by, coalesce(last_value + increment_by, start_value) "
            "from pg_catalog.pg_sequences "
            "where sequencename = $1 || '_seq' and schemaname = any (current_schemas(false))",
            {name.c_str()});
    if (!found) return -1;
    if (PQntuples(found.get()) == 0 || PQgetisnull(found.get(), 0, 0) ||
        PQgetisnull(found.get(), 0, 1))
        return 0;
    step = std::atoll(PQgetvalue(found.get(), 0, 0));
    value = std::atoll(PQgetvalue(found.get(), 0, 1));
    return 1;
}

}  // namespace msql
