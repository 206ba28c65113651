// catalog.cpp - the commands that show a database's tables and a table's
// fields and indexes, from the engine's catalogue (msqlListTables,
// msqlListFields, msqlListIndex).
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/datatypes.h"
#include "tools/msqladmin/commands.h"

namespace admin {
namespace {

// Writes `rows` (the first one the headings) in columns two blanks apart.
void PrintTable(const std::vector<std::vector<std::string>> &rows) {
    std::vector<std::size_t> widths;
    for (const auto &row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) line.append(widths[i] - row[i].size() + 2, ' ');
        }
        std::cout << line << '\n';
    }
}

std::string Flag(bool set) { return set ? "Y" : "N"; }

// The key fields of index `index`, joined by ", "; false having told why.
bool IndexFields(const Session &session, const std::string &table, const char *index,
                 std::string &fields) {
    Result rows(msqlListIndex(session.Sock(), table.c_str(), index));
    if (!rows) {
        session.FailFromClient();
        return false;
    }
    // The type, the entry count and the key count come before the fields.
    for (int i = 0; m_row row = msqlFetchRow(rows.get()); ++i) {
        if (i < 3 || !row[0]) continue;
        if (!fields.empty()) fields += ", ";
        fields += row[0];
    }
    return true;
}

}  // namespace

int Tables(const Options &options, const std::vector<std::string> &args) {
    Session session(options);
    if (!session.Open(args[0])) return kFailed;
    return PrintNames(session, Result(msqlListTables(session.Sock())));
}

int Fields(const Options &options, const std::vector<std::string> &args) {
    const std::string &table = args[1];
    Session session(options);
    if (!session.Open(args[0])) return kFailed;
    Result fields(msqlListFields(session.Sock(), table.c_str()));
    if (!fields) return session.FailFromClient();
    std::vector<std::vector<std::string>> columns{{"Field", "Type", "Length", "Not null"}};
    std::vector<std::vector<std::string>> indexes{{"Index", "Unique", "Fields"}};
    while (m_field *field = msqlFetchField(fields.get())) {
        if (field->type == IDX_TYPE) {
            std::string keys;
            if (!IndexFields(session, table, field->name, keys)) return kFailed;
            indexes.push_back({field->name, Flag(field->flags & UNIQUE_FLAG), keys});
        } else {
            columns.push_back({field->name, DatatypeName(field->type),
                               std::to_string(field->length), Flag(field->flags & NOT_NULL_FLAG)});
        }
    }
    PrintTable(columns);
    if (indexes.size() > 1) {
        std::cout << '\n';
        PrintTable(indexes);
    }
    return kDone;
}

}  // namespace admin
