// catalog_admin.cpp - a PostgreSQL server's catalogue in mSQL's shapes, and
// the administration of its databases.
//
// msqlListFields gives no rows and one field per column of the table (its
// type and length as a `SELECT *` reports them, so they match SQLDESCRIBE,
// and NOT_NULL_FLAG), then one field of type IDX_TYPE and length 0 per
// index, with UNIQUE_FLAG for a unique one. Names reach statements only as
// bound values or quoted identifiers.
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/postgres/pg_engine.h"

namespace msql {

// Builds a result of one CHAR_TYPE column with one row per name, in the order given. ListNames and
// ListIndex both end here, so the lists they return have the same shape. An empty `names` is not
// an error: it gives the field with no rows.
bool PgEngine::NamesResult(const char *field, const std::vector<std::string> &names,
                           ResultPtr &result) {
    ResultBuilder builder;
    int longest = 0;
    for (const std::string &name : names) {
        if (!builder.AppendValue(name.data(), name.size())) return Fail("out of memory");
        builder.EndRow();
        // The field is as wide as its longest value in bytes: "a" and "orders" give 6, and no
        // names give 0.
        if (static_cast<int>(name.size()) > longest) longest = static_cast<int>(name.size());
    }
    result.reset(builder.Finish({{field, "", CHAR_TYPE, longest, 0}}));
    return result ? true : Fail("out of memory");
}

// Runs one statement and appends the first column of its rows to `column`, which is not cleared
// first, so callers pass an empty vector. A NULL arrives as "", since libpq gives it length 0. On
// false, Run has already recorded the error.
bool PgEngine::ListColumn(const std::string &sql, const std::vector<const char *> &values,
                          std::vector<std::string> &column) {
    PgResultPtr answer = Run(sql, values);
    if (!answer) return false;
    for (int row = 0; row < PQntuples(answer.get()); ++row)
        column.emplace_back(PQgetvalue(answer.get(), row, 0),
                            static_cast<std::size_t>(PQgetlength(answer.get(), row, 0)));
    return true;
}

bool PgEngine::ListNames(const char *field, const std::string &sql, ResultPtr &result) {
    std::vector<std::string> names;
    // The result is built after the query has succeeded, so a failed query keeps its own error.
    return ListColumn(sql, {}, names) && NamesResult(field, names, result);
}

bool PgEngine::ListDatabases(ResultPtr &result) {
    result.reset();
    // Template databases, and those that refuse connections, are left out; on a stock server that
    // hides template0 and template1 but shows "postgres".
    return ListNames("Database",
                     "select datname from pg_catalog.pg_database "
                     "where datallowconn and not datistemplate order by 1",
                     result);
}

bool PgEngine::ListTables(ResultPtr &result) {
    result.reset();
    if (database_.empty()) return Fail("No database selected");
    // current_schemas(false) is the search path without its implicit schemas, so pg_catalog's own
    // tables stay out. A table name present in two schemas of the path is listed twice.
    return ListNames("Table",
                     "select tablename from pg_catalog.pg_tables "
                     "where schemaname = any (current_schemas(false)) order by 1",
                     result);
}

// Returns the name in double quotes with inner ones doubled: my"t becomes "my""t". Even an empty
// name yields the two quotes, so an empty return can only mean failure, and callers test for just
// that. A live connection is needed because libpq checks the name against the connection's
// encoding.
std::string PgEngine::QuoteIdentifier(std::string_view name) {
    if (!Usable()) return {};
    char *quoted = PQescapeIdentifier(conn_.get(), name.data(), name.size());
    if (!quoted) {
        FailQuery(OneLine(PQerrorMessage(conn_.get())));
        return {};
    }
    // Copied first, as the buffer belongs to libpq and must be released with PQfreemem.
    std::string text(quoted);
    PQfreemem(quoted);
    return text;
}

// Common start of ListFields and ListIndex. The whole text is quoted as one identifier, so "a.b"
// means a table of that name, not table b in schema a; the server finds it through the search
// path.
bool PgEngine::QuoteListedTable(std::string_view table, ResultPtr &result, std::string &quoted) {
    result.reset();
    if (database_.empty()) return Fail("No database selected");
    quoted = QuoteIdentifier(table);
    return !quoted.empty();
}

// The second name is quoted only if the first succeeded, so a non-empty `target` proves that both
// are usable.
bool PgEngine::QuoteBoth(std::string_view from, std::string_view to, std::string &source,
                         std::string &target) {
    source = QuoteIdentifier(from);
    target = source.empty() ? "" : QuoteIdentifier(to);
    return !target.empty();
}

bool PgEngine::ListFields(std::string_view table, ResultPtr &result) {
    std::string quoted;
    if (!QuoteListedTable(table, result, quoted)) return false;
    // No row can match, yet the server still describes the columns. A missing table also fails
    // here, before the catalogue is asked.
    PgResultPtr columns = Run("select * from " + quoted + " where false");
    if (!columns) return false;
    std::vector<std::string> notNull, indexes, unique;
    // Casting the quoted name to regclass resolves it as the select above does, with the same case
    // and search path. The lists are matched by position later, so the orderings matter: attnum
    // without system and dropped columns follows `select *`, and both index queries sort by c.oid
    // so that entry i of each is the same index.
    if (!ListColumn("select attnotnull from pg_catalog.pg_attribute where attrelid = "
                    "$1::regclass and attnum > 0 and not attisdropped order by attnum",
                    {quoted.c_str()}, notNull) ||
        !ListColumn("select c.relname from pg_catalog.pg_index i join pg_catalog.pg_class c "
                    "on c.oid = i.indexrelid where i.indrelid = $1::regclass order by c.oid",
                    {quoted.c_str()}, indexes) ||
        !ListColumn("select i.indisunique from pg_catalog.pg_index i join pg_catalog.pg_class "
                    "c on c.oid = i.indexrelid where i.indrelid = $1::regclass order by c.oid",
                    {quoted.c_str()}, unique))
        return false;

    const std::string name(table);
    ResultPtr described(StorePgRows(columns.get(), name));
    if (!described) return Fail("out of memory");
    std::vector<FieldSpec> fields;
    for (int i = 0; i < described->fieldCount; ++i) {
        const m_field &column = described->fields[i];
        // Booleans come as the text "t" or "f". The lists come from separate statements, so the
        // table may change between them; the size check keeps a shorter list from being read past
        // its end.
        bool required = static_cast<std::size_t>(i) < notNull.size() && notNull[i] == "t";
        fields.push_back(
            {column.name, name, column.type, column.length, required ? NOT_NULL_FLAG : 0});
    }
    // Indexes follow the columns: a table with two columns and one unique index gives three
    // fields, the last with IDX_TYPE and UNIQUE_FLAG.
    for (std::size_t i = 0; i < indexes.size(); ++i)
        fields.push_back({indexes[i], name, IDX_TYPE, 0,
                          i < unique.size() && unique[i] == "t" ? UNIQUE_FLAG : 0});
    ResultBuilder builder;
    result.reset(builder.Finish(fields));
    return result ? true : Fail("out of memory");
}

// Rows as mSQL's INDEX_LIST gives them: the index's access method
// ("btree", "hash", ...), the table's row count, the key count, then the
// key columns. An unknown index gives no rows.
bool PgEngine::ListIndex(std::string_view table, std::string_view index, ResultPtr &result) {
    std::string quoted;
    if (!QuoteListedTable(table, result, quoted)) return false;
    // Bound values are passed as C strings, which a string_view need not be; this copy ends in a
    // NUL and outlives the calls that point into it.
    const std::string indexName(index);
    std::vector<std::string> method, keys, rows;
    // Matching on the table as well as the index name means that an index of another table counts
    // as unknown and leaves `method` empty.
    if (!ListColumn("select a.amname from pg_catalog.pg_index i join pg_catalog.pg_class c on "
                    "c.oid = i.indexrelid join pg_catalog.pg_am a on a.oid = c.relam "
                    "where i.indrelid = $1::regclass and c.relname = $2",
                    {quoted.c_str(), indexName.c_str()}, method))
        return false;
    if (!method.empty()) {
        // indnkeyatts counts key columns only, so columns added with INCLUDE are left out. The row
        // count is exact rather than the planner's estimate, so on a large table it can take long,
        // within the call's deadline.
        if (!ListColumn("select coalesce(pg_catalog.pg_get_indexdef(i.indexrelid, k.n, true), "
                        "'(expression)') from pg_catalog.pg_index i join pg_catalog.pg_class c "
                        "on c.oid = i.indexrelid, generate_series(1, i.indnkeyatts) k(n) where "
                        "i.indrelid = $1::regclass and c.relname = $2 order by k.n",
                        {quoted.c_str(), indexName.c_str()}, keys) ||
            !ListColumn("select count(*) from " + quoted, {}, rows))
            return false;
        // A btree index on (a, b) of a table with 42 rows gives the rows "btree", "42", "2", "a",
        // "b".
        std::vector<std::string> listed{method[0], rows.empty() ? "0" : rows[0],
                                        std::to_string(keys.size())};
        listed.insert(listed.end(), keys.begin(), keys.end());
        return NamesResult("Index", listed, result);
    }
    return NamesResult("Index", {}, result);
}

// The name is quoted into the text because PostgreSQL takes no bound values in such statements.
// The server refuses to create or drop a database inside a transaction block, which then comes
// back as an ordinary query error.
bool PgEngine::CreateDatabase(std::string_view name) {
    std::string quoted = QuoteIdentifier(name);
    return !quoted.empty() && Run("create database " + quoted) != nullptr;
}

// Without "if exists", an unknown database is an error. The server also refuses while anyone is
// connected to the database, this connection included.
bool PgEngine::DropDatabase(std::string_view name) {
    std::string quoted = QuoteIdentifier(name);
    return !quoted.empty() && Run("drop database " + quoted) != nullptr;
}

// A copy is made from the source as a template, which the server allows
// only while nobody else is connected to it.
bool PgEngine::CopyDatabase(std::string_view from, std::string_view to) {
    std::string source, target;
    // The new name comes first in the statement and the source second, the reverse of the
    // parameters.
    return QuoteBoth(from, to, source, target) &&
           Run("create database " + target + " template " + source) != nullptr;
}

// The server refuses to rename the database this connection is using, one with other sessions, or
// to a name already taken.
bool PgEngine::MoveDatabase(std::string_view from, std::string_view to) {
    std::string source, target;
    return QuoteBoth(from, to, source, target) &&
           Run("alter database " + source + " rename to " + target) != nullptr;
}

}  // namespace msql
