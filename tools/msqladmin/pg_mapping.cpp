// pg_mapping.cpp - mSQL's types on PostgreSQL, both ways (pg_mapping.h).
#include "tools/msqladmin/pg_mapping.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "msqlclient/msql.h"

namespace admin::pg {
namespace {

// TypeComments writes this and FromComment looks for it, so both follow a change made here.
// Databases already loaded keep the old text in their column comments, and a dump would no longer
// recognise their types. The blank at the end separates it from the type name.
constexpr std::string_view kCommentPrefix = "mSQL type ";

// The PostgreSQL column type that keeps an mSQL type's values and checks.
std::string ColumnType(const dump::Field &field) {
    const std::string &name = field.name;
    // Adds a CHECK that holds the column to the mSQL type's range where the PostgreSQL type is
    // wider: a UINT8 field n becomes "smallint CHECK (n >= 0 AND n <= 255)".
    auto range = [&](const char *type, const char *low, const char *high) {
        return std::string(type) + " CHECK (" + name + " >= " + low + " AND " + name +
               " <= " + high + ")";
    };
    // PostgreSQL has no unsigned integers and none of one byte, so those types take a wider one
    // with a range check. Several mSQL types can share a column type, as IPV4 and IPV6 share inet;
    // the column comment is what tells them apart in a dump.
    switch (field.type) {
        case INT_TYPE:
            return "integer";
        case UINT_TYPE:
            // 4294967295 is beyond integer, which ends at 2147483647.
            return range("bigint", "0", "4294967295");
        case INT8_TYPE:
            return range("smallint", "-128", "127");
        case INT16_TYPE:
            return "smallint";
        case INT64_TYPE:
            return "bigint";
        case UINT8_TYPE:
            return range("smallint", "0", "255");
        case UINT16_TYPE:
            return range("integer", "0", "65535");
        case UINT64_TYPE:
            // The greatest value has 20 digits and is beyond bigint, hence a numeric without
            // decimals.
            return range("numeric(20,0)", "0", "18446744073709551615");
        case REAL_TYPE:
            return "double precision";
        case MONEY_TYPE:
            return "numeric(12,2)";
        case DATE_TYPE:
            return "date";
        case TIME_TYPE:
            return "time(0)";
        case MILLITIME_TYPE:
            return "time(3)";
        case DATETIME_TYPE:
            return "timestamp(0)";
        case MILLIDATETIME_TYPE:
            return "timestamp(3)";
        case IPV4_TYPE:
        case IPV6_TYPE:
            return "inet";
        case CIDR4_TYPE:
        case CIDR6_TYPE:
            return "cidr";
        case CHAR_TYPE:
            // PostgreSQL refuses varchar(0), so a field without a length gets a varchar without a
            // limit.
            return field.length > 0 ? "varchar(" + std::to_string(field.length) + ")" : "varchar";
        case BYTE_TYPE:
            return "bytea";
        default:
            return "text";
    }
}

// The type a comment of the load names, as a field: false for any other
// comment.
bool FromComment(std::string_view comment, dump::Field &field) {
    // `field` is written only after the whole comment has parsed, so on false it keeps the type it
    // came with, which RestoreTypes relies on.
    if (comment.substr(0, kCommentPrefix.size()) != kCommentPrefix) return false;
    comment.remove_prefix(kCommentPrefix.size());
    std::size_t open = comment.find('(');
    // Without a parenthesis `open` is npos and the whole rest is the type name; with "CHAR(20)" it
    // is "CHAR".
    int type = dump::TypeCode(comment.substr(0, open));
    if (type == 0) return false;
    int length = 0;
    if (open != std::string_view::npos) {
        // A copy, because strtol needs a terminated string. For "CHAR(20)" it holds "20)".
        std::string digits(comment.substr(open + 1));
        char *end = nullptr;
        long read = std::strtol(digits.c_str(), &end, 10);
        // At least one digit must be read and exactly ")" must follow. The upper bound keeps the
        // cast to int in range and also refuses the LONG_MAX that strtol gives on overflow.
        if (end == digits.c_str() || std::strcmp(end, ")") != 0 || read < 0 || read > 1 << 30)
            return false;
        length = static_cast<int>(read);
    }
    field.type = type;
    field.length = length;
    return true;
}

// The rows of `sql` with `table` bound to its one placemarker, each row's
// values handed to `take`; false having told why.
template <typename Take>
bool Query(const Session &session, const std::string &sql, const std::string &table, Take take) {
    // The table name travels as a bound value with its length, apart from the SQL text.
    const char *values[] = {table.c_str()};
    const std::size_t lengths[] = {table.size()};
    if (msqlQueryParams(session.Sock(), sql.data(), sql.size(), 1, values, lengths) < 0)
        return session.FailFromClient() == kDone;
    // Owns the rows while `take` runs; `take` has to copy what it wants to keep, as both callers
    // do.
    Result result(msqlStoreResult());
    if (!result) return true;
    while (m_row row = msqlFetchRow(result.get())) take(row);
    return true;
}

}  // namespace

bool IsPostgres(const m_engine_info &engine) {
    // The name may be null, which strcmp must not be given.
    return engine.name && std::strcmp(engine.name, "PostgreSQL") == 0;
}

// A table t with id INT NOT NULL and price MONEY gives "CREATE TABLE t (id integer NOT NULL, price
// numeric(12,2))".
std::string CreateTable(const dump::Statement &statement) {
    std::string sql = "CREATE TABLE " + statement.table + " (";
    for (std::size_t i = 0; i < statement.fields.size(); ++i) {
        const dump::Field &field = statement.fields[i];
        if (i > 0) sql += ", ";
        sql += field.name + ' ' + ColumnType(field);
        if (field.notNull) sql += " NOT NULL";
    }
    return sql + ')';
}

// These name columns of the table, so they can run only after CreateTable's statement has.
std::vector<std::string> TypeComments(const dump::Statement &statement) {
    std::vector<std::string> comments;
    for (const dump::Field &field : statement.fields) {
        std::string sql = "COMMENT ON COLUMN " + statement.table + '.' + field.name + " IS '";
        sql.append(kCommentPrefix).append(dump::TypeText(field.type, field.length)) += '\'';
        comments.push_back(std::move(sql));
    }
    return comments;
}

// START WITH makes the first number drawn the value itself, not the value plus a step.
std::string CreateSequence(const dump::Statement &statement) {
    return "CREATE SEQUENCE " + statement.table + "_seq INCREMENT BY " +
           std::to_string(statement.step) + " START WITH " + std::to_string(statement.value);
}

bool ReadColumns(const Session &session, const std::string &table, std::vector<Column> &columns) {
    // System columns have attnum below 1, and dropped ones stay in the catalogue; both are left
    // out so that column i matches field i in RestoreTypes. The visibility test picks the table
    // that the bare name means on the search path, not a namesake in another schema.
    return Query(session,
                 "select pg_catalog.format_type(a.atttypid, a.atttypmod), "
                 "pg_catalog.col_description(a.attrelid, a.attnum) "
                 "from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid "
                 "where c.relname = ? and pg_catalog.pg_table_is_visible(c.oid) and "
                 "a.attnum > 0 and not a.attisdropped order by a.attnum",
                 table, [&](m_row row) {
                     // A column without a comment has null here and becomes an empty text, which
                     // FromComment turns down. Rows are added to what `columns` already holds.
                     columns.push_back({row[0] ? row[0] : "", row[1] ? row[1] : ""});
                 });
}

void RestoreTypes(std::vector<dump::Field> &fields, const std::vector<Column> &columns,
                  std::string &notes) {
    if (columns.size() != fields.size()) return;  // changed meanwhile: as listed
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (FromComment(columns[i].comment, fields[i])) continue;
        // Reached only without a usable comment, as for a table no load made. A jsonb column
        // listed as TEXT is noted; a real text column is not.
        if (fields[i].type == TEXT_TYPE && columns[i].type != "text")
            notes += "# Field '" + fields[i].name + "' has the PostgreSQL type " + columns[i].type +
                     ", dumped as TEXT\n";
    }
}

bool ReadSequence(const Session &session, const std::string &table, bool &found, long long &step,
                  long long &value) {
    found = false;
    // last_value is null until the sequence is first used, and then the start value is the next
    // one. With start 10 and step 5, an unused sequence gives 10; after 10 and 15 were drawn it
    // gives 15 + 5 = 20.
    return Query(session,
                 "select increment_by, coalesce(last_value + increment_by, start_value) "
                 "from pg_catalog.pg_sequences "
                 "where sequencename = ? || '_seq' and schemaname = any (current_schemas(false))",
                 table, [&](m_row row) {
                     // Several schemas on the path may hold a sequence of this name; the first
                     // complete row counts. Without one, `step` and `value` stay as the caller set
                     // them.
                     if (found || !row[0] || !row[1]) return;
                     found = true;
                     step = std::atoll(row[0]);
                     value = std::atoll(row[1]);
                 });
}

}  // namespace admin::pg
