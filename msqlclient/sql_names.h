// sql_names.h - table and column names that administration puts into
// statement text: only plain names (CheckPlainName, admin.h), so a name
// never changes what a statement does.
#ifndef MSQLCLIENT_SQL_NAMES_H
#define MSQLCLIENT_SQL_NAMES_H

#include <span>
#include <string>
#include <string_view>

#include "msqlclient/admin.h"

namespace msql {

// "INSERT INTO t (a, b) VALUES (?, ?)" for plain names, each name between
// two `quote`s (none when '\0'); with no columns, "INSERT INTO t VALUES"
// and `width` placemarkers, for the table's fields in their order.
std::string InsertStatement(std::string_view table, std::span<const std::string> columns,
                            char quote, std::size_t width = 0);

}  // namespace msql

#endif
