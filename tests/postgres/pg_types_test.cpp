// The mSQL type code and length of each PostgreSQL type a result can have.
#include <gtest/gtest.h>

#include <string>

#include "tests/postgres/pg_test_support.h"

namespace {

// Pairs SQL expressions with the mSQL type code and length expected for them, and checks each pair
// with a one-row select on the fixture's connection. A second test compares the text in which
// values of several types arrive. Another type is covered by adding a row to the table.
struct TypeCase {
    const char *expression;
    int type;
    int length;
};

// Lengths taken from the values are those of the values given here.
const TypeCase kTypes[] = {
    {"1::int2", INT16_TYPE, 2},
    {"1::int4", INT_TYPE, 4},
    {"1::int8", INT64_TYPE, 8},
    {"1::oid", UINT_TYPE, 4},
    {"1.5::numeric(6,2)", REAL_TYPE, 8},
    {"1.5::float4", REAL_TYPE, 4},
    {"1.5::float8", REAL_TYPE, 8},
    {"1.5::money", MONEY_TYPE, 8},
    {"'ab'::char(5)", CHAR_TYPE, 5},
    {"'ab'::varchar(7)", CHAR_TYPE, 7},
    {"'abc'::varchar", CHAR_TYPE, 3},
    {"'abcd'::text", TEXT_TYPE, 4},
    {"'x'::name", CHAR_TYPE, 63},
    {"true", CHAR_TYPE, 1},
    {"'2024-12-24'::date", DATE_TYPE, 4},
    {"'10:11:12'::time", TIME_TYPE, 4},
    {"'2024-12-24 10:11:12'::timestamp", DATETIME_TYPE, 5},
    {"'2024-12-24 10:11:12'::timestamptz", DATETIME_TYPE, 5},
    {"'10.0.0.1'::inet", IPV4_TYPE, 4},
    {"'::1'::inet", IPV6_TYPE, 16},
    {"'10.0.0.0/8'::cidr", CIDR4_TYPE, 5},
    {"'2001:db8::/32'::cidr", CIDR6_TYPE, 17},
    {"'\\x0102'::bytea", BYTE_TYPE, 6},
    {"'{1,2}'::int[]", TEXT_TYPE, 5},
    {"'1 day'::interval", TEXT_TYPE, 5},
};

class PgTypes : public pgtest::PgTest {};

TEST_F(PgTypes, EachMapsToTheNearestMsqlType) {
    for (const TypeCase &c : kTypes) {
        ASSERT_EQ(Run(std::string("select ") + c.expression + " as v"), 1) << c.expression;
        m_result *result = msqlStoreResult();
        ASSERT_NE(result, nullptr);
        m_field *field = msqlFetchField(result);
        ASSERT_NE(field, nullptr);
        EXPECT_STREQ(field->name, "v");
        EXPECT_EQ(field->type, c.type) << c.expression;
        // A declared limit wins over the value: 'ab'::varchar(7) reports 7, whereas 'abc' as a
        // varchar without a limit reports its own 3. For bytea '\x0102' the 6 is the length of the
        // text form, not of the two bytes.
        EXPECT_EQ(field->length, c.length) << c.expression;
        msqlFreeResult(result);
    }
}

TEST_F(PgTypes, ValuesComeInTheServersTextForms) {
    // The numeric keeps the zero of its declared scale, and booleans arrive as single letters.
    EXPECT_EQ(Rows("select true, false, 1.50::numeric(6,2), '\\x0102'::bytea, "
                   "'2024-12-24'::date, null::int"),
              std::vector<std::string>{"t|f|1.50|\\x0102|2024-12-24|NULL"});
}

}  // namespace
