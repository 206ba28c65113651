// sql_names.h - table and column names that administration puts into
// statement text. Only plain names are accepted (a letter or '_', then
// letters, digits and '_'), so a name never changes what a statement does.
#ifndef MSQLCLIENT_SQL_NAMES_H
#define MSQLCLIENT_SQL_NAMES_H

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace msql {

// Null when `name` is a plain name; else the message refusing it, naming it
// as a `what` ("table", "column").
std::optional<std::string> CheckPlainName(std::string_view name, std::string_view what);

// "INSERT INTO t (a, b) VALUES (?, ?)" for plain names, each name between
// two `quote`s (none when '\0').
std::string InsertStatement(std::string_view table, std::span<const std::string> columns,
                            char quote);

}  // namespace msql

#endif
