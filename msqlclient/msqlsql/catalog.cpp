// catalog.cpp - looking up fields by name.
#include "msqlclient/msqlsql/catalog.h"

namespace msql::lang {

const FieldInfo *TableInfo::Field(std::string_view name) const {
    for (const FieldInfo &field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

}  // namespace msql::lang
