// Tables and sequences defined in mSQL's types on a PostgreSQL server: each
// type becomes the PostgreSQL type that keeps its values and range, and is
// given back as defined; a column of a PostgreSQL type mSQL has none for is
// named; a sequence is TABLE_seq.
#include <string>
#include <vector>

#include "tests/postgres/pg_test_support.h"
#include "tests/unit/msqlclient/defined_fields.h"

namespace {

using pgtest::Error;

// Creates tables and sequences through the client calls, then reads them back two ways: through
// the client's own listing and from PostgreSQL's catalogue or plain SQL. The kTypes table drives
// the first test, where each entry serves as the definition sent, the native type expected and,
// where a value is given, an insert that must fail. The other tests cover a table made in plain
// SQL, sequences, rollback of definitions and refused names. The fixture gives each test a fresh
// database, so fixed names such as "every" and "emp" do not collide between tests.
class PgDefinitions : public pgtest::PgTest {};

using definedfields::Defined;
using definedfields::FieldsOf;

// Each mSQL type, the PostgreSQL type it is made with, and a value out of
// its range (null when the column type itself holds its range).
struct TypeCase {
    // The field name is also the key for the catalogue lookup and for the insert's column list, so
    // it must be unique within kTypes.
    m_field_def defined;
    const char *pgType;
    const char *outOfRange;
};

// A value is listed where the PostgreSQL type is wider than the mSQL one: smallint would take 128,
// which INT8_TYPE must not. Only a and p are NOT NULL, and the range inserts fill both; another
// NOT NULL entry would make those inserts fail for the wrong reason.
const TypeCase kTypes[] = {
    {{"a", INT_TYPE, 0, NOT_NULL_FLAG}, "integer", nullptr},
    {{"b", UINT_TYPE, 0, 0}, "bigint", "-1"},
    {{"c", INT8_TYPE, 0, 0}, "smallint", "128"},
    {{"d", INT16_TYPE, 0, 0}, "smallint", nullptr},
    {{"e", INT64_TYPE, 0, 0}, "bigint", nullptr},
    {{"f", UINT8_TYPE, 0, 0}, "smallint", "256"},
    {{"g", UINT16_TYPE, 0, 0}, "integer", "65536"},
    {{"h", UINT64_TYPE, 0, 0}, "numeric(20,0)", "-1"},
    {{"i", REAL_TYPE, 0, 0}, "double precision", nullptr},
    {{"j", MONEY_TYPE, 0, 0}, "numeric(12,2)", nullptr},
    {{"k", DATE_TYPE, 0, 0}, "date", nullptr},
    {{"l", TIME_TYPE, 0, 0}, "time(0) without time zone", nullptr},
    {{"m", DATETIME_TYPE, 0, 0}, "timestamp(0) without time zone", nullptr},
    {{"n", MILLITIME_TYPE, 0, 0}, "time(3) without time zone", nullptr},
    {{"o", MILLIDATETIME_TYPE, 0, 0}, "timestamp(3) without time zone", nullptr},
    {{"p", CHAR_TYPE, 5, NOT_NULL_FLAG}, "character varying(5)", nullptr},
    {{"q", TEXT_TYPE, 30, 0}, "text", nullptr},
    {{"r", BYTE_TYPE, 4, 0}, "bytea", nullptr},
    {{"s", IPV4_TYPE, 0, 0}, "inet", nullptr},
    {{"t", IPV6_TYPE, 0, 0}, "inet", nullptr},
    {{"u", CIDR4_TYPE, 0, 0}, "cidr", nullptr},
    {{"v", CIDR6_TYPE, 0, 0}, "cidr", nullptr},
};

TEST_F(PgDefinitions, EveryTypeKeepsItsRangeAndComesBackAsDefined) {
    std::vector<m_field_def> defined;
    std::vector<Defined> expected;
    for (const TypeCase &type : kTypes) {
        defined.push_back(type.defined);
        // Lengths and flags are expected exactly as given, so an INT_TYPE defined with length 0
        // must come back with 0, not with the 4 bytes a plain integer column reports.
        expected.push_back(
            {type.defined.name, type.defined.type, type.defined.length, type.defined.flags});
    }
    ASSERT_EQ(msqlCreateTable(sock, "every", static_cast<int>(defined.size()), defined.data()), 0)
        << Error();
    std::vector<std::string> natives;
    EXPECT_EQ(FieldsOf(msqlListDefinedFields(sock, "every"), natives), expected);
    // There is one native name per field, and each must be empty because an mSQL type describes
    // the column.
    EXPECT_EQ(natives, std::vector<std::string>(expected.size()));
    for (const TypeCase &type : kTypes) {
        const std::string name = type.defined.name;
        // format_type is given the type modifier too, so precision and length are compared as
        // well, as in numeric(12,2) or time(3).
        EXPECT_EQ(
            Rows("select pg_catalog.format_type(atttypid, atttypmod) from "
                 "pg_catalog.pg_attribute where attrelid = 'every'::regclass and attname = '" +
                 name + "'"),
            std::vector<std::string>{type.pgType});
        if (!type.outOfRange) continue;
        // For c this gives: insert into every (a, p, c) values (1, 'x', 128). The unnamed columns
        // are nullable, so they stay out of the way.
        const std::string insert =
            std::string("insert into every (a, p, ").append(name).append(") values (1, 'x', ") +
            type.outOfRange + ")";
        EXPECT_EQ(msqlQuery(sock, insert.c_str()), -1) << insert;
    }
}

TEST_F(PgDefinitions, AColumnWithoutTheCommentIsDescribedAndANativeTypeNamed) {
    Run("create table native (id integer not null, doc jsonb, note text, price numeric(12,2))");
    // This is an ordinary comment rather than a definition, so note must still be described from
    // its PostgreSQL type.
    Run("comment on column native.note is 'a note'");
    std::vector<std::string> natives;
    // With no definition to go by, numeric(12,2) is reported as REAL_TYPE with length 8, although
    // MONEY_TYPE is stored in that same type.
    EXPECT_EQ(FieldsOf(msqlListDefinedFields(sock, "native"), natives),
              (std::vector<Defined>{{"id", INT_TYPE, 4, NOT_NULL_FLAG},
                                    {"doc", TEXT_TYPE, 0, 0},
                                    {"note", TEXT_TYPE, 0, 0},
                                    {"price", REAL_TYPE, 8, 0}}));
    // The names run parallel to the fields: jsonb is reported as TEXT_TYPE above, and only its
    // entry here tells the two apart.
    EXPECT_EQ(natives, (std::vector<std::string>{"", "jsonb", "", ""}));
}

TEST_F(PgDefinitions, ASequenceIsTheTablesOwnWithItsStepAndNextValue) {
    const m_field_def field{"id", INT_TYPE, 0, 0};
    ASSERT_EQ(msqlCreateTable(sock, "emp", 1, &field), 0) << Error();
    // The -1 values show whether the call wrote anything: without a sequence it returns 0 and must
    // leave the step alone.
    long long step = -1, value = -1;
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 0) << Error();
    EXPECT_EQ(step, -1);
    ASSERT_EQ(msqlCreateSequence(sock, "emp", 5, 100), 0) << Error();
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 1) << Error();
    EXPECT_EQ(step, 5);
    // The value reported is the next one to be given out, not the last. Asking does not use it up:
    // nextval still returns 100, and only then does the report move to 100 + 5 = 105.
    EXPECT_EQ(value, 100);
    EXPECT_EQ(Rows("select nextval('emp_seq')"), std::vector<std::string>{"100"});
    EXPECT_EQ(msqlTableSequence(sock, "emp", &step, &value), 1);
    EXPECT_EQ(value, 105);
    // A table has one sequence, so a second create fails even with another step and start.
    EXPECT_EQ(msqlCreateSequence(sock, "emp", 1, 1), -1);
}

TEST_F(PgDefinitions, ADefinitionIsPartOfTheOpenTransaction) {
    const m_field_def field{"id", INT_TYPE, 0, 0};
    Run("begin");
    // PostgreSQL tables and sequences are transactional, so the rollback must remove both, along
    // with whatever the client keeps about the definition.
    ASSERT_EQ(msqlCreateTable(sock, "gone", 1, &field), 0) << Error();
    ASSERT_EQ(msqlCreateSequence(sock, "gone", 1, 1), 0) << Error();
    ASSERT_EQ(msqlRollback(sock), 0) << Error();
    EXPECT_EQ(msqlListDefinedFields(sock, "gone"), nullptr);
    // Null may be passed for the step and value when only the sequence's existence matters.
    EXPECT_EQ(msqlTableSequence(sock, "gone", nullptr, nullptr), 0);
}

TEST_F(PgDefinitions, NamesThatAreNotPlainAreRefusedBeforeTheServer) {
    // Pasted into a CREATE TABLE unchecked, this name would define two columns, id and x.
    const m_field_def bad{"id int, x", INT_TYPE, 0, 0};
    EXPECT_EQ(msqlCreateTable(sock, "t", 1, &bad), -1);
    EXPECT_EQ(msqlCreateSequence(sock, "t; drop", 1, 1), -1);
    EXPECT_EQ(msqlTableSequence(sock, "t'", nullptr, nullptr), -1);
    // The catalogue confirms that the refused create left no table behind.
    EXPECT_EQ(Rows("select count(*) from pg_catalog.pg_tables where tablename = 't'"),
              std::vector<std::string>{"0"});
}

}  // namespace
