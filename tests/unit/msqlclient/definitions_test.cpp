// definitions_test.cpp - tables and sequences defined in mSQL's types
// (msqlCreateTable, msqlCreateSequence) and read back (msqlListDefinedFields,
// msqlTableSequence), on the embedded engine and, through the replay
// server, on an mSQL server.
#include <string>
#include <vector>

#include "defined_fields.h"
#include "msqlclient/definitions.h"
#include "replay.h"
#include "test_support.h"

namespace msqltest {
namespace {

using DefinitionsTest = ClientTest;

using definedfields::Defined;
using definedfields::FieldsOf;

// Each field as it is defined, and as the embedded engine gives it back.
struct FieldCase {
    // This part goes to msqlCreateTable as it stands. Its length is 0 except for CHAR and TEXT,
    // the two types here that are declared with one.
    m_field_def defined;
    // A type defined with length 0 comes back with a width of its own: INT goes in as 0 and is
    // expected back as 4, while CHAR goes in as 5 and stays 5.
    int typeBack, lengthBack;
};

const FieldCase kFields[] = {
    {{"a", INT_TYPE, 0, NOT_NULL_FLAG}, INT_TYPE, 4},
    {{"b", UINT_TYPE, 0, 0}, UINT_TYPE, 4},
    {{"c", INT8_TYPE, 0, 0}, INT8_TYPE, 1},
    {{"d", INT16_TYPE, 0, 0}, INT16_TYPE, 2},
    {{"e", INT64_TYPE, 0, NOT_NULL_FLAG}, INT64_TYPE, 8},
    {{"f", UINT8_TYPE, 0, 0}, UINT8_TYPE, 1},
    {{"g", UINT16_TYPE, 0, 0}, UINT16_TYPE, 2},
    {{"h", UINT64_TYPE, 0, 0}, UINT64_TYPE, 8},
    {{"i", REAL_TYPE, 0, 0}, REAL_TYPE, 8},
    {{"j", MONEY_TYPE, 0, 0}, MONEY_TYPE, 4},
    {{"k", DATE_TYPE, 0, 0}, DATE_TYPE, 4},
    {{"l", TIME_TYPE, 0, 0}, TIME_TYPE, 4},
    {{"m", DATETIME_TYPE, 0, 0}, DATETIME_TYPE, 5},
    {{"n", MILLITIME_TYPE, 0, 0}, MILLITIME_TYPE, 4},
    {{"o", MILLIDATETIME_TYPE, 0, 0}, MILLIDATETIME_TYPE, 6},
    {{"p", CHAR_TYPE, 5, NOT_NULL_FLAG}, CHAR_TYPE, 5},
    {{"q", TEXT_TYPE, 30, 0}, TEXT_TYPE, 30},
    {{"s", IPV4_TYPE, 0, 0}, IPV4_TYPE, 4},
    {{"t", IPV6_TYPE, 0, 0}, IPV6_TYPE, 16},
    {{"u", CIDR4_TYPE, 0, 0}, CIDR4_TYPE, 5},
    {{"v", CIDR6_TYPE, 0, 0}, CIDR6_TYPE, 17},
};

// The definitions and the expected answer are built in one loop, so both keep the order of
// kFields, and the comparison at the end depends on that order as well as on the values.
TEST_F(DefinitionsTest, EveryTypeIsDefinedAndGivenBack) {
    int sock = Open();
    std::vector<m_field_def> defined;
    std::vector<Defined> expected;
    for (const FieldCase &field : kFields) {
        defined.push_back(field.defined);
        // Name and flags must come back just as they were given; only type and length have
        // expected values of their own.
        expected.push_back(
            {field.defined.name, field.typeBack, field.lengthBack, field.defined.flags});
    }
    ASSERT_EQ(msqlCreateTable(sock, "every", static_cast<int>(defined.size()), defined.data()), 0)
        << ErrorText();
    // An index is listed among the fields, so this one adds an entry after the last column. It
    // carries the index's name, length 0 and the unique flag.
    Exec(sock, "CREATE UNIQUE INDEX every_a ON every (a)");
    expected.push_back({"every_a", IDX_TYPE, 0, UNIQUE_FLAG});
    std::vector<std::string> natives;
    // The 21 fields and the index make 22 entries. FieldsOf fills `natives` with one string for
    // each, the index included, so the check below expects 22 empty strings.
    EXPECT_EQ(FieldsOf(msqlListDefinedFields(sock, "every"), natives), expected);
    // Every type is the engine's as defined: no native type is named.
    EXPECT_EQ(natives, std::vector<std::string>(expected.size()));
}

// The statement is compared as text first; the table that msqlCreateTable makes is then judged by
// how it behaves, with a row it must take and one it must refuse.
TEST_F(DefinitionsTest, TheTableIsTheOneMsqlsStatementMakes) {
    int sock = Open();
    const m_field_def fields[] = {{"id", INT_TYPE, 0, NOT_NULL_FLAG}, {"name", CHAR_TYPE, 20, 0}};
    EXPECT_EQ(msql::CreateTableText("emp", fields),
              "CREATE TABLE emp (\n  id INT NOT NULL,\n  name CHAR(20)\n)");
    ASSERT_EQ(msqlCreateTable(sock, "emp", 2, fields), 0) << ErrorText();
    Exec(sock, "INSERT INTO emp VALUES (1, 'Alice')");
    EXPECT_EQ(Rows(sock, "SELECT id, name FROM emp"), (std::vector<Row>{{"1", "Alice"}}));
    // The NOT NULL flag given to `id` has to reach the engine as a constraint, not only come back
    // as a description.
    EXPECT_EQ(Query(sock, "INSERT INTO emp VALUES (NULL, 'Bob')").code, -1);
}

// msqlTableSequence answers 0 for a table without a sequence and 1 for one that has it; -1 is kept
// for failures, as the tests of bad names and handles show.
TEST_F(DefinitionsTest, ASequenceIsFoundWithItsStepAndNextValue) {
    int sock = Open();
    const m_field_def field{"id", INT_TYPE, 0, 0};
    ASSERT_EQ(msqlCreateTable(sock, "emp", 1, &field), 0) << ErrorText();
    // Both start at -1, a value the sequence below cannot give, so a write to `step` in the call
    // without a sequence would show.
    long long step = -1, value = -1;
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 0) << ErrorText();
    EXPECT_EQ(step, -1);  // untouched without a sequence
    ASSERT_EQ(msqlCreateSequence(sock, "emp", 5, 100), 0) << ErrorText();
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 1) << ErrorText();
    EXPECT_EQ(step, 5);
    EXPECT_EQ(value, 100);
    // Asking for the sequence did not use up a value, since _seq still gives 100. Selecting _seq
    // does: the next value becomes 100 + 5 = 105.
    EXPECT_EQ(Scalar(sock, "SELECT _seq FROM emp"), Value("100"));
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 1);
    EXPECT_EQ(value, 105);
    // The table has its sequence already, and a second one is refused, not put in place of the
    // first.
    EXPECT_EQ(msqlCreateSequence(sock, "emp", 1, 1), -1);
    EXPECT_NE(ErrorText(), "");
}

TEST_F(DefinitionsTest, NamesThatAreNotPlainAreRefusedBeforeTheEngine) {
    int sock = Open();
    const m_field_def good{"id", INT_TYPE, 0, 0};
    const m_field_def bad{"id int, x", INT_TYPE, 0, 0};
    const m_field_def unnamed{nullptr, INT_TYPE, 0, 0};
    // Each refusal below is wrong in one respect only, so a check that went missing could not hide
    // behind another.
    struct Refusal {
        const char *table;
        const m_field_def *field;
        int count;
    };
    // In order: a table name that carries more SQL, no table name, a field name that carries a
    // second column, a field without a name, no fields at all, and a count of 0 beside a good
    // field.
    for (const Refusal &refusal :
         {Refusal{"t; drop", &good, 1}, Refusal{nullptr, &good, 1}, Refusal{"t", &bad, 1},
          Refusal{"t", &unnamed, 1}, Refusal{"t", nullptr, 0}, Refusal{"t", &good, 0}}) {
        EXPECT_EQ(msqlCreateTable(sock, refusal.table, refusal.count, refusal.field), -1);
        EXPECT_NE(ErrorText(), "");
    }
    EXPECT_EQ(msqlCreateSequence(sock, "t t", 1, 1), -1);
    EXPECT_EQ(msqlTableSequence(sock, "t'", nullptr, nullptr), -1);
    // An empty list of tables shows that no refused call left a table behind, not even one made
    // from the front part of a bad name.
    m_result *tables = msqlListTables(sock);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(msqlNumRows(tables), 0);
    msqlFreeResult(tables);
}

TEST_F(DefinitionsTest, AnUnknownTableIsAFailure) {
    int sock = Open();
    EXPECT_EQ(msqlListDefinedFields(sock, "missing"), nullptr);
    EXPECT_NE(ErrorText(), "");
    // The handle is bad here and the field list is empty too; either is reason enough for -1.
    EXPECT_EQ(msqlCreateTable(-1, "t", 0, nullptr), -1);
    EXPECT_EQ(msqlTableSequence(12345, "t", nullptr, nullptr), -1);
}

// On an mSQL server the definitions are mSQL's statements and catalogue
// requests, byte for byte (made/definitions-emp).
TEST(DefinitionsOnAServer, ReachTheServerAsMsqlsOwnRequests) {
    Replay replay;
    // The calls below follow one prepared conversation, so a call added, dropped or moved here
    // needs the same change in that file.
    ASSERT_TRUE(replay.Start({std::string(REPLAY_DIR) + "/made/definitions-emp.txt"}));
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    ASSERT_GE(sock, 1) << msqlGetErrMsg(nullptr);
    ASSERT_EQ(msqlSelectDB(sock, "wire"), 0);
    const m_field_def fields[] = {{"id", INT_TYPE, 0, NOT_NULL_FLAG}, {"name", CHAR_TYPE, 20, 0}};
    EXPECT_EQ(msqlCreateTable(sock, "emp", 2, fields), 0) << ErrorText();
    long long step = 0, value = 0;
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 0);
    EXPECT_EQ(msqlCreateSequence(sock, "emp", 5, 100), 0) << ErrorText();
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 1) << ErrorText();
    EXPECT_EQ(step, 5);
    EXPECT_EQ(value, 100);
    std::vector<std::string> natives;
    // INT is defined with length 0 and read back as 4 here too, as on the embedded engine.
    EXPECT_EQ(
        FieldsOf(msqlListDefinedFields(sock, "emp"), natives),
        (std::vector<Defined>{{"id", INT_TYPE, 4, NOT_NULL_FLAG}, {"name", CHAR_TYPE, 20, 0}}));
    EXPECT_EQ(natives, (std::vector<std::string>{"", ""}));
    msqlClose(sock);
    EXPECT_EQ(replay.Finish(), 0) << "a request differed from the definitions' own";
}

}  // namespace
}  // namespace msqltest
