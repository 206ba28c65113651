// results.cpp - copying PGresults' rows into result sets.
#include "msqlclient/postgres/results.h"

#include <string_view>

namespace msql {

void PgColumns::Describe(const PGresult *source) {
    int fields = PQnfields(source);
    names_.clear();
    columns_.clear();
    for (int field = 0; field < fields; ++field) {
        names_.emplace_back(PQfname(source, field));
        columns_.push_back(MapPgType(PQftype(source, field), PQfmod(source, field)));
    }
    described_ = true;
}

bool PgColumns::Append(const PGresult *source, ResultBuilder &builder) {
    int rows = PQntuples(source);
    int fields = static_cast<int>(columns_.size());
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < fields; ++field) {
            if (PQgetisnull(source, row, field)) {
                if (!builder.AppendNull()) return false;
                continue;
            }
            const char *text = PQgetvalue(source, row, field);
            int length = PQgetlength(source, row, field);
            if (!builder.AppendValue(text, static_cast<std::size_t>(length))) return false;
            PgColumnType &column = columns_[static_cast<std::size_t>(field)];
            if (column.lengthFromValues && length > column.length) column.length = length;
            if (column.addressFamily) NoteAddress(column, std::string_view(text, length));
        }
        builder.EndRow();
    }
    return true;
}

std::vector<FieldSpec> PgColumns::Fields(const std::string &table) const {
    std::vector<FieldSpec> specs;
    specs.reserve(columns_.size());
    for (std::size_t field = 0; field < columns_.size(); ++field)
        specs.push_back({names_[field], table, columns_[field].type, columns_[field].length, 0});
    return specs;
}

m_result *StorePgRows(const PGresult *source, const std::string &table) {
    PgColumns columns;
    columns.Describe(source);
    ResultBuilder builder;
    if (!columns.Append(source, builder)) return nullptr;
    return builder.Finish(columns.Fields(table));
}

}  // namespace msql
