// bound_values.cpp - binding values in their fields' stored forms.
#include "msqlclient/sqlite/msqlsql/bound_values.h"

#include <charconv>
#include <cstdlib>

#include "msqlclient/sqlite/msqlsql/values.h"

namespace msql::lang {
namespace {

// The double a stored REAL or MONEY text stands for, as strtod reads it in
// the C locale (both round correctly), in a fraction of its time.
double RealOf(const std::string &text) {
    double value = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem == std::errc() && end == text.data() + text.size()) return value;
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

int BindStored(sqlite3_stmt *statement, const BoundField &field, std::string_view value,
               std::string &error) {
    Stored stored;
    // Bound values arrive as texts, as msql_store sees them.
    if (!ToStored(field.type, ValueKind::String, value, field.field, true, stored, error))
        return SQLITE_ERROR;
    int at = field.placemarker, code = SQLITE_OK;
    switch (stored.kind) {
        case Stored::Integer:
            code = sqlite3_bind_int64(statement, at, stored.integer);
            break;
        case Stored::Real:
            code = sqlite3_bind_double(statement, at, RealOf(stored.text));
            break;
        case Stored::Text:
            // Most texts go in as they came: no copy of them is needed.
            code = stored.text == value
                       ? sqlite3_bind_text64(statement, at, value.data() ? value.data() : "",
                                             value.size(), SQLITE_STATIC, SQLITE_UTF8)
                       : sqlite3_bind_text64(statement, at, stored.text.data(), stored.text.size(),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
    }
    if (code != SQLITE_OK || field.decimalsAt == 0) return code;
    int decimals = LiteralDecimals(value);
    return decimals < 0 ? sqlite3_bind_null(statement, field.decimalsAt)
                        : sqlite3_bind_int(statement, field.decimalsAt, decimals);
}

}  // namespace msql::lang
