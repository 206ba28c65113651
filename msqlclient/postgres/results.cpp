// results.cpp - copying PGresults' rows into result sets.
#include "msqlclient/postgres/results.h"

#include <string_view>

namespace msql {

// Turns libpq results into the library's rows and field descriptions. Describe fixes the columns,
// Append copies rows into a ResultBuilder while widening lengths and settling address families
// from the values, and Fields reports what has been learnt so far, so its answer is final only
// after the last Append. StorePgRows runs the three in that order for one whole result.
// ColumnOrigins stands apart and keeps no state.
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
    // The count comes from Describe, not from `source`: without an earlier Describe no value would
    // be copied and each row would end empty.
    int fields = static_cast<int>(columns_.size());
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < fields; ++field) {
            // A NULL has no length, so only an empty value is asked about.
            int length = PQgetlength(source, row, field);
            if (length == 0 && PQgetisnull(source, row, field)) {
                if (!builder.AppendNull()) return false;
                continue;
            }
            const char *text = PQgetvalue(source, row, field);
            if (!builder.AppendValue(text, static_cast<std::size_t>(length))) return false;
            PgColumnType &column = columns_[static_cast<std::size_t>(field)];
            // In a column whose length comes from its values, 'ab' and then 'abcde' take it from 0
            // to 2 to 5; a NULL leaves it as it was.
            if (column.lengthFromValues && length > column.length) column.length = length;
            if (column.addressFamily) NoteAddress(column, std::string_view(text, length));
        }
        builder.EndRow();
    }
    return true;
}

std::vector<FieldSpec> PgColumns::Fields(const std::string &table,
                                         const std::vector<int> &flags) const {
    std::vector<FieldSpec> specs;
    specs.reserve(columns_.size());
    for (std::size_t field = 0; field < columns_.size(); ++field) {
        int flag = field < flags.size() ? flags[field] : 0;
        specs.push_back({names_[field], table, columns_[field].type, columns_[field].length, flag});
    }
    return specs;
}

PgColumnOrigins ColumnOrigins(const PGresult *source) {
    PgColumnOrigins origins;
    int fields = PQnfields(source);
    origins.pairOf.assign(static_cast<std::size_t>(fields), -1);
    for (int field = 0; field < fields; ++field) {
        Oid table = PQftable(source, field);
        int column = PQftablecol(source, field);
        // A computed field has no table or column number, and PostgreSQL numbers system columns
        // below zero; both keep the -1 set above.
        if (table == InvalidOid || column <= 0) continue;
        int pair = 0;
        // A column selected twice shares one pair: fields a, b, a of one table give two pairs and
        // `pairOf` 0, 1, 0.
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
    PgColumns columns;
    columns.Describe(source);
    ResultBuilder builder;
    if (!columns.Append(source, builder)) return nullptr;
    return builder.Finish(columns.Fields(table, flags));
}

}  // namespace msql
