// dump_format.h - the text format of mSQL's dump tool, written and read.
//
// A dump is a file of statements, each ending with \g; lines beginning with
// # are comments. Per table: CREATE TABLE with one field a line, then its
// sequence (CREATE SEQUENCE ON t STEP s VALUE v), its indexes, and one
// INSERT per row, texts in single quotes with \' and \\ escaped and every
// other byte as it is (a newline in a value spans lines).
//
// The reader also takes what people write by hand: statements over several
// lines, blank lines, \g after any whitespace, a last statement without \g.
// It depends on nothing but the standard library and the client library's
// type names (definitions.h), so a fuzzer drives it.
#ifndef TOOLS_MSQLADMIN_DUMP_FORMAT_H
#define TOOLS_MSQLADMIN_DUMP_FORMAT_H

#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msql.h"

namespace dump {

// A field of CREATE TABLE: its mSQL type code (msql.h) and length; the
// type names are those of the client library's definitions.h.
struct Field {
    std::string name;
    int type = 0;
    int length = 0;
    bool notNull = false;
};

// The fields as the client library's definitions take them, naming the
// fields' texts (valid while `fields` is).
std::vector<m_field_def> Definitions(std::span<const Field> fields);

// Appenders of the statements, each with its \g and line end.
void AppendCreateTable(std::string &out, std::string_view table, std::span<const Field> fields);
void AppendSequence(std::string &out, std::string_view table, long long step, long long value);
void AppendIndex(std::string &out, std::string_view index, std::string_view table, bool unique,
                 std::span<const std::string> fields);
// One row: a null value is NULL; `types[i]` is the type code of value i's
// field. Numbers are written bare, the rest quoted; a date in ISO form
// (1999-01-31, as a server may give it) in mSQL's (31-Jan-1999).
void AppendInsert(std::string &out, std::string_view table, std::span<const char *const> values,
                  std::span<const std::size_t> lengths, std::span<const int> types);

// One statement read, with the line it begins on (from 1).
struct Statement {
    enum Kind { kCreateTable, kSequence, kIndex, kInsert, kOther };
    Kind kind = kOther;
    std::string text;  // as written, without \g, comments or outer blanks
    long line = 0;
    std::string table;                               // all but kOther
    std::vector<Field> fields;                       // kCreateTable
    long long step = 1, value = 1;                   // kSequence
    std::string index;                               // kIndex
    bool unique = false;                             // kIndex
    std::vector<std::string> keys;                   // kIndex
    std::vector<std::optional<std::string>> values;  // kInsert: nullopt = NULL
};

class Reader {
public:
    explicit Reader(std::istream &in) : in_(*in.rdbuf()) {}

    enum Status { kStatement, kEnd, kBad };

    // Reads the next statement. kEnd after the last; kBad with the reason
    // (naming the line and what was expected) in `error`. A statement that
    // starts like one of the dump's forms but breaks it is bad; any other
    // is kOther, for the engine to judge.
    Status Next(Statement &statement, std::string &error);

    // A statement's text holds at most this many bytes.
    static constexpr std::size_t kMaxStatement = std::size_t{1} << 30;

private:
    std::streambuf &in_;
    long line_ = 1;
    bool lineStart_ = true;
};

// Parses `statement.text` into one of the dump's forms; false with the
// reason in `error` for a text that begins like one but breaks it.
bool Classify(Statement &statement, std::string &error);

}  // namespace dump

#endif
