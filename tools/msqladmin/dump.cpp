// dump.cpp - the dump command: a database (or some of its tables) in mSQL's
// dump format (dump_format.h) on standard output, from the catalogue calls
// and a select of every table, on whichever engine the session reaches.
#include <cstdio>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/admin.h"
#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/dump_format.h"
#include "tools/msqladmin/progress.h"

namespace admin {
namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlock = 1 << 16;

class Output {
public:
    std::string &Text() { return buffer_; }
    void MaybeFlush() {
        if (buffer_.size() >= kBlock) Flush();
    }
    void Flush() {
        ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size() && ok_;
        buffer_.clear();
    }
    bool Done() {
        Flush();
        return std::fflush(stdout) == 0 && ok_;
    }

private:
    std::string buffer_;
    bool ok_ = true;
};

struct Index {
    std::string name;
    bool unique = false;
    std::vector<std::string> keys;
};

// The fields and indexes of `table`, each field's type as its definition
// gave it, and a comment line for each field of a type of the engine's
// own that mSQL has none for; false having told why.
bool ReadSchema(const Session &session, const std::string &table, const char *engine,
                std::vector<dump::Field> &fields, std::vector<Index> &indexes, std::string &notes) {
    Result listed(msqlListDefinedFields(session.Sock(), table.c_str()));
    if (!listed) return session.FailFromClient() == kDone;
    while (m_field *field = msqlFetchField(listed.get())) {
        if (field->type == IDX_TYPE) {
            indexes.push_back({field->name, (field->flags & UNIQUE_FLAG) != 0, {}});
        } else {
            fields.push_back(
                {field->name, field->type, field->length, (field->flags & NOT_NULL_FLAG) != 0});
        }
    }
    // A value for each field: its type of the engine's own, or NULL.
    const m_row natives = msqlFetchRow(listed.get());
    msqlFieldSeek(listed.get(), 0);
    for (int i = 0; natives && i < msqlNumFields(listed.get()); ++i) {
        const m_field *field = msqlFetchField(listed.get());
        if (field && natives[i])
            notes.append("# Field '")
                .append(field->name)
                .append("' has the ")
                .append(engine)
                .append(" type ")
                .append(natives[i]) += ", dumped as TEXT\n";
    }
    for (Index &index : indexes) {
        Result rows(msqlListIndex(session.Sock(), table.c_str(), index.name.c_str()));
        if (!rows) return session.FailFromClient() == kDone;
        // The type, the entry count and the key count come before the keys.
        for (int i = 0; m_row row = msqlFetchRow(rows.get()); ++i)
            if (i >= 3 && row[0]) index.keys.push_back(row[0]);
    }
    return true;
}

// Writes the rows of `table`, read as they come, a bounded batch at a
// time, so that the memory stays flat however many rows it has.
bool DumpRows(const Session &session, const std::string &table, Output &out, Progress &progress) {
    const std::string select = "SELECT * FROM " + table;
    if (msqlQueryStream(session.Sock(), select.data(), select.size(), 0, nullptr, nullptr) < 0)
        return session.FailFromClient() == kDone;
    Result result(msqlConnStoreResult(session.Sock()));
    if (!result) return Fail("the table \"" + table + "\" gave no result") == kDone;
    const std::size_t width = static_cast<std::size_t>(msqlNumFields(result.get()));
    std::vector<int> types;
    while (m_field *field = msqlFetchField(result.get())) types.push_back(field->type);
    types.resize(width);
    while (m_row row = msqlFetchRow(result.get())) {
        dump::AppendInsert(out.Text(), table, std::span<const char *const>(row, width),
                           std::span<const std::size_t>(msqlFetchLengths(result.get()), width),
                           types);
        progress.AddRow();
        out.MaybeFlush();
    }
    return !msqlFetchFailed(result.get()) || session.FailFromClient() == kDone;
}

bool DumpTable(const Session &session, const std::string &table, const char *engine, Output &out,
               Progress &progress) {
    std::vector<dump::Field> fields;
    std::vector<Index> indexes;
    std::string notes;
    if (!ReadSchema(session, table, engine, fields, indexes, notes)) return false;
    long long step = 0, value = 0;
    const int sequenced = msqlTableSequence(session.Sock(), table.c_str(), &step, &value);
    if (sequenced < 0) return session.FailFromClient() == kDone;
    std::string &text = out.Text();
    text += "\n#\n# Table structure for table '" + table + "'\n" + notes + "#\n";
    dump::AppendCreateTable(text, table, fields);
    if (sequenced > 0) dump::AppendSequence(text, table, step, value);
    for (const Index &index : indexes)
        dump::AppendIndex(text, index.name, table, index.unique, index.keys);
    text += "\n#\n# Dumping data for table '" + table + "'\n#\n\n";
    progress.AddTable();

    return DumpRows(session, table, out, progress);
}

}  // namespace

int Dump(const Options &options, const std::vector<std::string> &args) {
    const std::string &name = args[0];
    std::vector<std::string> tables(args.begin() + 1, args.end());
    for (const std::string &table : tables)
        if (auto refused = msql::CheckPlainName(table, "table")) return Fail(*refused);
    Session session(options);
    if (!session.Open(name)) return kFailed;
    // The tables as they all were at one moment, where the engine can; the
    // list of them included.
    const int snapshot = msqlBeginSnapshot(session.Sock());
    if (snapshot < 0) return session.FailFromClient();
    if (tables.empty()) {
        Result listed(msqlListTables(session.Sock()));
        if (!listed) return session.FailFromClient();
        while (m_row row = msqlFetchRow(listed.get()))
            if (row[0]) tables.emplace_back(row[0]);
    }
    Progress progress(options.quiet);
    Output out;
    out.Text() = "#\n# mSQL Dump\n#\n# Host: " + ShownHost(options.host) + "    Database: " + name +
                 "\n#--------------------------------------------------------\n\n";
    m_engine_info engine{};
    if (msqlGetEngineInfo(session.Sock(), &engine) < 0) return session.FailFromClient();
    for (const std::string &table : tables)
        if (!DumpTable(session, table, engine.name ? engine.name : "", out, progress))
            return kFailed;
    if (snapshot > 0 && msqlCommit(session.Sock()) < 0) return session.FailFromClient();
    if (!out.Done()) return Fail("cannot write the standard output");
    progress.Summary("Dumped");
    return kDone;
}

}  // namespace admin
