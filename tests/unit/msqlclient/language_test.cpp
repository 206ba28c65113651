// mSQL's language through the C interface: the type codes and lengths of
// each type's fields, sequences through msqlGetSequenceInfo, and databases
// made before the language front end, whose values were stored as typed.
#include <sqlite3.h>

#include <cstdlib>
#include <span>

#include "test_support.h"

namespace {

using msqltest::Exec;
using msqltest::Query;
using msqltest::Row;
using msqltest::Rows;

class LanguageTest : public msqltest::ClientTest {};

TEST_F(LanguageTest, FieldTypesAndLengthsOfEachType) {
    int sock = Open();
    Exec(sock,
         "create table alltypes (i int, ui uint, i8 int8, i16 int16, i64 int64, u64 uint64,"
         " r real, c char(10), t text(20), m money, d date, tm time, ip ipv4, cidr cidr4,"
         " dt datetime, mt millitime, mdt millidatetime, ip6 ipv6, c6 cidr6, t0 text(),"
         " nn char(5) not null)");
    Exec(sock, "insert into alltypes (nn) values ('y')");
    struct Expected {
        const char *name;
        int type, length;
        const char *table = "alltypes";
        int flags = 0;
    };
    auto check = [sock](const char *query, std::span<const Expected> expected) {
        SCOPED_TRACE(query);
        ASSERT_EQ(msqlQuery(sock, query), 1);
        m_result *result = msqlStoreResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(msqlNumFields(result), static_cast<int>(expected.size()));
        for (const Expected &e : expected) {
            SCOPED_TRACE(e.name);
            m_field *field = msqlFetchField(result);
            ASSERT_NE(field, nullptr);
            EXPECT_STREQ(field->name, e.name);
            EXPECT_STREQ(field->table, e.table);
            EXPECT_EQ(field->type, e.type);
            EXPECT_EQ(field->length, e.length);
            EXPECT_EQ(field->flags, e.flags);
        }
        msqlFreeResult(result);
    };
    const Expected columns[] = {
        {"i", INT_TYPE, 4},
        {"ui", UINT_TYPE, 4},
        {"i8", INT8_TYPE, 1},
        {"i16", INT16_TYPE, 2},
        {"i64", INT64_TYPE, 8},
        {"u64", UINT64_TYPE, 8},
        {"r", REAL_TYPE, 8},
        {"c", CHAR_TYPE, 10},
        {"t", TEXT_TYPE, 20},
        {"m", MONEY_TYPE, 4},
        {"d", DATE_TYPE, 4},
        {"tm", TIME_TYPE, 4},
        {"ip", IPV4_TYPE, 4},
        {"cidr", CIDR4_TYPE, 5},
        {"dt", DATETIME_TYPE, 5},
        {"mt", MILLITIME_TYPE, 4},
        {"mdt", MILLIDATETIME_TYPE, 6},
        {"ip6", IPV6_TYPE, 16},
        {"c6", CIDR6_TYPE, 17},
        {"t0", TEXT_TYPE, 100},
        {"nn", CHAR_TYPE, 5, "alltypes", NOT_NULL_FLAG},
    };
    check("select * from alltypes", columns);
    // Read through an alias, the fields are the alias's.
    std::vector<Expected> aliasedAll(std::begin(columns), std::end(columns));
    for (Expected &e : aliasedAll) e.table = "a";
    check("select * from alltypes a", aliasedAll);
    const Expected joined[] = {{"i", INT_TYPE, 4, "a"},
                               {"nn", CHAR_TYPE, 5, "b", NOT_NULL_FLAG},
                               {"c", CHAR_TYPE, 10, "alltypes"}};
    check("select a.i, b.nn, alltypes.c from alltypes a, alltypes b, alltypes", joined);
    // System variables and function results, as mSQL describes them; a
    // function's text result has room for twice its argument's declared
    // length, or is as long as its longest value when the argument has none.
    const Expected computed[] = {
        {"_rowid", INT_TYPE, 4, "alltypes", NOT_NULL_FLAG},
        {"_timestamp", INT_TYPE, 4},
        {"_sysdate", DATE_TYPE, 4},
        {"_systime", TIME_TYPE, 4},
        {"_user", CHAR_TYPE, 16},
        {"len", INT64_TYPE, 8, ""},
        {"upper", CHAR_TYPE, 10, ""},
        {"i", INT_TYPE, 4},
        {"lower", CHAR_TYPE, 40, ""},
        {"substr", CHAR_TYPE, 200, ""},
        {"upper", CHAR_TYPE, 2, ""},
    };
    check(
        "select _rowid, _timestamp, _sysdate, _systime, _user, length(nn) 'len', upper(nn), i,"
        " lower(t), substr(t0, 1, 2), upper('ab') from alltypes",
        computed);
    const Expected aliased[] = {{"_rowid", INT_TYPE, 4, "a", NOT_NULL_FLAG}};
    check("select a._rowid from alltypes a", aliased);
}

// mSQL's UINT holds more than the int of m_seq: such a value is told, never
// read back as another number.
TEST_F(LanguageTest, SequenceInfoBeyondAnIntIsRefused) {
    int sock = Open();
    Exec(sock, "create table big (id int)");
    EXPECT_EQ(Exec(sock, "create sequence on big value 3000000000"), 1);
    EXPECT_EQ(msqlGetSequenceInfo(sock, "big"), nullptr);
    EXPECT_EQ(msqltest::ErrorText(),
              "The sequence on 'big' holds 3000000000, more than the sequence information holds");
    EXPECT_EQ(Rows(sock, "select _seq from big"), std::vector<Row>{{"3000000000"}});
}

TEST_F(LanguageTest, SequenceInfo) {
    int sock = Open();
    Exec(sock, "create table emp (id int)");
    EXPECT_EQ(msqlGetSequenceInfo(sock, "emp"), nullptr);
    EXPECT_EQ(msqltest::ErrorText(), "No sequence defined on 'emp'");
    EXPECT_EQ(Exec(sock, "create sequence on emp step 5 value 100"), 1);
    m_seq *sequence = msqlGetSequenceInfo(sock, "emp");
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->step, 5);
    EXPECT_EQ(sequence->value, 100);
    std::free(sequence);
    EXPECT_EQ(Rows(sock, "select _seq from emp"), std::vector<Row>{{"100"}});
    EXPECT_EQ(Rows(sock, "select _seq from emp"), std::vector<Row>{{"105"}});
    sequence = msqlGetSequenceInfo(sock, "emp");
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->value, 110);
    std::free(sequence);
    // The table that keeps the sequences is not one of the database's.
    m_result *tables = msqlListTables(sock);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(msqlNumRows(tables), 1);
    m_row row = msqlFetchRow(tables);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "emp");
    msqlFreeResult(tables);
    // A table dropped takes its sequence along.
    EXPECT_EQ(Exec(sock, "drop table emp"), 1);
    Exec(sock, "create table emp (id int)");
    EXPECT_EQ(Query(sock, "select _seq from emp").error, "No sequence defined for this table");
}

// Values written by plain SQLite SQL before the front end: dates as typed,
// money with more decimals, reals without their literals' decimals. They
// read in mSQL's text forms all the same (a real in its shortest form).
TEST_F(LanguageTest, ValuesStoredAsTypedReadInTheirTextForms) {
    int sock = Open();
    msqlClose(sock);
    connections_.clear();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((DataDir() + "/test.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE old (d date, m money, r real);"
                           " INSERT INTO old VALUES ('3-Mar-2001', 12.345, 1.0),"
                           " ('1-Jan-99', 900, 2.50), ('someday', '12.3x', NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    sock = Open();
    EXPECT_EQ(Rows(sock, "select d, m, r from old"),
              (std::vector<Row>{{"03-Mar-2001", "12.34", "1"},
                                {"01-Jan-2099", "900.00", "2.5"},
                                {"someday", "12.3x", std::nullopt}}));
    // New rows go in the stored form beside them.
    Exec(sock, "insert into old values ('4-Mar-2001', 1, 3.50)");
    EXPECT_EQ(Rows(sock, "select d, r from old where d = '4-Mar-2001'"),
              (std::vector<Row>{{"04-Mar-2001", "3.5"}}));
    EXPECT_EQ(Rows(sock, "select * from old where r > 3"),
              (std::vector<Row>{{"04-Mar-2001", "1.00", "3.5"}}));
}

}  // namespace
