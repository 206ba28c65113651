// csv.h - records in CSV (RFC 4180) as msqladmin exports and imports them.
//
// A field holding a comma, a double quote, a carriage return or a line feed
// is written in double quotes, with each double quote doubled. SQL NULL is an
// empty unquoted field; the empty string is "" (quoted), so the two survive
// a round trip apart. Records end in a line feed; a carriage return before it
// is accepted on input.
#ifndef TOOLS_MSQLADMIN_CSV_H
#define TOOLS_MSQLADMIN_CSV_H

#include <cstddef>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct Field {
    std::string text;
    bool isNull = false;
};

// Appends one record, its line end included, to `out`. A null `texts[i]`
// (with any length) is NULL.
void AppendRecord(std::string &out, std::span<const char *const> texts,
                  std::span<const std::size_t> lengths);

class Reader {
public:
    explicit Reader(std::istream &in) : in_(*in.rdbuf()) {}

    enum Status { kRecord, kEnd, kBad };

    // Reads the next record into `fields`. kEnd after the last one; kBad
    // with the reason in `error` for a record that breaks the rules.
    Status Next(std::vector<Field> &fields, std::string &error);

    // The line on which the record last read began, counted from 1.
    long RecordLine() const { return recordLine_; }

private:
    bool Get(char &c);
    bool Peek(char &c);

    std::streambuf &in_;
    long line_ = 1;
    long recordLine_ = 0;
};

}  // namespace csv

#endif
