// dump.cpp - the dump command: a database (or some of its tables) in mSQL's
// dump format (dump_format.h) on standard output, from the catalogue calls
// and a select of every table, on whichever engine the session reaches.
#include <cstdio>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/sql_names.h"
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

// The fields and indexes of `table`; false having told why.
bool ReadSchema(const Session &session, const std::string &table, std::vector<dump::Field> &fields,
                std::vector<Index> &indexes) {
    Result listed(msqlListFields(session.Sock(), table.c_str()));
    if (!listed) return session.FailFromClient() == kDone;
    while (m_field *field = msqlFetchField(listed.get())) {
        if (field->type == IDX_TYPE) {
            indexes.push_back({field->name, (field->flags & UNIQUE_FLAG) != 0, {}});
        } else {
            fields.push_back(
                {field->name, field->type, field->length, (field->flags & NOT_NULL_FLAG) != 0});
        }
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

bool DumpTable(const Session &session, const std::string &table, Output &out,
               Progress &progress) {
    std::vector<dump::Field> fields;
    std::vector<Index> indexes;
    if (!ReadSchema(session, table, fields, indexes)) return false;
    std::string &text = out.Text();
    text += "\n#\n# Table structure for table '" + table + "'\n#\n";
    dump::AppendCreateTable(text, table, fields);
    if (m_seq *sequence = msqlGetSequenceInfo(session.Sock(), table.c_str())) {
        dump::AppendSequence(text, table, sequence->step, sequence->value);
        std::free(sequence);
    }
    for (const Index &index : indexes)
        dump::AppendIndex(text, index.name, table, index.unique, index.keys);
    text += "\n#\n# Dumping data for table '" + table + "'\n#\n\n";
    progress.AddTable();

    if (msqlQuery(session.Sock(), ("SELECT * FROM " + table).c_str()) < 0)
        return session.FailFromClient() == kDone;
    Result result(msqlStoreResult());
    if (!result) return Fail("the table \"" + table + "\" gave no result") == kDone;
    const std::size_t width = static_cast<std::size_t>(msqlNumFields(result.get()));
    std::vector<int> types;
    while (m_field *field = msqlFetchField(result.get())) types.push_back(field->type);
    types.resize(width);
    while (m_row row = msqlFetchRow(result.get())) {
        const std::size_t *lengths = msqlFetchLengths(result.get());
        dump::AppendInsert(out.Text(), table, std::span<const char *const>(row, width),
                           std::span<const std::size_t>(lengths, width),
                           types);
        progress.AddRow();
        out.MaybeFlush();
    }
    return true;
}

}  // namespace

int Dump(const Options &options, const std::vector<std::string> &args) {
    const std::string &name = args[0];
    std::vector<std::string> tables(args.begin() + 1, args.end());
    for (const std::string &table : tables)
        if (auto refused = msql::CheckPlainName(table, "table")) return Fail(*refused);
    Session session(options);
    if (!session.Open(name)) return kFailed;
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
    for (const std::string &table : tables)
        if (!DumpTable(session, table, out, progress)) return kFailed;
    if (!out.Done()) return Fail("cannot write the standard output");
    progress.Summary("Dumped");
    return kDone;
}

}  // namespace admin
