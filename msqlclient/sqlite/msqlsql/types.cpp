// types.cpp - mSQL type names, codes, lengths and their SQLite declarations.
#include "msqlclient/sqlite/msqlsql/types.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "support/ascii.h"

namespace msql::lang {
namespace {

struct Named {
    std::string_view name;  // lower case
    int code;
    int length;
};

// Every spelling CREATE TABLE accepts, with the type it means. CHAR and
// TEXT take their length from the definition.
constexpr std::array kNames{
    Named{"int", INT_TYPE, 4},
    Named{"int4", INT_TYPE, 4},
    Named{"int32", INT_TYPE, 4},
    Named{"integer", INT_TYPE, 4},
    Named{"smallint", INT_TYPE, 4},
    Named{"tinyint", INT_TYPE, 4},
    Named{"bigint", INT_TYPE, 4},
    Named{"uint", UINT_TYPE, 4},
    Named{"uint32", UINT_TYPE, 4},
    Named{"int8", INT8_TYPE, 1},
    Named{"int16", INT16_TYPE, 2},
    Named{"int64", INT64_TYPE, 8},
    Named{"uint8", UINT8_TYPE, 1},
    Named{"uint16", UINT16_TYPE, 2},
    Named{"uint64", UINT64_TYPE, 8},
    Named{"real", REAL_TYPE, 8},
    Named{"float", REAL_TYPE, 8},
    Named{"float8", REAL_TYPE, 8},
    Named{"double", REAL_TYPE, 8},
    Named{"money", MONEY_TYPE, 4},
    Named{"date", DATE_TYPE, 4},
    Named{"time", TIME_TYPE, 4},
    Named{"datetime", DATETIME_TYPE, 5},
    Named{"millitime", MILLITIME_TYPE, 4},
    Named{"millidatetime", MILLIDATETIME_TYPE, 6},
    Named{"ipv4", IPV4_TYPE, 4},
    Named{"ipaddr", IPV4_TYPE, 4},
    Named{"cidr4", CIDR4_TYPE, 5},
    Named{"ipv6", IPV6_TYPE, 16},
    Named{"cidr6", CIDR6_TYPE, 17},
    Named{"char", CHAR_TYPE, 0},
    Named{"text", TEXT_TYPE, 0},
};

// UINT64 values beyond SQLite's signed 64 bits are kept as 20-digit texts;
// a declaration without "INT" in it gives the column TEXT affinity, so
// SQLite does not turn them into (rounded) reals.
constexpr std::string_view kUint64Declared = "UNSIGNED64 TEXT";

// The length TEXT() and a TEXT without size stand for.
constexpr int kDefaultTextLength = 100;

const Named *Find(std::string_view lower) {
    for (const Named &named : kNames)
        if (named.name == lower) return &named;
    return nullptr;
}

}  // namespace

std::optional<ColumnType> TypeFromName(std::string_view name, long size) {
    const Named *named = Find(AsciiLower(name));
    if (!named) return std::nullopt;
    if (named->code == CHAR_TYPE) {
        if (size <= 0 || size > INT_MAX) return std::nullopt;
        return ColumnType{CHAR_TYPE, static_cast<int>(size)};
    }
    if (named->code == TEXT_TYPE) {
        if (size > INT_MAX) return std::nullopt;
        return ColumnType{TEXT_TYPE, size <= 0 ? kDefaultTextLength : static_cast<int>(size)};
    }
    if (size >= 0) return std::nullopt;  // "int(4)" is not mSQL
    return ColumnType{named->code, named->length};
}

std::string DeclaredText(ColumnType type) {
    switch (type.code) {
        case CHAR_TYPE:
            return "CHAR(" + std::to_string(type.length) + ")";
        case TEXT_TYPE:
            return "TEXT(" + std::to_string(type.length) + ")";
        case UINT64_TYPE:
            return std::string(kUint64Declared);
        default:
            break;
    }
    for (const Named &named : kNames) {
        if (named.code != type.code) continue;
        return AsciiUpper(named.name);
    }
    return "";
}

DeclaredParts SplitDeclared(std::string_view declared) {
    DeclaredParts parts;
    parts.base = declared;
    std::size_t open = declared.find('(');
    if (open == std::string_view::npos) return parts;
    parts.base = declared.substr(0, open);
    parts.sized = true;
    std::string inside(declared.substr(open + 1));
    char *end = nullptr;
    parts.size = std::strtol(inside.c_str(), &end, 10);
    parts.number = end != inside.c_str();
    parts.closed = parts.number && *end == ')';
    return parts;
}

ColumnType TypeFromDeclared(std::string_view declared) {
    while (!declared.empty() && declared.back() == ' ') declared.remove_suffix(1);
    if (AsciiLower(declared) == AsciiLower(kUint64Declared)) return {UINT64_TYPE, 8};
    DeclaredParts parts = SplitDeclared(declared);
    long size = !parts.sized ? -1 : parts.closed ? parts.size : 0;
    std::string_view base = parts.base;
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string lower = AsciiLower(base);
    // A TEXT column of plain SQLite SQL holds texts of any length.
    if (lower == "text" && size < 0) return {TEXT_TYPE, 0};
    std::optional<ColumnType> type = TypeFromName(lower, size);
    return type ? *type : ColumnType{};
}

bool StoredDiffers(int code) {
    switch (code) {
        case UINT64_TYPE:
        case MONEY_TYPE:
        case DATE_TYPE:
        case TIME_TYPE:
        case DATETIME_TYPE:
        case MILLITIME_TYPE:
        case MILLIDATETIME_TYPE:
        case IPV4_TYPE:
        case CIDR4_TYPE:
        case IPV6_TYPE:
        case CIDR6_TYPE:
            return true;
        default:
            return false;
    }
}

}  // namespace msql::lang
