// engine_admin.cpp - what an engine does for administration unless it does
// better itself: a refusal for database management, and imports through
// Execute inside one transaction.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "msqlclient/engine.h"
#include "msqlclient/sql_names.h"
#include "support/ascii.h"

namespace msql {

bool Engine::CheckImportNames(std::string_view table, std::span<const std::string> columns) {
    std::optional<std::string> refused = CheckPlainName(table, "table");
    for (std::size_t i = 0; !refused && i < columns.size(); ++i)
        refused = CheckPlainName(columns[i], "column");
    if (!refused && columns.empty()) refused = "No columns to import into";
    if (refused) return Fail(*refused);
    // A field named twice would take the first one's value into the second
    // or leave it NULL; one the table lacks would be found only after every
    // row was read. Both are refused by name before any row.
    std::unordered_set<std::string_view> named;
    for (const std::string &column : columns)
        if (!named.insert(column).second)
            return Fail("Field \"" + column + "\" is named twice in the header");
    // An engine without a catalogue (or a table it cannot list) leaves the
    // fields to the INSERT, which names what it refuses itself.
    ResultPtr fields;
    if (!ListFields(table, fields)) return true;
    std::unordered_set<std::string> known;
    for (int i = 0; fields && i < fields->fieldCount; ++i)
        if (const char *name = fields->fields[i].name) known.insert(AsciiLower(name));
    for (const std::string &column : columns)
        if (!known.contains(AsciiLower(column)))
            return Fail("Unknown field \"" + std::string(table) + "." + column + "\"");
    return true;
}

bool Engine::CopyToNewDatabase(std::string_view from, std::string_view to) {
    ResultPtr names;
    if (!ListDatabases(names)) return false;
    while (m_row row = FetchRow(names.get()))
        if (row[0] && std::string_view(row[0], names->lengths[0]) == to)
            return Fail("Database \"" + std::string(to) + "\" already exists");
    return CopyDatabase(from, to);
}

bool Engine::CheckRowNames(std::string_view table, std::span<const std::string> columns) {
    return columns.empty() ? !CheckPlainName(table, "table") || CheckImportNames(table, columns)
                           : CheckImportNames(table, columns);
}

bool Engine::Cannot(std::string_view what) {
    std::string message = Identity().name;
    message += " cannot ";
    message += what;
    return Fail(std::move(message));
}

long long Engine::ImportRows(std::string_view table, std::span<const std::string> columns,
                             RowSource &rows, long long &failedRow) {
    failedRow = 0;
    if (!Identity().transactions || !Identity().placemarkers) {
        Cannot("import all rows or none: it lacks transactions or placemarkers");
        return -1;
    }
    if (!CheckImportNames(table, columns)) return -1;
    const std::string insert = InsertStatement(table, columns, '\0');
    ResultPtr none;
    if (Execute("BEGIN", {}, none) < 0) return -1;
    // Rolled back on every way out (an exception from the row source
    // included) but the commit; the failure's message is kept.
    struct Rollback {
        Engine &engine;
        bool open = true;
        ~Rollback() {
            if (!open) return;
            std::string error = engine.error_, state = engine.sqlState_;
            engine.EndTransaction(false);
            engine.error_ = std::move(error);
            engine.sqlState_ = std::move(state);
        }
    } rollback{*this};
    long long count = InsertRows(rows, failedRow, [&](std::span<const BindValue> row) {
        return Execute(insert, row, none) >= 0;
    });
    if (count < 0) return -1;
    rollback.open = false;
    if (!EndTransaction(true)) return -1;
    return count;
}

long long Engine::InsertRows(std::string_view table, std::span<const std::string> columns,
                             std::size_t width, std::span<const BindValue> values,
                             long long &failedRow) {
    failedRow = 0;
    if (!Identity().placemarkers) {
        Cannot("insert bound rows: it lacks placemarkers");
        return -1;
    }
    if (!CheckRowNames(table, columns)) return -1;
    if (width == 0 || values.size() % width != 0 || (!columns.empty() && width != columns.size())) {
        Fail("The rows do not have one value for each field");
        return -1;
    }
    const std::string insert = InsertStatement(table, columns, '\0', width);
    ResultPtr none;
    for (std::size_t from = 0; from < values.size(); from += width) {
        ++failedRow;
        if (Execute(insert, values.subspan(from, width), none) < 0) return -1;
    }
    failedRow = 0;
    return static_cast<long long>(values.size() / width);
}

}  // namespace msql
