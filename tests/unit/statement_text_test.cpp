// Saving statement texts into a record's buffer: exact copies, a terminator,
// and a buffer that only grows.
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "sqlcommon/statement_text.h"
#include "support/memory.h"

using namespace std::string_view_literals;

namespace {

// The two fields of a statement record that hold its text.
struct SavedText {
    char *text = nullptr;
    int capacity = 0;
    ~SavedText() { MemFree(text); }
    int Save(std::string_view source) {
        return SaveSqlStatementOrReport(&text, &capacity, source.data(), source.size());
    }
};

TEST(SaveSqlStatementOrReport, FirstEmptySaveHoldsOneNul) {
    SavedText record;
    ASSERT_EQ(record.Save(""sv), 0);
    ASSERT_NE(record.text, nullptr);
    EXPECT_EQ(record.capacity, 1);
    EXPECT_EQ(record.text[0], '\0');
}

TEST(SaveSqlStatementOrReport, OmittedSourceIsAnEmptyText) {
    SavedText record;
    ASSERT_EQ(SaveSqlStatementOrReport(&record.text, &record.capacity, nullptr, 0), 0);
    ASSERT_NE(record.text, nullptr);
    EXPECT_EQ(record.capacity, 1);
    EXPECT_STREQ(record.text, "");

    // and on a record that already holds a text: emptied, buffer kept
    ASSERT_EQ(record.Save("select 1"sv), 0);
    char *buffer = record.text;
    ASSERT_EQ(SaveSqlStatementOrReport(&record.text, &record.capacity, nullptr, 0), 0);
    EXPECT_EQ(record.text, buffer);
    EXPECT_EQ(record.capacity, 9);
    EXPECT_STREQ(record.text, "");
}

// A second save into a record: the buffer is kept when the text (and its
// terminator) fits, else it grows to the new size; the capacity never shrinks.
TEST(SaveSqlStatementOrReport, BufferIsReusedWhenTheTextFitsAndGrowsWhenNot) {
    struct Case {
        std::string_view first, second;
        bool sameBuffer;  // else a new one (which the allocator may place where the old was)
        int capacity;     // after the second save
    };
    const Case cases[] = {
        {"0123456789"sv, "abc"sv, true, 11},   // shorter: stays at the largest size so far
        {"abcde"sv, "vwxyz"sv, true, 6},       // exactly fits
        {"abc"sv, "0123456789"sv, false, 11},  // longer: grows
        {"select 1"sv, ""sv, true, 9},         // emptied
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + std::string(c.second));
        SavedText record;
        ASSERT_EQ(record.Save(c.first), 0);
        EXPECT_EQ(record.capacity, static_cast<int>(c.first.size()) + 1);
        char *buffer = record.text;
        ASSERT_EQ(record.Save(c.second), 0);
        if (c.sameBuffer) {
            EXPECT_EQ(record.text, buffer);
        }
        EXPECT_EQ(record.capacity, c.capacity);
        EXPECT_EQ(std::string_view(record.text, c.second.size() + 1), std::string(c.second) + '\0');
    }
}

TEST(SaveSqlStatementOrReport, CopiesByteForByte) {
    const std::string_view texts[] = {
        "  Select ? FROM t WHERE a = 'x' -- note  "sv,  // blanks, case, quotes, ? and comments kept
        "ab\0cd"sv,                                     // bytes after an embedded NUL too
        "\xff\x01\n\t"sv,
    };
    for (std::string_view source : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(source)));
        SavedText record;
        ASSERT_EQ(record.Save(source), 0);
        ASSERT_GE(record.capacity, static_cast<int>(source.size()) + 1);
        EXPECT_EQ(std::string_view(record.text, source.size()), source);
        EXPECT_EQ(record.text[source.size()], '\0');
    }
}

}  // namespace
