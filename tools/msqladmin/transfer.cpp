// transfer.cpp - export and import of a table as CSV (see csv.h) on
// standard output and standard input. The first record names the columns.
// An import is all or nothing: the engine inserts the rows in one
// transaction and takes none of them back when any record is bad.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/msql.h"
#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/csv.h"
#include "tools/msqladmin/progress.h"

namespace admin {
namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlock = 1 << 16;

std::string Fields(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

bool Write(std::string &buffer) {
    bool written = std::fwrite(buffer.data(), 1, buffer.size(), stdout) == buffer.size();
    buffer.clear();
    return written;
}

// The records after the header, handed to the engine one by one. A record
// that breaks the CSV rules or has the wrong number of fields stops the
// import; its line and reason are kept for the message.
class CsvRows final : public msql::RowSource {
public:
    CsvRows(csv::Reader &reader, std::size_t width, Progress &progress)
        : reader_(reader), width_(width), progress_(progress) {}

    Status Next(std::span<const msql::BindValue> &row) override {
        switch (reader_.Next(fields_, problem_)) {
            case csv::Reader::kEnd:
                return kEnd;
            case csv::Reader::kBad:
                return kFailed;
            case csv::Reader::kRecord:
                break;
        }
        if (fields_.size() != width_) {
            problem_ =
                "the record has " + Fields(fields_.size()) + ", the header " + Fields(width_);
            return kFailed;
        }
        values_.clear();
        for (const csv::Field &field : fields_) values_.push_back({field.text, field.isNull});
        row = values_;
        progress_.AddRow();
        return kRow;
    }

    // The reason the source stopped, "" when it did not.
    const std::string &Problem() const { return problem_; }

private:
    csv::Reader &reader_;
    std::size_t width_;
    Progress &progress_;
    std::vector<csv::Field> fields_;
    std::vector<msql::BindValue> values_;
    std::string problem_;
};

}  // namespace

int Export(const Options &options, const std::vector<std::string> &args) {
    const std::string &table = args[1];
    if (auto refused = msql::CheckPlainName(table, "table")) return Fail(*refused);
    Session session(options);
    if (!session.Open(args[0])) return kFailed;
    if (msqlQuery(session.Sock(), ("SELECT * FROM " + table).c_str()) < 0)
        return session.FailFromClient();
    Result result(msqlStoreResult());
    if (!result) return Fail("the table gave no result");
    const std::size_t width = static_cast<std::size_t>(msqlNumFields(result.get()));

    std::vector<const char *> texts;
    std::vector<std::size_t> lengths;
    while (m_field *field = msqlFetchField(result.get())) {
        texts.push_back(field->name);
        lengths.push_back(std::char_traits<char>::length(field->name));
    }
    std::string buffer;
    csv::AppendRecord(buffer, texts, lengths);
    bool written = true;
    Progress progress(options.quiet, false);
    progress.AddTable();
    while (m_row row = msqlFetchRow(result.get())) {
        const std::size_t *sizes = msqlFetchLengths(result.get());
        csv::AppendRecord(buffer, std::span<const char *const>(row, width),
                          std::span<const std::size_t>(sizes, width));
        if (buffer.size() >= kBlock) written = Write(buffer) && written;
        progress.AddRow();
    }
    written = Write(buffer) && written;
    if (!written || std::fflush(stdout) != 0) return Fail("cannot write the standard output");
    return kDone;
}

int Import(const Options &options, const std::vector<std::string> &args) {
    const std::string &table = args[1];
    std::ios::sync_with_stdio(false);
    csv::Reader reader(std::cin);
    std::vector<csv::Field> header;
    std::string problem;
    const std::string failed = "import into \"" + table + "\" failed";
    const std::string nothing = "; nothing was imported";
    switch (reader.Next(header, problem)) {
        case csv::Reader::kEnd:
            return Fail(failed + ": the input is empty (the first line must name the columns)" +
                        nothing);
        case csv::Reader::kBad:
            return Fail(failed + " at line 1: " + problem + nothing);
        case csv::Reader::kRecord:
            break;
    }
    std::vector<std::string> columns;
    for (const csv::Field &field : header) columns.push_back(field.text);

    Session session(options);
    if (!session.Open(args[0])) return kFailed;
    Progress progress(options.quiet, false);
    progress.AddTable();
    CsvRows rows(reader, columns.size(), progress);
    long long failedRow = 0;
    long long count = msql::ImportRows(session.Sock(), table, columns, rows, failedRow);
    if (count < 0) {
        std::string reason = rows.Problem().empty() ? msqlGetErrMsg(nullptr) : rows.Problem();
        std::string where =
            failedRow > 0 ? " at line " + std::to_string(reader.RecordLine()) : std::string();
        // A reason told in sentences (a server's detail) ends in a full stop.
        bool sentences = !reason.empty() && reason.back() == '.';
        return Fail(failed + where + ": " + reason +
                    (sentences ? " Nothing was imported" : nothing));
    }
    std::cout << count << (count == 1 ? " row" : " rows") << " imported into \"" << table
              << "\".\n";
    return kDone;
}

}  // namespace admin
