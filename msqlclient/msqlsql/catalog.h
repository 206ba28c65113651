// catalog.h - what the front end needs to know about the database a
// statement runs against: its tables with their fields' mSQL types, its
// indexes and sequences. Names are compared case-sensitively, as mSQL does.
#ifndef MSQLCLIENT_MSQLSQL_CATALOG_H
#define MSQLCLIENT_MSQLSQL_CATALOG_H

#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msqlsql/types.h"

namespace msql::lang {

struct FieldInfo {
    std::string name;
    ColumnType type;
    bool notNull = false;
    bool hasDefault = false;  // a default of plain SQLite SQL fills it when left out
};

struct TableInfo {
    std::string name;
    std::vector<FieldInfo> fields;

    // The field named exactly `name`, or null.
    const FieldInfo *Field(std::string_view name) const;
};

class Catalog {
public:
    virtual ~Catalog() = default;
    // The table named exactly `name`, or null when there is none. The
    // pointer stays valid for the life of the catalog.
    virtual const TableInfo *Table(std::string_view name) = 0;
    // Whether a table's name differs from `name` in case only.
    virtual bool HasTableInOtherCase(std::string_view name) = 0;
    virtual bool HasIndex(std::string_view table, std::string_view index) = 0;
    virtual bool HasSequence(std::string_view table) = 0;
};

// The table that keeps the sequences: one row per table that has one.
inline constexpr std::string_view kSequenceTable = "_msql_sequence";

}  // namespace msql::lang

#endif
