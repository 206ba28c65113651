// type_mapping.h - mSQL's types defined on PostgreSQL, both ways: the
// column type that keeps an mSQL type's values and checks, and the comment
// naming the mSQL type ("mSQL type MONEY"), from which the type comes back.
#ifndef MSQLCLIENT_POSTGRES_TYPE_MAPPING_H
#define MSQLCLIENT_POSTGRES_TYPE_MAPPING_H

#include <string>
#include <string_view>

#include "msqlclient/msql.h"

namespace msql {

// The column type of `field` with its range check (which names the field).
std::string PgColumnDefinition(const m_field_def &field);

// The text of the comment that records the mSQL type of `field`.
std::string PgTypeComment(const m_field_def &field);

// The mSQL type and length a comment of PgTypeComment names; false for any
// other comment.
bool PgTypeFromComment(std::string_view comment, int &type, int &length);

}  // namespace msql

#endif
