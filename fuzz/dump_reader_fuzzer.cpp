// dump_reader_fuzzer.cpp - msqladmin's reader of dump files. Any input is
// read to its end without a crash, lines only going forwards; every row
// read, written again as the dump writes rows and read back, gives the same
// values. Then the input itself, cut into values at every 0x01 byte (0x02
// standing for NULL) and written as one row, reads back as those values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/msqladmin/dump_format.h"

namespace {

using Values = std::vector<std::optional<std::string>>;

void ReadsBack(const Values &values) {
    std::vector<const char *> texts;
    std::vector<std::size_t> lengths;
    std::vector<int> types;
    for (std::size_t i = 0; i < values.size(); ++i) {
        texts.push_back(values[i] ? values[i]->data() : nullptr);
        lengths.push_back(values[i] ? values[i]->size() : 0);
        // CHAR and INT by turns: a value of a number's field that is no
        // number is quoted all the same.
        types.push_back(i % 2 == 0 ? 2 : 1);
    }
    std::string out;
    dump::AppendInsert(out, "t", texts, lengths, types);
    std::istringstream in(out);
    dump::Reader reader(in);
    dump::Statement again;
    std::string error;
    if (reader.Next(again, error) != dump::Reader::kStatement) std::abort();
    if (again.kind != dump::Statement::kInsert || again.values != values) std::abort();
    if (reader.Next(again, error) != dump::Reader::kEnd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    {
        std::istringstream in(text);
        dump::Reader reader(in);
        dump::Statement statement;
        std::string error;
        long last = 0;
        for (std::size_t statements = 0; statements <= size; ++statements) {
            if (reader.Next(statement, error) != dump::Reader::kStatement) break;
            if (statement.line < last || statement.text.empty()) std::abort();
            last = statement.line;
            if (statement.kind == dump::Statement::kInsert && !statement.values.empty())
                ReadsBack(statement.values);
        }
    }
    Values values(1, std::string());
    for (char c : text) {
        if (c == '\x01') {
            values.emplace_back(std::string());
        } else if (c == '\x02') {
            if (values.back() && values.back()->empty()) values.back().reset();
        } else {
            if (!values.back()) values.back() = std::string();
            *values.back() += c;
        }
    }
    ReadsBack(values);
    return 0;
}
