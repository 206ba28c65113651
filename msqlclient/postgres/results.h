// results.h - PostgreSQL results' rows as the client library's result
// sets: the values in their text forms with their lengths, NULL as NULL, the
// columns described with mSQL type codes.
#ifndef MSQLCLIENT_POSTGRES_RESULTS_H
#define MSQLCLIENT_POSTGRES_RESULTS_H

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "msqlclient/postgres/type_oids.h"
#include "msqlclient/result_set.h"

namespace msql {

struct PgResultFreer {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultFreer>;

// The columns of a query's rows, which may come in many results (one row
// each in libpq's single-row mode): described from the first, their lengths
// and address families taken from every value added.
class PgColumns {
public:
    bool Described() const { return described_; }
    void Describe(const PGresult *source);
    // Appends the rows of `source` to `builder`; false when out of memory.
    bool Append(const PGresult *source, ResultBuilder &builder);
    // With `flags[i]` (when there is one) as field i's flags.
    std::vector<FieldSpec> Fields(const std::string &table = {},
                                  const std::vector<int> &flags = {}) const;

private:
    std::vector<std::string> names_;
    std::vector<PgColumnType> columns_;
    bool described_ = false;
};

// The result set of `source`'s rows, with `table` as every field's table
// and `flags[i]` (when there is one) as field i's flags; null when out of
// memory.
m_result *StorePgRows(const PGresult *source, const std::string &table = {},
                      const std::vector<int> &flags = {});

// The pairs (table, column number) of `source`'s fields that are columns of
// a table, and for every field the index of its pair or -1 (an expression).
struct PgColumnOrigins {
    std::vector<Oid> tables;
    std::vector<int> columns;
    std::vector<int> pairOf;
};
PgColumnOrigins ColumnOrigins(const PGresult *source);

}  // namespace msql

#endif
