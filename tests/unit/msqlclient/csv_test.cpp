// csv_test.cpp - msqladmin's CSV records: quoting on output, the rules on
// input with the line a bad record begins on, NULL apart from "".
#include <gtest/gtest.h>

#include <sstream>

#include "tools/msqladmin/csv.h"

namespace {

// Checks the CSV writer, csv::AppendRecord, against the reader, csv::Reader: when a field is
// quoted, how NULL stays apart from the empty string, where a record ends and how a bad one is
// reported. Record writes one record from C strings, ReadAll reads records up to the end or the
// first bad one, and Texts turns fields into strings that compare easily. The round trip feeds
// Record's output to ReadAll, while the other tests pin exact output bytes, line ends and error
// texts.
std::string Record(std::vector<const char *> texts) {
    std::vector<std::size_t> lengths;
    // A null pointer stands for NULL and gets length 0, because char_traits::length would read
    // through it.
    for (const char *text : texts)
        lengths.push_back(text ? std::char_traits<char>::length(text) : 0);
    std::string out;
    csv::AppendRecord(out, texts, lengths);
    return out;
}

TEST(CsvTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(Record({"plain", "with space", "a,b", "say \"hi\"", "two\nlines", "cr\r"}),
              "plain,with space,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\"\n");
    EXPECT_EQ(Record({nullptr, "", nullptr}), ",\"\",\n");
    std::string out;
    const char *texts[] = {"a\0b"};
    const std::size_t lengths[] = {3};
    csv::AppendRecord(out, texts, lengths);
    // The count of 4 covers a, NUL, b and the line feed; without it the expected string would stop
    // at the NUL.
    EXPECT_EQ(out, std::string("a\0b\n", 4));  // the whole value, its NUL byte too
}

struct Read {
    std::vector<std::vector<csv::Field>> records;
    std::string error;
    long line = 0;
};

Read ReadAll(const std::string &text) {
    std::istringstream in(text);
    csv::Reader reader(in);
    Read read;
    std::vector<csv::Field> fields;
    while (true) {
        csv::Reader::Status status = reader.Next(fields, read.error);
        if (status == csv::Reader::kEnd) break;
        // Taken before the test for kBad, so that a bad record's line is kept as well.
        read.line = reader.RecordLine();
        if (status == csv::Reader::kBad) break;
        read.records.push_back(fields);
    }
    return read;
}

// Each field as text, NULL as "(null)".
std::vector<std::string> Texts(const std::vector<csv::Field> &fields) {
    std::vector<std::string> texts;
    for (const csv::Field &field : fields) texts.push_back(field.isNull ? "(null)" : field.text);
    return texts;
}

TEST(CsvTest, ReadsWhatItWrites) {
    std::string text = Record({"a,b", nullptr, "", "say \"hi\"", "two\r\nlines"}) + Record({"x"});
    Read read = ReadAll(text);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(Texts(read.records[0]),
              (std::vector<std::string>{"a,b", "(null)", "", "say \"hi\"", "two\r\nlines"}));
    EXPECT_EQ(Texts(read.records[1]), (std::vector<std::string>{"x"}));
}

TEST(CsvTest, LineEndsAndTheLastRecord) {
    Read read = ReadAll("a,b\r\nc,\r\nd,e");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(Texts(read.records[1]), (std::vector<std::string>{"c", "(null)"}));
    EXPECT_EQ(Texts(read.records[2]), (std::vector<std::string>{"d", "e"}));
    EXPECT_TRUE(ReadAll("").records.empty());
    EXPECT_EQ(ReadAll("\n").records.size(), 1u);  // one NULL field
}

TEST(CsvTest, BadRecordsWithTheirLine) {
    struct Case {
        const char *text;
        long line;
        const char *error;
    };
    const Case cases[] = {
        {"a\n\"open\nstill open\n", 2, "a quoted field is not closed"},
        {"a\n\"two\nlines\"\nb\"c\n", 4,
         "a double quote inside a field that does not begin with one"},
        {"\"a\"b\n", 1, "a quoted field must end at a comma or at the end of the line"},
        {"a\rb\n", 1, "a carriage return that is not followed by a line feed outside quotes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Read read = ReadAll(c.text);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.line, c.line);
    }
}

}  // namespace
