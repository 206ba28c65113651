// catalog.cpp - looking up fields by name, and the names the front end
// gives what it stores of its own.
#include "msqlclient/sqlite/msqlsql/catalog.h"

#include "msqlclient/sqlite/msqlsql/tokens.h"
#include "support/ascii.h"

namespace msql::lang {

// The result points into `fields`, so it holds only while that vector is unchanged; InsertedFields
// in change.cpp compares such addresses to find the fields left out.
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

std::string_view IndexShownName(std::string_view table, std::string_view stored) {
    // At least one character must follow the dot: with table emp, "emp.idx" gives "idx", while
    // "emp." and "idx" come back whole.
    if (stored.size() > table.size() + 1 && stored.substr(0, table.size()) == table &&
        stored[table.size()] == '.')
        stored.remove_prefix(table.size() + 1);
    return stored;
}

std::string CaseStoredName(std::string_view name) {
    std::string stored(name);
    stored += ':';
    for (char c : name) stored += c >= 'A' && c <= 'Z' ? '1' : '0';
    return stored;
}

std::string_view ShownName(std::string_view stored) {
    std::size_t colon = stored.rfind(':');
    // There is one flag per character of the name, so the colon stands in the middle: "Emp:100"
    // has it at 3, and 7 - 3 - 1 is 3.
    if (colon == std::string_view::npos || colon == 0 || stored.size() - colon - 1 != colon)
        return stored;
    std::string_view name = stored.substr(0, colon);
    // A fitting length is not enough: "Emp:000" has one but rebuilds as "Emp:100", so it is shown
    // as stored.
    if (CaseStoredName(name) != stored) return stored;
    return name;
}

std::string DecimalsName(std::string_view field) {
    std::string name(field);
    name += ":decimals";
    return name;
}

namespace {

bool OwnName(std::string_view name) {
    constexpr std::string_view kOwn = "_msql_";
    return name.size() >= kOwn.size() && SameAsciiNoCase(name.substr(0, kOwn.size()), kOwn);
}

}  // namespace

bool IsReservedName(std::string_view name) {
    return OwnName(name) || name.find(':') != std::string_view::npos;
}

std::string ReservedNameRefusal(std::string_view name) {
    if (!IsReservedName(name)) return {};
    // A name that is both, such as "_msql_a:b", is refused for its beginning.
    bool own = OwnName(name);
    std::string shown(name.substr(0, 80));
    return "Name \"" + shown +
           "\" is reserved: " + (own ? "names beginning with _msql_" : "names holding ':'") +
           " are the engine's own";
}

bool IsDecimalsColumn(const char *declared) {
    // A null `declared` gives false before the comparison can read it.
    return declared && SameAsciiNoCase(declared, kDecimalsDeclared);
}

}  // namespace msql::lang
