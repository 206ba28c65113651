// catalog.cpp - looking up fields by name.
#include "msqlclient/msqlsql/catalog.h"

namespace msql::lang {

// The pointer aims into `fields`, so adding or removing fields can leave it dangling.
const FieldInfo *TableInfo::Field(std::string_view name) const {
    for (const FieldInfo &field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

std::string IndexStoredName(std::string_view table, std::string_view index) {
    std::string stored(table);
    stored += '.';
    stored += index;
    return stored;
}

// Undoes IndexStoredName: for table "emp", "emp.idx" gives "idx", while "emp." and "dept.idx" come
// back whole. The result shares the characters behind `stored`.
std::string_view IndexShownName(std::string_view table, std::string_view stored) {
    if (stored.size() > table.size() + 1 && stored.substr(0, table.size()) == table &&
        stored[table.size()] == '.')
        stored.remove_prefix(table.size() + 1);
    return stored;
}

}  // namespace msql::lang
