// defined_fields.h - reading msqlListDefinedFields' answer in the tests of
// definitions on every engine: the fields as records that compare and print,
// and the one row of native type names.
#ifndef TESTS_UNIT_MSQLCLIENT_DEFINED_FIELDS_H
#define TESTS_UNIT_MSQLCLIENT_DEFINED_FIELDS_H

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "msqlclient/msql.h"

namespace definedfields {

struct Defined {
    std::string name;
    int type, length, flags;
    bool operator==(const Defined &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Defined &field) {
    return out << field.name << ' ' << field.type << '/' << field.length << '/' << field.flags;
}

// The fields of a result and its one row of native types ("" for NULL);
// the result is freed.
inline std::vector<Defined> FieldsOf(m_result *result, std::vector<std::string> &natives) {
    std::vector<Defined> fields;
    natives.clear();
    EXPECT_NE(result, nullptr) << msqlGetErrMsg(nullptr);
    if (!result) return fields;
    while (m_field *field = msqlFetchField(result))
        fields.push_back({field->name, field->type, field->length, field->flags});
    EXPECT_EQ(msqlNumRows(result), 1);
    if (m_row row = msqlFetchRow(result))
        for (std::size_t i = 0; i < fields.size(); ++i) natives.push_back(row[i] ? row[i] : "");
    msqlFreeResult(result);
    return fields;
}

}  // namespace definedfields

#endif
