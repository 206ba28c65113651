// type_mapping.cpp - mSQL's types on PostgreSQL (type_mapping.h).
#include "msqlclient/postgres/type_mapping.h"

#include <charconv>

#include "msqlclient/definitions.h"

namespace msql {
namespace {

// Maps an mSQL field definition to a PostgreSQL column type, and to a comment text from which the
// mSQL type and length are read back. The comment is needed because column types are shared:
// smallint serves INT8, INT16 and UINT8, and inet both address families. PgTypeComment and
// PgTypeFromComment rely on the same prefix, so changing it would leave comments already stored in
// databases unrecognised.
constexpr std::string_view kCommentPrefix = "mSQL type ";

}  // namespace

std::string PgColumnDefinition(const m_field_def &field) {
    const std::string name = field.name ? field.name : "";
    // The name goes in unquoted, so it has to be a valid identifier already. A UINT8 field n gives
    // "smallint CHECK (n >= 0 AND n <= 255)".
    auto range = [&](const char *type, const char *low, const char *high) {
        std::string text(type);
        text.append(" CHECK (").append(name).append(" >= ").append(low);
        text.append(" AND ").append(name).append(" <= ").append(high) += ')';
        return text;
    };
    switch (field.type) {
        case INT_TYPE:
            return "integer";
        // PostgreSQL has no unsigned integers, and 4294967295 is past the 2147483647 that integer
        // holds, hence bigint with a check.
        case UINT_TYPE:
            return range("bigint", "0", "4294967295");
        case INT8_TYPE:
            return range("smallint", "-128", "127");
        case INT16_TYPE:
            return "smallint";
        case INT64_TYPE:
            return "bigint";
        case UINT8_TYPE:
            return range("smallint", "0", "255");
        case UINT16_TYPE:
            return range("integer", "0", "65535");
        case UINT64_TYPE:
            // The largest value has 20 digits and is past bigint's 9223372036854775807, so only
            // numeric holds the whole range.
            return range("numeric(20,0)", "0", "18446744073709551615");
        case REAL_TYPE:
            return "double precision";
        case MONEY_TYPE:
            return "numeric(12,2)";
        case DATE_TYPE:
            return "date";
        case TIME_TYPE:
            return "time(0)";
        case MILLITIME_TYPE:
            return "time(3)";
        case DATETIME_TYPE:
            return "timestamp(0)";
        case MILLIDATETIME_TYPE:
            return "timestamp(3)";
        case IPV4_TYPE:
        case IPV6_TYPE:
            return "inet";
        case CIDR4_TYPE:
        case CIDR6_TYPE:
            return "cidr";
        case CHAR_TYPE:
            // PostgreSQL refuses varchar(0), so a field without a length becomes varchar with no
            // limit.
            return field.length > 0
                       ? std::string("varchar(").append(std::to_string(field.length)) + ')'
                       : "varchar";
        case BYTE_TYPE:
            return "bytea";
        default:
            return "text";
    }
}

std::string PgTypeComment(const m_field_def &field) {
    return std::string(kCommentPrefix).append(DefinitionTypeText(field.type, field.length));
}

bool PgTypeFromComment(std::string_view comment, int &type, int &length) {
    if (!comment.starts_with(kCommentPrefix)) return false;
    comment.remove_prefix(kCommentPrefix.size());
    const std::size_t open = comment.find('(');
    // Without a parenthesis `open` is npos, so the whole rest is taken as the type's name and the
    // length stays 0.
    const int code = DefinitionTypeCode(comment.substr(0, open));
    if (code == 0) return false;
    int read = 0;
    if (open != std::string_view::npos) {
        std::string_view digits = comment.substr(open + 1);
        if (digits.size() < 2 || digits.back() != ')') return false;
        digits.remove_suffix(1);
        auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), read);
        // "CHAR(20)" reads as 20. Parsing stops at the first character that is no digit, so the
        // test of `end` turns away "20x".
        if (problem != std::errc() || end != digits.data() + digits.size() || read < 0 ||
            read > 1 << 30)
            return false;
    }
    // Written only once everything has parsed: on false the caller's values are untouched, and
    // ListDefinedFields goes on with the type as listed.
    type = code;
    length = read;
    return true;
}

}  // namespace msql
