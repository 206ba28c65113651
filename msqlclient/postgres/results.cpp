// results.cpp - copying a PGresult into a result set.
#include "msqlclient/postgres/results.h"

#include <climits>
#include <string_view>
#include <vector>

#include "msqlclient/postgres/type_oids.h"

namespace msql {

PgColumnOrigins ColumnOrigins(const PGresult *source) {
    PgColumnOrigins origins;
    int fields = PQnfields(source);
    origins.pairOf.assign(static_cast<std::size_t>(fields), -1);
    for (int field = 0; field < fields; ++field) {
        Oid table = PQftable(source, field);
        int column = PQftablecol(source, field);
        if (table == InvalidOid || column <= 0) continue;
        int pair = 0;
        while (pair < static_cast<int>(origins.tables.size()) &&
               (origins.tables[static_cast<std::size_t>(pair)] != table ||
                origins.columns[static_cast<std::size_t>(pair)] != column))
            ++pair;
        if (pair == static_cast<int>(origins.tables.size())) {
            origins.tables.push_back(table);
            origins.columns.push_back(column);
        }
        origins.pairOf[static_cast<std::size_t>(field)] = pair;
    }
    return origins;
}

m_result *StorePgRows(const PGresult *source, const std::string &table,
                      const std::vector<int> &flags) {
    int rows = PQntuples(source);
    int fields = PQnfields(source);
    std::vector<PgColumnType> columns;
    columns.reserve(static_cast<std::size_t>(fields));
    for (int field = 0; field < fields; ++field)
        columns.push_back(MapPgType(PQftype(source, field), PQfmod(source, field)));

    ResultBuilder builder;
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < fields; ++field) {
            // A NULL has no length, so only an empty value is asked about.
            int length = PQgetlength(source, row, field);
            if (length == 0 && PQgetisnull(source, row, field)) {
                if (!builder.AppendNull()) return nullptr;
                continue;
            }
            const char *text = PQgetvalue(source, row, field);
            if (!builder.AppendValue(text, static_cast<std::size_t>(length))) return nullptr;
            PgColumnType &column = columns[static_cast<std::size_t>(field)];
            if (column.lengthFromValues && length > column.length) column.length = length;
            if (column.addressFamily) NoteAddress(column, std::string_view(text, length));
        }
        builder.EndRow();
    }

    std::vector<FieldSpec> specs;
    specs.reserve(columns.size());
    for (int field = 0; field < fields; ++field) {
        const PgColumnType &column = columns[static_cast<std::size_t>(field)];
        int flag = static_cast<std::size_t>(field) < flags.size()
                       ? flags[static_cast<std::size_t>(field)]
                       : 0;
        specs.push_back({PQfname(source, field), table, column.type, column.length, flag});
    }
    return builder.Finish(specs);
}

}  // namespace msql
