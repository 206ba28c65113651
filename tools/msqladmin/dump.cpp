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
#include "tools/msqladmin/worker.h"

namespace admin {
namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlock = 1 << 16;
// Rows read in one result on an engine that pages (DumpRows).
constexpr std::size_t kPageRows = 16384;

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

// How the rows of a table are read: in one result; in pages in the order
// of _rowid, each page a result of its own; or in pages a cursor of the
// dump's transaction fetches. Paged, the memory stays flat however many
// rows the table has.
enum class Paging { kWhole, kByRowid, kCursor };

// The name of the dump's cursor, open over one table at a time.
constexpr const char *kCursor = "msqladmin_dump";

// Writes the rows of the result, whose first `skip` fields precede the
// table's; the number of rows, -1 having told why.
long long WriteRows(const std::string &table, m_result *result, std::size_t skip,
                    std::string &after, Output &out, Progress &progress) {
    const std::size_t width = static_cast<std::size_t>(msqlNumFields(result));
    if (width < skip) {
        Fail("the table \"" + table + "\" gave no fields");
        return -1;
    }
    std::vector<int> types;
    while (m_field *field = msqlFetchField(result)) types.push_back(field->type);
    types.resize(width);
    long long rows = 0;
    while (m_row row = msqlFetchRow(result)) {
        const std::size_t *lengths = msqlFetchLengths(result);
        if (skip && row[0]) after = row[0];
        dump::AppendInsert(out.Text(), table,
                           std::span<const char *const>(row + skip, width - skip),
                           std::span<const std::size_t>(lengths + skip, width - skip),
                           std::span<const int>(types).subspan(skip));
        progress.AddRow();
        out.MaybeFlush();
        ++rows;
    }
    return rows;
}

// Fetches the pages of the dump's cursor on a thread of its own, a page
// ahead of the one being written, so that the server's work and the
// writing overlap. The connection is the thread's until the fetcher goes.
class PageFetcher {
public:
    explicit PageFetcher(int sock)
        : sock_(sock),
          fetch_("FETCH " + std::to_string(kPageRows) + std::string(" FROM ").append(kCursor)) {
        worker_.Start([this] { Run(); });
    }

    // The next page; null after the last, or on failure with the reason
    // in `reason` (empty at the end).
    Result Next(std::string &reason) {
        std::unique_lock held(worker_.lock);
        worker_.changed.wait(held, [&] { return ready_ || done_; });
        if (!ready_) {
            reason = reason_;
            return nullptr;
        }
        ready_ = false;
        worker_.changed.notify_all();
        return std::move(page_);
    }

private:
    void Run() {
        for (bool last = false; !last;) {
            Result page;
            std::string reason;
            if (msqlQuery(sock_, fetch_.c_str()) < 0)
                reason = msqlConnErrMsg(sock_);
            else
                page.reset(msqlConnStoreResult(sock_));
            if (reason.empty() && !page) reason = "the cursor gave no result";
            last = !page || msqlNumRows(page.get()) < static_cast<int>(kPageRows);
            std::unique_lock held(worker_.lock);
            worker_.changed.wait(held, [&] { return worker_.stop || !ready_; });
            if (worker_.stop) break;
            page_ = std::move(page);
            ready_ = page_ != nullptr;
            reason_ = std::move(reason);
            worker_.changed.notify_all();
        }
        std::lock_guard held(worker_.lock);
        done_ = true;
        worker_.changed.notify_all();
    }

    int sock_;
    std::string fetch_;
    Result page_;
    bool ready_ = false;  // page_ waits to be taken
    bool done_ = false;   // no page comes after the ones taken
    std::string reason_;
    Worker worker_;  // last: it goes, and its thread ends, first
};

// Writes the rows of `table`, read as `paging` says.
bool DumpRows(const Session &session, const std::string &table,
              const std::vector<dump::Field> &fields, Paging paging, Output &out,
              Progress &progress) {
    const std::size_t skip = paging == Paging::kByRowid ? 1 : 0;  // the _rowid
    std::string select = "SELECT ";
    if (skip) {
        select += "_rowid";
        for (const dump::Field &field : fields) select += ", " + field.name;
    } else {
        select += '*';
    }
    select += " FROM " + table;
    std::string after;  // the _rowid of the last row written
    if (paging == Paging::kCursor) {
        select = std::string("DECLARE ").append(kCursor).append(" NO SCROLL CURSOR FOR ") + select;
        if (msqlQuery(session.Sock(), select.c_str()) < 0) return session.FailFromClient() == kDone;
        std::string reason;
        {
            PageFetcher fetcher(session.Sock());
            while (Result page = fetcher.Next(reason))
                if (WriteRows(table, page.get(), skip, after, out, progress) < 0) return false;
        }
        if (!reason.empty()) return Fail(reason) == kDone;
        return msqlQuery(session.Sock(), (std::string("CLOSE ") + kCursor).c_str()) >= 0 ||
               session.FailFromClient() == kDone;
    }
    for (;;) {
        std::string query = select;
        if (paging == Paging::kByRowid) {
            if (!after.empty()) query += " WHERE _rowid > " + after;
            query += " ORDER BY _rowid LIMIT " + std::to_string(kPageRows);
        }
        if (msqlQuery(session.Sock(), query.c_str()) < 0) return session.FailFromClient() == kDone;
        Result result(msqlStoreResult());
        if (!result) return Fail("the table \"" + table + "\" gave no result") == kDone;
        long long rows = WriteRows(table, result.get(), skip, after, out, progress);
        if (rows < 0) return false;
        if (paging == Paging::kWhole || rows < static_cast<long long>(kPageRows)) return true;
    }
}

bool DumpTable(const Session &session, const std::string &table, Paging paging, const char *engine,
               Output &out, Progress &progress) {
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

    return DumpRows(session, table, fields, paging, out, progress);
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
    // cost; a server with transactions pages through a cursor. Both keep
    // one snapshot in a transaction. A server without transactions gives
    // each table's rows in one result.
    m_engine_info engine{};
    if (msqlGetEngineInfo(session.Sock(), &engine) < 0) return session.FailFromClient();
    const Paging paging = !engine.transactions    ? Paging::kWhole
                          : engine.protoInfo == 0 ? Paging::kByRowid
                                                  : Paging::kCursor;
    if (paging != Paging::kWhole && msqlQuery(session.Sock(), "BEGIN") < 0)
        return session.FailFromClient();
    // The tables as they all were at one moment, on a server too.
    if (paging == Paging::kCursor &&
        msqlQuery(session.Sock(), "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY") < 0)
        return session.FailFromClient();
    for (const std::string &table : tables)
        if (!DumpTable(session, table, paging, engine.name ? engine.name : "", out, progress))
            return kFailed;
    if (paging != Paging::kWhole && msqlCommit(session.Sock()) < 0) return session.FailFromClient();
    if (!out.Done()) return Fail("cannot write the standard output");
    progress.Summary("Dumped");
    return kDone;
}

}  // namespace admin
