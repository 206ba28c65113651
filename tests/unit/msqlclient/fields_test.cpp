// fields_test.cpp - field descriptions: type codes and lengths for every
// declared type and for expressions, NOT NULL and unique flags, names and
// tables, and the field cursor.
#include "msqlclient/sqlite/field_types.h"
#include "test_support.h"

namespace msqltest {
namespace {

using FieldsTest = ClientTest;

// The strings are copies, so a FieldInfo can still be used after Fields has freed the result it
// came from.
struct FieldInfo {
    std::string name, table;
    int type, length, flags;
};

// Runs the query and takes its result through the call without a handle, which hands out the
// result of the last query. On a null result the vector comes back empty, so callers assert the
// size before they index it.
std::vector<FieldInfo> Fields(int sock, const std::string &text) {
    std::vector<FieldInfo> fields;
    EXPECT_GE(msqlQuery(sock, text.c_str()), 0) << text << ": " << ErrorText();
    m_result *result = msqlStoreResult();
    EXPECT_NE(result, nullptr);
    if (!result) return fields;
    while (m_field *field = msqlFetchField(result))
        fields.push_back({field->name, field->table, field->type, field->length, field->flags});
    // The walk with msqlFetchField must end after as many fields as the result says it has.
    EXPECT_EQ(static_cast<int>(fields.size()), msqlNumFields(result));
    msqlFreeResult(result);
    return fields;
}

// The first value of each row of a catalogue result; the result is freed.
std::vector<std::string> Listed(m_result *result) {
    std::vector<std::string> values;
    // A null result fails the test here even where the caller expects an empty list. "No rows" and
    // "no result" are thus kept apart.
    EXPECT_NE(result, nullptr) << ErrorText();
    if (!result) return values;
    while (m_row row = msqlFetchRow(result)) values.push_back(row[0] ? row[0] : "(null)");
    msqlFreeResult(result);
    return values;
}

// "table.name" of each field msqlListFields gives for `table`.
std::vector<std::string> ListedFields(int sock, const char *table) {
    std::vector<std::string> names;
    m_result *result = msqlListFields(sock, table);
    EXPECT_NE(result, nullptr) << ErrorText();
    if (!result) return names;
    // The indexes of the table come through this cursor as well, after its columns, so an index
    // `i` on `items` appears as "items.i".
    while (m_field *field = msqlFetchField(result))
        names.push_back(std::string(field->table) + "." + field->name);
    msqlFreeResult(result);
    return names;
}

// One table gets a column for each case, so a single SELECT * describes them all, and the position
// in `cases` is the position in the result.
TEST_F(FieldsTest, DeclaredTypes) {
    struct Case {
        const char *declared;
        const char *value;  // SQL literal stored in the column
        int type, length;
    };
    // A declared length wins over the stored value: CHAR(10) holding 'abc' gives 10. TEXT without
    // a length takes it from the value instead, and 'seven c' has 7 characters.
    const Case cases[] = {
        {"INT", "1", INT_TYPE, 4},
        {"INTEGER", "1", INT_TYPE, 4},
        {"SMALLINT", "1", INT_TYPE, 4},
        {"BIGINT", "1", INT_TYPE, 4},
        {"CHAR(10)", "'abc'", CHAR_TYPE, 10},
        {"VARCHAR(30)", "'abc'", CHAR_TYPE, 30},
        {"varchar ( 5 )", "'abc'", CHAR_TYPE, 5},
        {"REAL", "1.5", REAL_TYPE, 8},
        {"FLOAT", "1.5", REAL_TYPE, 8},
        {"DOUBLE", "1.5", REAL_TYPE, 8},
        {"IDENT", "1", IDENT_TYPE, 4},
        {"TEXT", "'seven c'", TEXT_TYPE, 7},
        {"TEXT(100)", "'abc'", TEXT_TYPE, 100},
        {"DATE", "'31-Jan-2024'", DATE_TYPE, 4},
        {"UINT", "7", UINT_TYPE, 4},
        {"MONEY", "9.99", MONEY_TYPE, 4},
        {"TIME", "'12:30:00'", TIME_TYPE, 4},
    };
    int sock = Open();
    std::string columns, values;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Builds "c0 INT, c1 INTEGER, c2 SMALLINT" and so on. The first column gets no comma, and
        // the number in the name is the index of the case.
        columns += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
        values += (i ? ", " : "") + std::string(cases[i].value);
    }
    Exec(sock, "CREATE TABLE typed (" + columns + ")");
    Exec(sock, "INSERT INTO typed VALUES (" + values + ")");
    std::vector<FieldInfo> fields = Fields(sock, "SELECT * FROM typed");
    ASSERT_EQ(fields.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].declared);
        EXPECT_EQ(fields[i].name, std::string("c").append(std::to_string(i)));
        EXPECT_EQ(fields[i].table, "typed");
        EXPECT_EQ(fields[i].type, cases[i].type);
        EXPECT_EQ(fields[i].length, cases[i].length);
        // No column was declared with a constraint and the table has no index, so neither flag may
        // appear.
        EXPECT_EQ(fields[i].flags, 0);
    }
}

// Calls the mapping directly, without a connection or a table, so declarations can be tried that
// need no stored value.
TEST(FieldTypes, OtherDeclarationsFollowSqliteAffinity) {
    struct Case {
        const char *declared;
        int type, length;
        // The first says that the type is fixed but the length must be found in the values, as for
        // CHAR without a number; the second that the type itself must be found there.
        bool lengthFromValues, fromValues;
    };
    const Case cases[] = {
        {"NVARCHAR(9)", CHAR_TYPE, 9, false, false},       {"CHAR", CHAR_TYPE, 0, true, false},
        {"UNSIGNED BIG INT", INT_TYPE, 4, false, false},   {"CLOB", CHAR_TYPE, 0, true, false},
        {"DOUBLE PRECISION", REAL_TYPE, 8, false, false},  {"money", MONEY_TYPE, 4, false, false},
        {"DATETIME", DATETIME_TYPE, 5, false, false},      {"INT8", INT8_TYPE, 1, false, false},
        {"UNSIGNED64 TEXT", UINT64_TYPE, 8, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declared);
        msql::DeclaredType mapped = msql::MapDeclaredType(c.declared);
        EXPECT_EQ(mapped.fromValues, c.fromValues);
        EXPECT_EQ(mapped.type, c.type);
        EXPECT_EQ(mapped.lengthFromValues, c.lengthFromValues);
        // Where the length comes from the values, the 0 in the table is only a filler and is not
        // compared.
        if (!c.lengthFromValues) {
            EXPECT_EQ(mapped.length, c.length);
        }
    }
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // let the compiler deduce it. A null declaration is a case of its own, next to the empty one.
    for (const char *declared :
         {static_cast<const char *>(nullptr), "", "BLOB", "NUMERIC", "BOOLEAN"}) {
        SCOPED_TRACE(declared ? declared : "(null)");
        EXPECT_TRUE(msql::MapDeclaredType(declared).fromValues);
    }
}

TEST_F(FieldsTest, ExpressionsTakeTheirTypeFromValues) {
    struct Case {
        const char *text;
        int type, length;
    };
    // Mixed rows settle on one type: an integer and a real give REAL, a number and a text give
    // CHAR. The length is that of the longest value, so 'ab', NULL and 'abcd' give 4. With no
    // rows, or only NULL, the type is NULL_TYPE with length 0.
    const Case cases[] = {
        {"SELECT 1 + 1", INT_TYPE, 4},
        {"SELECT 2.5", REAL_TYPE, 8},
        {"SELECT 'abc' || 'de'", CHAR_TYPE, 5},
        {"SELECT NULL", NULL_TYPE, 0},
        {"SELECT 1 UNION ALL SELECT 2.5", REAL_TYPE, 8},
        {"SELECT 1 UNION ALL SELECT 'long text'", CHAR_TYPE, 9},
        {"SELECT 'ab' UNION ALL SELECT NULL UNION ALL SELECT 'abcd'", CHAR_TYPE, 4},
        {"SELECT 1 WHERE 0", NULL_TYPE, 0},
        {"SELECT x'414243'", CHAR_TYPE, 3},
    };
    int sock = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<FieldInfo> fields = Fields(sock, c.text);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].type, c.type);
        EXPECT_EQ(fields[0].length, c.length);
        // An expression belongs to no table and has an empty name for it, not a null one, since
        // Fields copies the pointer into a string.
        EXPECT_EQ(fields[0].table, "");
        EXPECT_EQ(fields[0].flags, 0);
    }
    // A column without a declared type is typed by its values too.
    Exec(sock, "CREATE TABLE loose (a, b BLOB)");
    // The stored 3 makes `a` an INT and 'xyz' makes `b` a CHAR of length 3. Unlike an expression,
    // such a column still names its table.
    Exec(sock, "INSERT INTO loose VALUES (3, 'xyz')");
    std::vector<FieldInfo> fields = Fields(sock, "SELECT a, b FROM loose");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].type, INT_TYPE);
    EXPECT_EQ(fields[1].type, CHAR_TYPE);
    EXPECT_EQ(fields[1].length, 3);
    EXPECT_EQ(fields[1].table, "loose");
}

// A field counts as unique when it takes part in a unique index or key, even if its own values may
// repeat: `a` has the flag through UNIQUE (a, b) alone.
TEST_F(FieldsTest, NotNullAndUniqueFlags) {
    int sock = Open();
    Exec(sock,
         "CREATE TABLE f (id INTEGER PRIMARY KEY, code CHAR(5) NOT NULL UNIQUE, "
         "name TEXT NOT NULL, note TEXT, serial INT, a INT, b INT, UNIQUE (a, b))");
    Exec(sock, "CREATE UNIQUE INDEX f_serial ON f (serial)");
    Exec(sock, "CREATE INDEX f_note ON f (note)");  // not unique
    Exec(sock, "CREATE TABLE pair (x INT, y INT NOT NULL, PRIMARY KEY (x, y)) WITHOUT ROWID");
    struct Case {
        const char *text;
        int flags;
    };
    // The key `id` is unique but not flagged NOT NULL, since the statement does not say so. Adding
    // 0 to it makes an expression, and the flags are gone.
    const Case cases[] = {
        {"SELECT id FROM f", UNIQUE_FLAG},
        {"SELECT code FROM f", NOT_NULL_FLAG | UNIQUE_FLAG},
        {"SELECT name FROM f", NOT_NULL_FLAG},
        {"SELECT note FROM f", 0},
        {"SELECT serial FROM f", UNIQUE_FLAG},
        {"SELECT a FROM f", UNIQUE_FLAG},
        {"SELECT x FROM pair", NOT_NULL_FLAG | UNIQUE_FLAG},  // WITHOUT ROWID keys are NOT NULL
        {"SELECT y FROM pair", NOT_NULL_FLAG | UNIQUE_FLAG},
        {"SELECT id + 0 FROM f", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<FieldInfo> fields = Fields(sock, c.text);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].flags, c.flags);
    }
}

// The flags follow the indexes as they are when the query runs: made or
// dropped by this connection or by another, on a table or a temporary one
// (whose schema has a version of its own).
TEST_F(FieldsTest, UniqueFlagsFollowTheIndexes) {
    int sock = Open();
    // Both connections are on the same database, so an index made or dropped through one changes
    // what the other must report. The temporary table `h` is seen only by the connection that made
    // it.
    int other = Open();
    Exec(sock, "CREATE TABLE g (a INT, b INT)");
    Exec(sock, "CREATE TEMP TABLE h (c INT)");
    struct Step {
        int sock;
        const char *change;  // run before the queries, or null
        int a, c;            // the flags of g.a and of h.c then
    };
    // The steps build on each other and must stay in this order. The flag of `a` goes 0, set, set,
    // 0 and set again; the last time it comes from g_ab, where `a` is only the second field.
    const Step steps[] = {
        {sock, nullptr, 0, 0},
        {sock, "CREATE UNIQUE INDEX g_a ON g (a)", UNIQUE_FLAG, 0},
        {sock, "CREATE UNIQUE INDEX h_c ON h (c)", UNIQUE_FLAG, UNIQUE_FLAG},
        {other, "DROP INDEX g_a FROM g", 0, UNIQUE_FLAG},
        {other, "CREATE UNIQUE INDEX g_ab ON g (b, a)", UNIQUE_FLAG, UNIQUE_FLAG},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.change ? step.change : "before any index");
        if (step.change) Exec(step.sock, step.change);
        // The second run repeats the queries with nothing changed in between, so an answer kept
        // from the first run and one worked out anew must both be right.
        for (int run = 0; run < 2; ++run) {
            // The question is always put through `sock`, also after `other` made the change, so
            // `sock` has to notice a change it did not make itself.
            std::vector<FieldInfo> fields = Fields(sock, "SELECT a FROM g");
            ASSERT_EQ(fields.size(), 1u);
            EXPECT_EQ(fields[0].flags, step.a);
            fields = Fields(sock, "SELECT c FROM h");
            ASSERT_EQ(fields.size(), 1u);
            EXPECT_EQ(fields[0].flags, step.c);
        }
    }
}

TEST_F(FieldsTest, NamesAndTablesAsTheEngineReports) {
    int sock = Open();
    Exec(sock, "CREATE TABLE Items (MixedCase INT, plain TEXT)");
    Exec(sock, "CREATE VIEW item_view AS SELECT plain FROM Items");
    struct Case {
        const char *text, *name, *table;
    };
    // A field read through a view names the table beneath it, Items, while a field read through a
    // table alias names the alias. A computed column has its own text as name and no table.
    const Case cases[] = {
        {"SELECT MixedCase FROM Items", "MixedCase", "Items"},
        {"SELECT MixedCase AS lower FROM Items", "lower", "Items"},
        {"SELECT x.plain AS Label FROM Items AS x", "Label", "x"},  // the alias, as mSQL says
        {"SELECT plain FROM item_view", "plain", "Items"},
        {"SELECT count(*) FROM Items", "count(*)", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<FieldInfo> fields = Fields(sock, c.text);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].name, c.name);
        EXPECT_EQ(fields[0].table, c.table);
    }
}

// Names of tables and fields are case-sensitive, as in mSQL.
TEST_F(FieldsTest, NamesAreCaseSensitive) {
    int sock = Open();
    Exec(sock, "CREATE TABLE Items (MixedCase INT)");
    EXPECT_EQ(Query(sock, "SELECT MixedCase FROM items").error, "Unknown table \"items\"");
    EXPECT_EQ(Query(sock, "SELECT mixedcase FROM Items").error,
              "Unknown field \"Items.mixedcase\"");
    // For an unknown table the field list is a null result with a message. The index list further
    // down behaves differently.
    EXPECT_EQ(msqlListFields(sock, "items"), nullptr);
    EXPECT_EQ(ErrorText(), "Unknown table \"items\"");

    // Another table may have the name in another case; each lists and
    // describes as itself.
    Exec(sock, "create table items (low char(3))");
    Exec(sock, "create index i on items (low)");
    Exec(sock, "insert into items values ('abc')");
    std::vector<FieldInfo> fields = Fields(sock, "select * from items");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].table, "items");
    // Items has no rows, so this join returns none, yet its field must be described, and the table
    // must be the one in lower case.
    fields = Fields(sock, "select low from items, Items where MixedCase = 1");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].table, "items");
    EXPECT_EQ(Listed(msqlListTables(sock)), (std::vector<std::string>{"Items", "items"}));
    EXPECT_EQ(ListedFields(sock, "items"), (std::vector<std::string>{"items.low", "items.i"}));
    EXPECT_EQ(Listed(msqlListIndex(sock, "items", "i")),
              (std::vector<std::string>{"btree", "1", "1", "low"}));
    // An unknown table gives an index list without rows, but not a null result, or Listed would
    // fail the test.
    EXPECT_EQ(Listed(msqlListIndex(sock, "ITEMS", "i")), std::vector<std::string>{});
}

// Fields whose names differ in case only are fields of their own.
TEST_F(FieldsTest, FieldsInAnotherCaseAreFieldsOfTheirOwn) {
    int sock = Open();
    // Three fields that a comparison without regard to case would take for one. Their types
    // differ, so a mix-up shows in the values as well as in the names.
    Exec(sock, "create table f (a int, A char(3) not null, aA real)");
    Exec(sock, "insert into f values (1, 'one', 1.50)");
    // The field list is in another order than the table: 'two' goes to `A`, the first 2 to `a` and
    // the last to `aA`.
    Exec(sock, "insert into f (A, a, aA) values ('two', 2, 2)");
    Exec(sock, "create index i on f (A)");
    std::vector<FieldInfo> fields = Fields(sock, "select * from f");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "a");
    EXPECT_EQ(fields[1].name, "A");
    EXPECT_EQ(fields[1].flags, NOT_NULL_FLAG);
    EXPECT_EQ(fields[2].name, "aA");
    // Sorting by `A` compares the texts, and 'two' comes before 'one' when descending. The real
    // keeps the decimals it was given, 1.50, and 2 gets none.
    EXPECT_EQ(Rows(sock, "select * from f order by A desc"),
              (std::vector<Row>{{"2", "two", "2"}, {"1", "one", "1.50"}}));
    EXPECT_EQ(Rows(sock, "select A, a from f where A = 'two'"), (std::vector<Row>{{"two", "2"}}));
    // Both fields are set in one statement: the row had a = 2 and A = 'two', and the next query
    // finds it by the new `a`.
    EXPECT_EQ(Exec(sock, "update f set A = 'six', a = 6 where A = 'two'"), 1);
    EXPECT_EQ(Rows(sock, "select f.A from f where a = 6"), (std::vector<Row>{{"six"}}));
    EXPECT_EQ(Query(sock, "update f set A = NULL").error, "Field \"A\" cannot be null");
    // `AA` matches none of a, A and aA exactly, so it is unknown and does not fall to one of them.
    EXPECT_EQ(Query(sock, "select AA from f").error, "Unknown field \"f.AA\"");
    // SQL beyond mSQL's is refused where SQLite would take the other field.
    EXPECT_EQ(Query(sock, "select A from f union select A from f").error,
              "syntax error. Line 1 near 'select'");
    // This union does run. Its real comes back as 1.5, where the plain select above gave 1.50.
    EXPECT_EQ(Rows(sock, "select aA from f union select aA from f"),
              (std::vector<Row>{{"1.5"}, {"2"}}));
    EXPECT_EQ(ListedFields(sock, "f"), (std::vector<std::string>{"f.a", "f.A", "f.aA", "f.i"}));
    EXPECT_EQ(Listed(msqlListIndex(sock, "f", "i")),
              (std::vector<std::string>{"btree", "2", "1", "A"}));
    // The same name in the same case is still a duplicate; only a difference in case makes two
    // fields.
    EXPECT_EQ(Query(sock, "create table g (b int, b char(3))").error, "Duplicate field name 'b'");
}

// Positions count from 0. A seek past the last field leaves the cursor at the end, where a fetch
// gives null, and a negative one goes to the first field.
TEST_F(FieldsTest, FieldCursor) {
    int sock = Open();
    Exec(sock, "SELECT 1 AS a, 2 AS b, 3 AS c");
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumFields(result), 3);
    EXPECT_STREQ(msqlFetchField(result)->name, "a");
    EXPECT_STREQ(msqlFetchField(result)->name, "b");
    EXPECT_STREQ(msqlFetchField(result)->name, "c");
    EXPECT_EQ(msqlFetchField(result), nullptr);
    msqlFieldSeek(result, 1);
    EXPECT_STREQ(msqlFetchField(result)->name, "b");
    msqlFieldSeek(result, 0);
    EXPECT_STREQ(msqlFetchField(result)->name, "a");
    // With three fields, position 3 is just past the last one; 99 further down must act the same.
    msqlFieldSeek(result, 3);
    EXPECT_EQ(msqlFetchField(result), nullptr);
    msqlFieldSeek(result, 99);
    EXPECT_EQ(msqlFetchField(result), nullptr);
    msqlFieldSeek(result, -5);
    EXPECT_STREQ(msqlFetchField(result)->name, "a");
    // The field cursor does not move the row cursor.
    m_row row = msqlFetchRow(result);
    // The field cursor has been to the end and back by now, and the single row must still be there
    // to fetch.
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[2], "3");
    msqlFreeResult(result);
}

// A failed call can give a null result, so code that passes it on without a check gets null, 0 or
// no effect.
TEST(NullResult, EveryFunctionAcceptsIt) {
    EXPECT_EQ(msqlFetchRow(nullptr), nullptr);
    EXPECT_EQ(msqlFetchField(nullptr), nullptr);
    EXPECT_EQ(msqlNumRows(nullptr), 0);
    EXPECT_EQ(msqlNumFields(nullptr), 0);
    // These two return nothing; the test is that they come back at all.
    msqlFieldSeek(nullptr, 1);
    msqlFreeResult(nullptr);
}

}  // namespace
}  // namespace msqltest
