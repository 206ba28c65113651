// Statement records and the environment that holds them: a new record holds
// nothing but its name and connection, names are stored whole and found
// exactly, and releasing a connection releases its statements and no other.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "msqldriver/environment.h"
#include "msqldriver/statement.h"

namespace {

// The records are never dereferenced through this pointer.
Connection *SomeConnection() {
    // Static, so that every call returns the same non-null address and a test can compare a
    // record's connection with a second call.
    static int stand_in;
    return reinterpret_cast<Connection *>(&stand_in);
}

// Shared by the tests of both ways to create a record. It reads through the pointer at once, so
// callers assert first that it is not null.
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
    OwnedStatement statement = AllocStatement("S1", SomeConnection());
    ASSERT_NE(statement, nullptr);
    EXPECT_STREQ(statement->name, "S1");
    EXPECT_EQ(statement->connection, SomeConnection());
    ExpectEmpty(statement.get());
}

TEST(AllocStatement, ThirtyOneCharacterNameIsStoredWholeAndFound) {
    // 26 letters, the underscore and four digits make 31 characters.
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234";
    ASSERT_EQ(name.size(), 31u);
    OwnedStatement statement = AllocStatement(name.c_str(), SomeConnection());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(std::string(statement->name), name);

    DBEnvironment env;
    // Ownership moves into the environment; from here on the record is reached through the
    // returned pointer, which is good only while the environment holds it.
    Statement *added = AddNamedStatement(env, std::move(statement));
    EXPECT_EQ(FindStatement(&env, name.c_str()), added);
    // The first 30 characters alone must not match, which shows that the last one takes part in
    // the comparison.
    EXPECT_EQ(FindStatement(&env, name.substr(0, 30).c_str()), nullptr);
    EXPECT_EQ(FindStatement(nullptr, name.c_str()), nullptr);  // no environment, no statements
}

TEST(OpenStatementOrReport, StoresTheNewRecord) {
    // Starts empty and is filled through the pointer argument; the return value only tells
    // success, which is 0.
    OwnedStatement statement;
    ASSERT_EQ(OpenStatementOrReport("DEFAULT", SomeConnection(), &statement), 0);
    ASSERT_NE(statement, nullptr);
    EXPECT_STREQ(statement->name, "DEFAULT");
    EXPECT_EQ(statement->connection, SomeConnection());
    ExpectEmpty(statement.get());
}

// Connections without a client handle (socket -1), which close nothing.
Connection *AddConnection(DBEnvironment &env, const char *name) {
    // The name goes both into the record and into the key of the map, and lookups by name depend
    // on the key. Callers use a name not yet in the environment, since the returned pointer counts
    // on the insertion taking place.
    auto connection = std::make_unique<Connection>();
    std::strncpy(connection->name, name, sizeof connection->name - 1);
    // Taken before the move, which leaves the local pointer null.
    Connection *added = connection.get();
    env.connections.emplace(name, std::move(connection));
    return added;
}

TEST(DBEnvironment, NamesAreFoundExactly) {
    DBEnvironment env;
    Connection *sql = AddConnection(env, "SQL");
    AddNamedStatement(env, AllocStatement("S1", sql));
    EXPECT_EQ(FindConnection(&env, "SQL"), sql);
    EXPECT_EQ(FindConnection(&env, "sql"), nullptr);
    EXPECT_EQ(FindConnection(&env, "SQ"), nullptr);
    EXPECT_EQ(FindConnection(nullptr, "SQL"), nullptr);
    EXPECT_NE(FindStatement(&env, "S1"), nullptr);
    EXPECT_EQ(FindStatement(&env, "s1"), nullptr);
    EXPECT_EQ(FindStatement(&env, "SQL"), nullptr);  // connections and statements apart
}

TEST(DBEnvironment, DisposingAStatementLeavesTheOthers) {
    DBEnvironment env;
    Connection *sql = AddConnection(env, "SQL");
    Statement *s1 = AddNamedStatement(env, AllocStatement("S1", sql));
    Statement *s2 = AddNamedStatement(env, AllocStatement("S2", sql));
    // The record is gone after this call and s1 must not be used again, so the check goes by name.
    DisposeNamedStatement(env, s1);
    EXPECT_EQ(FindStatement(&env, "S1"), nullptr);
    EXPECT_EQ(FindStatement(&env, "S2"), s2);
    EXPECT_EQ(env.statements.size(), 1u);
}

TEST(DBEnvironment, ReleasingAConnectionReleasesItsStatementsOnly) {
    DBEnvironment env;
    Connection *first = AddConnection(env, "FIRST");
    Connection *second = AddConnection(env, "SECOND");
    for (const char *name : {"A1", "A2", "A3"}) AddNamedStatement(env, AllocStatement(name, first));
    Statement *b1 = AddNamedStatement(env, AllocStatement("B1", second));
    // This statement hangs on the connection itself and not in env.statements, so it does not
    // count there: four named statements before the release, one after it.
    ASSERT_EQ(OpenStatementOrReport("DEFAULT", first, &first->commandStatement), 0);
    // The connection being released is deliberately not the current one.
    env.currentConnection = second;
    // From here on first dangles, and so do the pointers to its statements; what follows looks
    // them up by name.
    EXPECT_EQ(ReleaseConnection(env, first), 0);
    EXPECT_EQ(FindConnection(&env, "FIRST"), nullptr);
    EXPECT_EQ(FindConnection(&env, "SECOND"), second);
    for (const char *name : {"A1", "A2", "A3"}) EXPECT_EQ(FindStatement(&env, name), nullptr);
    EXPECT_EQ(FindStatement(&env, "B1"), b1);
    EXPECT_EQ(env.statements.size(), 1u);
}

TEST(DBEnvironment, ReleasingTheEnvironmentReleasesEveryConnection) {
    auto env = AllocDBEnvironment();
    ASSERT_NE(env, nullptr);
    for (const char *name : {"C1", "C2", "C3"}) {
        Connection *connection = AddConnection(*env, name);
        // The joined name, such as SC1, is a temporary that lives only until the end of this line,
        // so the record has to keep a copy of its own.
        AddNamedStatement(*env, AllocStatement((std::string("S") + name).c_str(), connection));
    }
    // The call also resets the caller's pointer to null, which is what makes the second release
    // below valid.
    EXPECT_EQ(ReleaseDBEnvironment(env), 0);
    EXPECT_EQ(env, nullptr);
    EXPECT_EQ(ReleaseDBEnvironment(env), 0);  // none is none
}

// The capacity is the larger of the request, 75 and what is already there: requests for 1, 75, 120
// and 3 give 75, 75, 120 and 120.
TEST(EnsureColumnSlotsOrReport, GrowsToAtLeast75AndNeverShrinks) {
    OwnedStatement owned = AllocStatement("S4", SomeConnection());
    // Only lends the record; owned keeps it for the whole test.
    Statement *statement = owned.get();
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
}

TEST(CloseResult, WithoutAResultClearsTheColumnCount) {
    OwnedStatement owned = AllocStatement("S5", SomeConnection());
    Statement *statement = owned.get();
    ASSERT_NE(statement, nullptr);
    ASSERT_EQ(EnsureColumnSlotsOrReport(statement, 2), 0);
    // Set by hand, as no query has run: the count is nonzero while result is null, so CloseResult
    // has to clear it even with no result to free.
    statement->columnCount = 2;
    CloseResult(statement);
    EXPECT_EQ(statement->result, nullptr);
    EXPECT_EQ(statement->columnCount, 0);
    // Nothing is pending here, so this call has to accept a null pointer and leave it null.
    DropPending(statement);
    EXPECT_EQ(statement->pending, nullptr);
}

}  // namespace
