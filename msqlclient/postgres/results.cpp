// results.cpp - copying a PGresult into a result set.
#include "msqlclient/postgres/results.h"

#include <climits>
#include <string_view>
#include <vector>

#include "msqlclient/postgres/type_oids.h"

namespace msql {

m_result *StorePgRows(const PGresult *source, const std::string &table) {
    int rows = PQntuples(source);
    int fields = PQnfields(source);
    std::vector<PgColumnType> columns;
    columns.reserve(static_cast<std::size_t>(fields));
    for (int field = 0; field < fields; ++field)
        columns.push_back(MapPgType(PQftype(source, field), PQfmod(source, field)));

    ResultBuilder builder;
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < fields; ++field) {
            if (PQgetisnull(source, row, field)) {
                if (!builder.AppendNull()) return nullptr;
                continue;
            }
            const char *text = PQgetvalue(source, row, field);
            int length = PQgetlength(source, row, field);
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
        specs.push_back({PQfname(source, field), table, column.type, column.length, 0});
    }
    return builder.Finish(specs);
}

}  // namespace msql
