// definitions.cpp - mSQL's definitions as text (definitions.h).
#include "msqlclient/definitions.h"

#include <array>

#include "support/ascii.h"

namespace msql {
namespace {

// Turns type codes and field definitions into mSQL's definition text, and type names back into
// codes. One constant table serves both directions: a search by code stops at the first row that
// has it, while a search by name can also match the later read-only names. CreateTableText builds
// each column's type through DefinitionTypeText, and table and column names are copied in as
// given.
struct TypeName {
    const char *name;  // as written; read in any case
    int code;
    bool sized;   // written with its length
    bool quoted;  // its values are texts
};

// The first name of a code is the one written.
constexpr TypeName kTypes[] = {
    {"INT", INT_TYPE, false, false},
    {"UINT", UINT_TYPE, false, false},
    {"INT8", INT8_TYPE, false, false},
    {"INT16", INT16_TYPE, false, false},
    {"INT64", INT64_TYPE, false, false},
    {"UINT8", UINT8_TYPE, false, false},
    {"UINT16", UINT16_TYPE, false, false},
    {"UINT64", UINT64_TYPE, false, false},
    {"REAL", REAL_TYPE, false, false},
    {"MONEY", MONEY_TYPE, false, false},
    {"DATE", DATE_TYPE, false, true},
    {"TIME", TIME_TYPE, false, true},
    {"DATETIME", DATETIME_TYPE, false, true},
    {"MILLITIME", MILLITIME_TYPE, false, true},
    {"MILLIDATETIME", MILLIDATETIME_TYPE, false, true},
    {"CHAR", CHAR_TYPE, true, true},
    {"TEXT", TEXT_TYPE, true, true},
    {"BYTE", BYTE_TYPE, true, true},
    {"IPv4", IPV4_TYPE, false, true},
    {"IPV6", IPV6_TYPE, false, true},
    {"CIDR4", CIDR4_TYPE, false, true},
    {"CIDR6", CIDR6_TYPE, false, true},
    // Read only: names people write for the types above.
    {"CIDR", CIDR4_TYPE, false, true},
    {"IPADDR", IPV4_TYPE, false, true},
};

const TypeName *FindCode(int code) {
    for (const TypeName &type : kTypes)
        if (type.code == code) return &type;
    return nullptr;
}

}  // namespace

std::string DefinitionTypeText(int type, int length) {
    const TypeName *found = FindCode(type);
    std::string text = found ? found->name : "TEXT";
    // An unknown code is written as TEXT and keeps its length, so length 20 gives "TEXT(20)". INT
    // with length 4 stays "INT", and CHAR with length 0 is plain "CHAR".
    if ((!found || found->sized) && length > 0)
        text.append("(").append(std::to_string(length)) += ')';
    return text;
}

// "ipaddr" gives IPV4_TYPE, which DefinitionTypeText writes back as "IPv4". 0 means that no row
// has the name.
int DefinitionTypeCode(std::string_view name) {
    for (const TypeName &type : kTypes)
        if (SameAsciiNoCase(type.name, name)) return type.code;
    return 0;
}

bool DefinitionTypeQuoted(int type) {
    // Asked for every value of a dump: answered from a table by code.
    static constexpr auto kQuoted = [] {
        std::array<bool, 256> quoted{};
        // Codes without a row count as quoted, matching the TEXT they are written as.
        quoted.fill(true);
        // Here the last row of a code wins, unlike in FindCode, so rows sharing a code must agree
        // on `quoted`.
        for (const TypeName &name : kTypes)
            quoted[static_cast<std::size_t>(name.code)] = name.quoted;
        return quoted;
    }();
    // The range is tested before the cast, so a negative code never becomes a huge index.
    return type < 0 || type >= static_cast<int>(kQuoted.size()) ||
           kQuoted[static_cast<std::size_t>(type)];
}

std::string CreateTableText(std::string_view table, std::span<const m_field_def> fields) {
    std::string out = "CREATE TABLE ";
    out += table;
    out += " (\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += "  ";
        out += fields[i].name;
        out += ' ';
        out += DefinitionTypeText(fields[i].type, fields[i].length);
        if (fields[i].flags & NOT_NULL_FLAG) out += " NOT NULL";
        // The comma goes after every field but the last; with no fields the text is just the
        // opening line and ")".
        out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    out += ')';
    return out;
}

std::string CreateSequenceText(std::string_view table, long long step, long long value) {
    std::string out = "CREATE SEQUENCE ON ";
    out += table;
    out.append(" STEP ").append(std::to_string(step)).append(" VALUE ") += std::to_string(value);
    return out;
}

}  // namespace msql
