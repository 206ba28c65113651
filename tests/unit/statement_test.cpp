// Statement records: a new record holds nothing but its name and
// connection, names are stored whole, and release frees what the record owns.
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "msqldriver/object_table.h"
#include "msqldriver/statement.h"
#include "sqlcommon/statement_text.h"

namespace {

// The records are never dereferenced through this pointer.
Connection *SomeConnection() {
    // Static, so every call gives the same address and a test can compare a record's connection
    // with a second call.
    static int stand_in;
    return reinterpret_cast<Connection *>(&stand_in);
}

// The record must not be null; callers assert that first. EXPECT rather than ASSERT lets one run
// report every field that is not empty.
void ExpectEmpty(const Statement *statement) {
    EXPECT_EQ(statement->result, nullptr);
    EXPECT_EQ(statement->pending, nullptr);
    EXPECT_EQ(statement->text, nullptr);
    EXPECT_EQ(statement->textCapacity, 0);
    EXPECT_EQ(statement->columnCount, 0);
    EXPECT_EQ(statement->rowCount, 0);
    EXPECT_EQ(statement->columns, nullptr);
    EXPECT_EQ(statement->columnCapacity, 0);
}

TEST(AllocStatement, NewRecordHoldsNoTextResultOrColumns) {
    Statement *statement = AllocStatement("S1", SomeConnection());
    ASSERT_NE(statement, nullptr);
    EXPECT_STREQ(statement->name, "S1");
    EXPECT_EQ(statement->connection, SomeConnection());
    ExpectEmpty(statement);
    ReleaseStatement(statement);
}

TEST(AllocStatement, ThirtyOneCharacterNameIsStoredWholeAndFound) {
    // 26 letters, an underscore and 4 digits make the 31 characters.
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234";
    ASSERT_EQ(name.size(), 31u);
    Statement *statement = AllocStatement(name.c_str(), SomeConnection());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(std::string(statement->name), name);

    // Every bucket has to start out null, as an empty chain.
    ObjHeader *table[kStatementBuckets] = {};
    ObjInsert(statement, table, kStatementBuckets);
    EXPECT_EQ(ObjFind(name.c_str(), table, kStatementBuckets), statement);
    // The first 30 characters alone must not find the record, which they would if names were cut
    // or compared at that length.
    EXPECT_EQ(ObjFind(name.substr(0, 30).c_str(), table, kStatementBuckets), nullptr);
    // The table holds the record itself, not a copy, so it is unlinked before its memory goes;
    // otherwise a bucket would point to freed memory.
    ObjRemove(statement);
    ReleaseStatement(statement);
}

TEST(OpenStatementOrReport, StoresTheNewRecord) {
    // Starts null, so the check below shows that the call stored a record.
    Statement *statement = nullptr;
    ASSERT_EQ(OpenStatementOrReport("DEFAULT", SomeConnection(), &statement), 0);
    ASSERT_NE(statement, nullptr);
    EXPECT_STREQ(statement->name, "DEFAULT");
    EXPECT_EQ(statement->connection, SomeConnection());
    ExpectEmpty(statement);
    ReleaseStatement(statement);
}

// What a release frees is seen by the leak checker and the sanitizer.
TEST(ReleaseStatement, FreesTheTextAndColumnSlots) {
    Statement *statement = AllocStatement("S2", SomeConnection());
    ASSERT_NE(statement, nullptr);
    constexpr std::string_view kText = "select a, b from t";
    // The addresses of both fields are passed because the save may allocate the buffer and then
    // has to update pointer and capacity together.
    ASSERT_EQ(SaveSqlStatementOrReport(&statement->text, &statement->textCapacity, kText.data(),
                                       kText.size()),
              0);
    // Gives the record a second block of its own, so the release has both a text and a slot array
    // to free.
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 2), 0);
    ReleaseStatement(statement);
}

// Text, result and columns are all still null here, so the release must accept a record that never
// got any of them.
TEST(ReleaseStatement, RecordWithoutTextOrResult) {
    Statement *statement = AllocStatement("S3", SomeConnection());
    ASSERT_NE(statement, nullptr);
    ReleaseStatement(statement);
}

// The requests 1, 75, 120 and 3 give the capacities 75, 75, 120 and 120. The 75 is a minimum and
// not a step: 120 is not rounded up to 150.
TEST(EnsureColumnSlotsOrReport, GrowsToAtLeast75AndNeverShrinks) {
    Statement *statement = AllocStatement("S4", SomeConnection());
    ASSERT_NE(statement, nullptr);
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 1), 0);
    EXPECT_NE(statement->columns, nullptr);
    EXPECT_EQ(statement->columnCapacity, 75);
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 75), 0);
    EXPECT_EQ(statement->columnCapacity, 75);
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 120), 0);  // wide results are held whole
    EXPECT_EQ(statement->columnCapacity, 120);
    for (int i = 0; i < 120; ++i) statement->columns[i] = nullptr;  // every slot is writable
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 3), 0);
    EXPECT_EQ(statement->columnCapacity, 120);
    ReleaseStatement(statement);
}

TEST(CloseResult, WithoutAResultClearsTheColumnCount) {
    Statement *statement = AllocStatement("S5", SomeConnection());
    ASSERT_NE(statement, nullptr);
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 2), 0);
    // Set by hand, because reserving slots is separate from counting the columns in use.
    // CloseResult must reset the count even though there is no result to free.
    statement->columnCount = 2;
    CloseResult(statement);
    EXPECT_EQ(statement->result, nullptr);
    EXPECT_EQ(statement->columnCount, 0);
    // With nothing pending the call is harmless and leaves the pointer null.
    DropPending(statement);
    EXPECT_EQ(statement->pending, nullptr);
    ReleaseStatement(statement);
}

}  // namespace
