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
// Rows read in one result on an engine that pages (Dump).
constexpr std::size_t kPageRows = 65536;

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

// Writes the rows of `table`. With `pageRows` > 0, in pages of that many
// rows in the order of _rowid, each page a result of its own, so that the
// memory stays flat however many rows the table has; else in one result.
bool DumpRows(const Session &session, const std::string &table,
              const std::vector<dump::Field> &fields, std::size_t pageRows, Output &out,
              Progress &progress) {
    const std::size_t skip = pageRows > 0 ? 1 : 0;  // the _rowid before the fields
    std::string select = "SELECT ";
    if (pageRows > 0) {
        select += "_rowid";
        for (const dump::Field &field : fields) select += ", " + field.name;
    } else {
        select += '*';
    }
    select += " FROM " + table;
    std::string after;  // the _rowid of the last row written
    std::vector<int> types;
    for (;;) {
        std::string query = select;
        if (pageRows > 0) {
            if (!after.empty()) query += " WHERE _rowid > " + after;
            query += " ORDER BY _rowid LIMIT " + std::to_string(pageRows);
        }
        if (msqlQuery(session.Sock(), query.c_str()) < 0) return session.FailFromClient() == kDone;
        Result result(msqlStoreResult());
        if (!result) return Fail("the table \"" + table + "\" gave no result") == kDone;
        const std::size_t width = static_cast<std::size_t>(msqlNumFields(result.get()));
        if (width < skip) return Fail("the table \"" + table + "\" gave no fields") == kDone;
        types.clear();
        while (m_field *field = msqlFetchField(result.get())) types.push_back(field->type);
        types.resize(width);
        std::size_t rows = 0;
        while (m_row row = msqlFetchRow(result.get())) {
            const std::size_t *lengths = msqlFetchLengths(result.get());
            if (skip && row[0]) after = row[0];
            dump::AppendInsert(out.Text(), table,
                               std::span<const char *const>(row + skip, width - skip),
                               std::span<const std::size_t>(lengths + skip, width - skip),
                               std::span<const int>(types).subspan(skip));
            progress.AddRow();
            out.MaybeFlush();
            ++rows;
        }
        if (pageRows == 0 || rows < pageRows) return true;
    }
}

bool DumpTable(const Session &session, const std::string &table, std::size_t pageRows, Output &out,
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

    return DumpRows(session, table, fields, pageRows, out, progress);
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
    // An engine in this process reads a page of rows by _rowid at little
    // cost and keeps one snapshot in a transaction: its tables go in pages.
    // A server's (mSQL has no transactions) are read in one result each.
    m_engine_info engine{};
    if (msqlGetEngineInfo(session.Sock(), &engine) < 0) return session.FailFromClient();
    const bool paged = engine.protoInfo == 0 && engine.transactions;
    if (paged && msqlQuery(session.Sock(), "BEGIN") < 0) return session.FailFromClient();
    for (const std::string &table : tables)
        if (!DumpTable(session, table, paged ? kPageRows : 0, out, progress)) return kFailed;
    if (paged && msqlCommit(session.Sock()) < 0) return session.FailFromClient();
    if (!out.Done()) return Fail("cannot write the standard output");
    progress.Summary("Dumped");
    return kDone;
}

}  // namespace admin
