// csv_fuzzer.cpp - msqladmin's CSV reader and writer. Any input is read to
// its end without a crash; every record read, written again and read back,
// gives the same fields. Then the input, cut into fields at every 0x01 byte
// (0x02 standing for NULL) and written as one record, reads back as those
// fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/msqladmin/csv.h"

namespace {

std::string Write(const std::vector<csv::Field> &fields) {
    std::vector<const char *> texts;
    std::vector<std::size_t> lengths;
    for (const csv::Field &field : fields) {
        texts.push_back(field.isNull ? nullptr : field.text.data());
        lengths.push_back(field.text.size());
    }
    std::string out;
    csv::AppendRecord(out, texts, lengths);
    return out;
}

bool Same(const std::vector<csv::Field> &a, const std::vector<csv::Field> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].isNull != b[i].isNull || a[i].text != b[i].text) return false;
    return true;
}

void ReadsBack(const std::vector<csv::Field> &fields) {
    std::istringstream in(Write(fields));
    csv::Reader reader(in);
    std::vector<csv::Field> again;
    std::string error;
    if (reader.Next(again, error) != csv::Reader::kRecord || !Same(fields, again)) std::abort();
    if (reader.Next(again, error) != csv::Reader::kEnd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    {
        std::istringstream in(text);
        csv::Reader reader(in);
        std::vector<csv::Field> fields;
        std::string error;
        long last = 0;
        for (int records = 0; records <= static_cast<int>(size); ++records) {
            csv::Reader::Status status = reader.Next(fields, error);
            if (status != csv::Reader::kRecord) break;
            if (reader.RecordLine() < last) std::abort();  // lines only go forwards
            last = reader.RecordLine();
            // A lone empty field is NULL, which an empty line stands for.
            ReadsBack(fields);
        }
    }
    std::vector<csv::Field> fields(1);
    for (char c : text) {
        if (c == '\x01') {
            fields.emplace_back();
        } else if (c == '\x02') {
            fields.back().isNull = fields.back().text.empty();
        } else {
            fields.back().text += c;
            fields.back().isNull = false;
        }
    }
    // One NULL field alone is written as an empty line, which reads back as
    // that NULL field: covered.
    ReadsBack(fields);
    return 0;
}
