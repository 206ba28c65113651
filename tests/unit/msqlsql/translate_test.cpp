// Translations of mSQL statements for SQLite and their refusals, against
// a catalog held in memory.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/pass_through.h"
#include "msqlclient/sqlite/msqlsql/translate.h"

namespace {

using msql::lang::Translation;

class MemoryCatalog : public msql::lang::Catalog {
public:
    // Holds one table for each matter the translation treats apart: emp has typed fields and one
    // without a type, meas a REAL whose decimals are kept, and Emp a stored name that differs from
    // the shown one. In emp the first flag makes id refuse NULL. The fifth value in a field's list
    // marks kept decimals and the sixth gives its stored name.
    MemoryCatalog() {
        msql::lang::TableInfo emp{"emp",
                                  {{"id", {INT_TYPE, 4}, true, false},
                                   {"name", {CHAR_TYPE, 5}, false, false},
                                   {"hired", {DATE_TYPE, 4}, false, false},
                                   {"ip", {IPV4_TYPE, 4}, false, false},
                                   {"net", {CIDR4_TYPE, 5}, false, false},
                                   {"plain", {}, false, false}}};
        tables_["emp"] = emp;
        msql::lang::TableInfo meas{
            "meas",
            {{"id", {INT_TYPE, 4}, false, false}, {"v", {REAL_TYPE, 8}, false, false, true}}};
        tables_["meas"] = meas;
        // Stored beside "emp" under its name with its case.
        msql::lang::TableInfo other{"Emp",
                                    {{"id", {INT_TYPE, 4}, false, false},
                                     {"ID", {INT_TYPE, 4}, false, false, false, "ID:11"}},
                                    false,
                                    "Emp:100"};
        tables_["Emp"] = other;
        // Just emp has a sequence, so dropping it must clean that up too, while dropping Emp must
        // not.
        sequences_.insert("emp");
    }
    // EMP itself is not in the map; it plays a name that exists in another case alone, which is
    // refused with a different outcome from a name not known at all.
    bool HasTableInOtherCase(std::string_view name) override { return name == "EMP"; }
    // The lookup respects case, which keeps emp and Emp apart. The pointer is into the map and
    // stays good while the catalog lives.
    const msql::lang::TableInfo *Table(std::string_view name) override {
        auto found = tables_.find(std::string(name));
        return found == tables_.end() ? nullptr : &found->second;
    }
    // An index i is reported for any table, so creating i fails and dropping it works, and j does
    // the reverse.
    bool HasIndex(std::string_view, std::string_view index) override { return index == "i"; }
    bool HasSequence(std::string_view table) override {
        return sequences_.count(std::string(table)) > 0;
    }

private:
    std::map<std::string, msql::lang::TableInfo> tables_;
    std::set<std::string> sequences_;
};

// A new catalog for each call, so no statement depends on one before it.
Translation Translate(const char *text) {
    MemoryCatalog catalog;
    return msql::lang::Translate(text, catalog);
}

TEST(Translate, StatementsForSqlite) {
    // In msql_store the arguments after the value are the type code, the length and the name of
    // the field. The last is 0 for a bare placemarker and 1 for a field or a computed value.
    struct Case {
        const char *text, *sql;
    };
    // LIKE respects case in mSQL but not in SQLite, so it becomes GLOB: in 'A%_*' the % turns into
    // *, the _ into ?, and the literal * into [*]. CLIKE ignores case and becomes LIKE. Positions
    // in substr count from 0, hence the + 1. A limit of 0 means no limit, and an OFFSET alone
    // needs LIMIT -1 because SQLite takes no OFFSET without a LIMIT. 'abcdefg' is cut to the five
    // characters of name.
    const Case cases[] = {
        {"select * from emp", "SELECT * FROM \"emp\""},
        {"select name from emp where hired < '1-Feb-2000' # old ones",
         "SELECT \"name\" FROM \"emp\" WHERE \"hired\" < '2000-02-01'"},
        {"select name from emp where hired > '1-Jan-999' and hired <= '31-Dec-0050'",
         "SELECT \"name\" FROM \"emp\" WHERE \"hired\" > '0999-01-01' AND \"hired\" <= "
         "'0050-12-31'"},
        // Networks compare by what they hold.
        {"select id from emp where net <= '10.1.2.3/32' or net > '10.0.0.0/8' or '1.0.0.0/8' < net "
         "or net >= net",
         "SELECT \"id\" FROM \"emp\" WHERE msql_cidr_holds(\"net\", '010.001.002.003/32') OR "
         "(msql_cidr_holds('010.000.000.000/08', \"net\") AND \"net\" <> '010.000.000.000/08') OR "
         "(msql_cidr_holds('001.000.000.000/08', \"net\") AND '001.000.000.000/08' <> \"net\") OR "
         "msql_cidr_holds(\"net\", \"net\")"},
        {"select id from emp where net = '10.0.0.0/8' and net <> ?",
         "SELECT \"id\" FROM \"emp\" WHERE \"net\" = '010.000.000.000/08' AND \"net\" <> "
         "msql_store(?1, 19, 5, 'net', 0)"},
        {"select id from emp where name like 'A%_*'",
         "SELECT \"id\" FROM \"emp\" WHERE \"name\" GLOB 'A*?[*]'"},
        {"select id from emp where name not clike 'a%'",
         "SELECT \"id\" FROM \"emp\" WHERE \"name\" NOT LIKE 'a%' ESCAPE '\\'"},
        {"select id from emp where name rlike '^a' or name slike 'x'",
         "SELECT \"id\" FROM \"emp\" WHERE msql_rlike(\"name\", '^a') OR "
         "(msql_soundex(\"name\") = msql_soundex('x'))"},
        {"select id from emp where name = NULL and ip <> null",
         "SELECT \"id\" FROM \"emp\" WHERE \"name\" IS NULL AND \"ip\" IS NOT NULL"},
        {"select id from emp where ip in ('10.0.0.1', '9.9.9.9')",
         "SELECT \"id\" FROM \"emp\" WHERE \"ip\" IN ('010.000.000.001', '009.009.009.009')"},
        {"select id from emp limit 0", "SELECT \"id\" FROM \"emp\""},
        {"select id from emp offset 3", "SELECT \"id\" FROM \"emp\" LIMIT -1 OFFSET 3"},
        {"select id from emp order by id desc limit 2 offset 1",
         "SELECT \"id\" FROM \"emp\" ORDER BY \"id\" DESC LIMIT 2 OFFSET 1"},
        {"select _rowid, substr(name, 1, 2), length(name) 'len' from emp",
         "SELECT (rowid - 1) AS \"_rowid\", substr(\"name\", (1) + 1, 2) AS \"substr\", "
         "length(\"name\") AS \"len\" FROM \"emp\""},
        // mSQL's functions are named by themselves; those SQLite lacks are
        // the front end's.
        {"select replace(name, 'A', 'a'), abs(id), chop(name), translate(name, 'A-D', 'a-d'), "
         "soundex(name), mod(id, 3) from emp",
         "SELECT replace(\"name\", 'A', 'a') AS \"replace\", abs(\"id\") AS \"abs\", "
         "msql_chop(\"name\") AS \"chop\", msql_translate(\"name\", 'A-D', 'a-d') AS "
         "\"translate\", msql_soundex_code(\"name\") AS \"soundex\", ((\"id\") % (3)) AS \"mod\" "
         "FROM \"emp\""},
        {"select _seq from emp", "SELECT msql_next_sequence('emp') AS \"_seq\""},
        {"select e.id from emp e, emp f where e.id = f.id",
         "SELECT \"e\".\"id\" FROM \"emp\" AS \"e\", \"emp\" AS \"f\" WHERE \"e\".\"id\" = "
         "\"f\".\"id\""},
        // mSQL's own form of an alias, with or without blanks.
        {"select e.id, f.name from emp = e, emp=f, meas = m where e.id = f.id and m.id = e.id",
         "SELECT \"e\".\"id\", \"f\".\"name\" FROM \"emp\" AS \"e\", \"emp\" AS \"f\", \"meas\" AS "
         "\"m\" WHERE \"e\".\"id\" = \"f\".\"id\" AND \"m\".\"id\" = \"e\".\"id\""},
        {"insert into emp (id, name) values (1, 'abcdefg'), (-2, 'O\\'N')",
         "INSERT INTO \"emp\" (\"id\", \"name\") VALUES (1, 'abcde'), (-2, 'O''N')"},
        {"update emp set hired = hired, id = id + 1 where hired < ? and id = ?",
         "UPDATE \"emp\" SET \"hired\" = msql_store(\"hired\", 7, 4, 'hired', 1), \"id\" = "
         "msql_store(\"id\" + 1, 1, 4, 'id', 1) WHERE \"hired\" < msql_store(?1, 7, 4, 'hired', 0) "
         "AND \"id\" = ?2"},
        // Placemarkers are numbered as written, also where the select list
        // is read after the tables.
        {"select ?, id from emp where id = ? limit ?",
         "SELECT ?1 AS \"?\", \"id\" FROM \"emp\" WHERE \"id\" = ?2 LIMIT ?3"},
        // A REAL's literal keeps its decimals beside it, a bound value's
        // when it is bound; a computed value has none. They are read
        // after the columns shown.
        {"insert into meas values (1, 2.50), (2, -3), (3, 1.5e3), (4, ?), (5, NULL)",
         "INSERT INTO \"meas\" (\"id\", \"v\", \"v:decimals\") VALUES (1, 2.50, 2), (2, -3, 0), "
         "(3, 1.5e3, NULL), (4, msql_store(?1, 3, 8, 'v', 0), msql_decimals(?1)), (5, NULL, NULL)"},
        {"update meas set v = 0.125, id = 2 where v > 1.0",
         "UPDATE \"meas\" SET \"v\" = 0.125, \"v:decimals\" = 3, \"id\" = 2 WHERE \"v\" > 1.0"},
        {"update meas set v = v * 2",
         "UPDATE \"meas\" SET \"v\" = msql_store(\"v\" * 2, 3, 8, 'v', 1), \"v:decimals\" = NULL"},
        {"select * from meas", "SELECT \"id\", \"v\", \"v:decimals\" FROM \"meas\""},
        {"select m.*, emp.id from meas m, emp",
         "SELECT \"m\".\"id\", \"m\".\"v\", \"emp\".\"id\", \"m\".\"v:decimals\" FROM \"meas\" AS "
         "\"m\", "
         "\"emp\""},
        {"select v + 1, v 'x' from meas order by x",
         "SELECT \"v\" + 1 AS \"v + 1\", \"v\" AS \"x\", \"v:decimals\" FROM \"meas\" ORDER BY "
         "\"x\""},
        {"select Emp.id, e._rowid from Emp, Emp e where Emp.id = 1",
         "SELECT \"Emp:100\".\"id\", (\"e\".rowid - 1) AS \"_rowid\" FROM \"Emp:100\", \"Emp:100\" "
         "AS "
         "\"e\" WHERE \"Emp:100\".\"id\" = 1"},
        {"delete from Emp where id = 2", "DELETE FROM \"Emp:100\" WHERE \"id\" = 2"},
        {"select * from Emp where ID > 1 order by ID",
         "SELECT \"id\", \"ID:11\" AS \"ID\" FROM \"Emp:100\" WHERE \"ID:11\" > 1 ORDER BY "
         "\"ID:11\""},
        {"update Emp set ID = 2", "UPDATE \"Emp:100\" SET \"ID:11\" = 2"},
        {"select distinct v from meas",
         "SELECT DISTINCT \"v\", max(\"v:decimals\") OVER (PARTITION BY \"v\") FROM \"meas\""},
        {"update emp set hired = '29-Feb-2000' where id = 1",
         "UPDATE \"emp\" SET \"hired\" = '2000-02-29' WHERE \"id\" = 1"},
        {"delete from emp where ip = '1.2.3.4'",
         "DELETE FROM \"emp\" WHERE \"ip\" = '001.002.003.004'"},
    };
    // Two cases guard the number of rows. The _seq query drops its FROM, as otherwise the sequence
    // would advance once for each row of emp. With DISTINCT, the decimals are a maximum over equal
    // values of v; selected as they are, 2.5 stored with one decimal and with two would come out
    // as two rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Translation translation = Translate(c.text);
        // The error is printed on failure, since a refused statement leaves its reason there.
        EXPECT_EQ(translation.outcome, Translation::Run) << translation.error;
        EXPECT_EQ(translation.sql, c.sql);
    }
}

// The values bound to the first row of an INSERT are checked and
// converted as they are bound, the decimals of a REAL's bound after the
// placemarkers written; any other goes through msql_store.
TEST(Translate, BoundValuesOfTheFirstRow) {
    using msql::lang::BoundField;
    // `bound` lists what the caller must convert while binding: the placemarker's number, the type
    // and the name of the field, and for a REAL the extra placemarker that takes its decimals.
    struct Case {
        const char *text, *sql;
        std::vector<BoundField> bound;
    };
    // In the second case four placemarkers are written, so the decimals of the first row's v go to
    // ?5, while the second row works them out in SQL from ?4. A field without a type, like plain,
    // needs no entry. Neither does ? + 1, because the value to check is the sum and not what is
    // bound; nor do the placemarkers of an UPDATE.
    const Case cases[] = {
        {"insert into emp (id, hired, plain) values (?, ?, ?)",
         "INSERT INTO \"emp\" (\"id\", \"hired\", \"plain\") VALUES (?1, ?2, ?3)",
         {{1, {INT_TYPE, 4}, "id"}, {2, {DATE_TYPE, 4}, "hired"}}},
        {"insert into meas values (?, ?), (?, ?)",
         "INSERT INTO \"meas\" (\"id\", \"v\", \"v:decimals\") VALUES (?1, ?2, ?5), "
         "(msql_store(?3, 1, 4, 'id', 0), msql_store(?4, 3, 8, 'v', 0), msql_decimals(?4))",
         {{1, {INT_TYPE, 4}, "id"}, {2, {REAL_TYPE, 8}, "v", 5}}},
        {"insert into meas (v, id) values (? + 1, ?)",
         "INSERT INTO \"meas\" (\"v\", \"v:decimals\", \"id\") VALUES "
         "(msql_store(?1 + 1, 3, 8, 'v', 1), NULL, ?2)",
         {{2, {INT_TYPE, 4}, "id"}}},
        {"update meas set v = ? where id = ?",
         "UPDATE \"meas\" SET \"v\" = msql_store(?1, 3, 8, 'v', 0), \"v:decimals\" = "
         "msql_decimals(?1) WHERE \"id\" = ?2",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Translation translation = Translate(c.text);
        EXPECT_EQ(translation.outcome, Translation::Run) << translation.error;
        EXPECT_EQ(translation.sql, c.sql);
        // Fatal on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(translation.bound.size(), c.bound.size());
        for (std::size_t i = 0; i < c.bound.size(); ++i) {
            const BoundField &got = translation.bound[i], &want = c.bound[i];
            EXPECT_EQ(got.placemarker, want.placemarker);
            EXPECT_EQ(got.type.code, want.type.code);
            EXPECT_EQ(got.type.length, want.type.length);
            EXPECT_EQ(got.field, want.field);
            // Where a case gives no decimals placemarker, this compares the member's default, so
            // an unexpected one is caught as well.
            EXPECT_EQ(got.decimalsAt, want.decimalsAt);
        }
    }
}

// Asked to, the translation leaves literals compared with fields, and
// those an UPDATE stores, to placemarkers after those written, with the values they bind: an
// integer or a text, as the translation would have written them. A literal it would write otherwise
// (a REAL, a number past 64 bits, one not written as SQLite reads it), an INSERT's and a SELECT ...
// INTO's stay written.
TEST(Translate, LiftedLiterals) {
    // `literal` counts the statement's literals from 0, those left in place included. With v =
    // 2.5, id = 7 the 2.5 stays, so the lifted 7 is literal 1 but placemarker 1 too, as no
    // placemarker was written before it.
    struct Lifted {
        std::size_t literal;
        int placemarker;
        bool integer;
        std::string value;  // an integer's in decimal
    };
    // A null `sql` leaves the text unchecked for that case; what it lifts is still compared.
    struct Case {
        const char *text, *sql;
        std::vector<Lifted> lifted;
    };
    // Written placemarkers keep their numbers and lifted ones follow: the one ? in the second case
    // stays ?1, though it comes last, and -5 and 'it''s' become ?2 and ?3. The sign belongs to the
    // number. A date or address is lifted in its stored form, so 29-Feb-2000 is bound as
    // 2000-02-29. Literals stay where they meet a computed value, as in id + 1 = 2, where they
    // meet another literal, or where they stand in parentheses, as in (2).
    const Case cases[] = {
        {"select id from emp where id = 17",
         "SELECT \"id\" FROM \"emp\" WHERE \"id\" = ?1",
         {{0, 1, true, "17"}}},
        {"select id from emp where -5 < id and name = 'it''s' and id <> ?",
         "SELECT \"id\" FROM \"emp\" WHERE ?2 < \"id\" AND \"name\" = ?3 AND \"id\" <> ?1",
         {{0, 2, true, "-5"}, {1, 3, false, "it's"}}},
        {"update emp set name = 'x', hired = '1-Jan-2000' where hired = '29-Feb-2000' and id in "
         "(1, 2)",
         "UPDATE \"emp\" SET \"name\" = ?1, \"hired\" = ?2 WHERE \"hired\" = ?3 AND "
         "\"id\" IN (?4, ?5)",
         {{0, 1, false, "x"},
          {1, 2, false, "2000-01-01"},
          {2, 3, false, "2000-02-29"},
          {3, 4, true, "1"},
          {4, 5, true, "2"}}},
        {"update meas set v = 2.5, id = 7 where id = 1",
         "UPDATE \"meas\" SET \"v\" = 2.5, \"v:decimals\" = 1, \"id\" = ?1 WHERE \"id\" = ?2",
         {{1, 1, true, "7"}, {2, 2, true, "1"}}},
        {"delete from emp where ip = '1.2.3.4' or id between 3 and 4",
         "DELETE FROM \"emp\" WHERE \"ip\" = ?1 OR \"id\" BETWEEN ?2 AND ?3",
         {{0, 1, false, "001.002.003.004"}, {1, 2, true, "3"}, {2, 3, true, "4"}}},
        {"select id from emp where plain = 99999999999999999999 or plain = 007 or plain = 1.5 or "
         "id = (2)",
         "SELECT \"id\" FROM \"emp\" WHERE \"plain\" = 99999999999999999999 OR \"plain\" = 007 OR "
         "\"plain\" = 1.5 OR \"id\" = (2)",
         {}},
        {"select id from emp where id + 1 = 2 or 1 = 1",
         "SELECT \"id\" FROM \"emp\" WHERE \"id\" + 1 = 2 OR 1 = 1",
         {}},
        {"select v from meas where v = 2", nullptr, {}},
        {"insert into emp (id) values (1)", "INSERT INTO \"emp\" (\"id\") VALUES (1)", {}},
        {"select id into copy from emp where id = 1", nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MemoryCatalog catalog;
        // The third argument asks for lifting; the plain call at the end of the loop leaves it at
        // its default.
        Translation translation = msql::lang::Translate(c.text, catalog, true);
        if (c.sql) {
            EXPECT_EQ(translation.sql, c.sql);
        }
        // The two lists run side by side, entry i of one belonging to entry i of the other, so
        // both sizes must be right before the loop reads them.
        ASSERT_EQ(translation.lifted.size(), c.lifted.size());
        ASSERT_EQ(translation.liftedValues.size(), c.lifted.size());
        for (std::size_t i = 0; i < c.lifted.size(); ++i) {
            const msql::lang::Stored &value = translation.liftedValues[i];
            EXPECT_EQ(translation.lifted[i].literal, c.lifted[i].literal);
            EXPECT_EQ(translation.lifted[i].placemarker, c.lifted[i].placemarker);
            EXPECT_EQ(value.kind == msql::lang::Stored::Integer, c.lifted[i].integer);
            // The value sits in a different member for each kind, so the integer is turned into
            // decimal text to be compared with the table.
            EXPECT_EQ(c.lifted[i].integer ? std::to_string(value.integer) : value.text,
                      c.lifted[i].value);
        }
        // Not asked to, it lifts none.
        EXPECT_TRUE(msql::lang::Translate(c.text, catalog).lifted.empty());
    }
}

// The steps that keep row times for table `t`, which every CREATE TABLE is
// followed by.
std::vector<std::string> StampSteps(const std::string &t) {
    // Appended, not "literal" + string: GCC 12 at -O3 misreads the latter
    // as overlapping copies (-Wrestrict).
    auto text = [](std::initializer_list<std::string_view> parts) {
        // The pieces may be views of temporaries, which last until the end of the calling
        // expression; the joined copy is what outlives them.
        std::string joined;
        for (std::string_view part : parts) joined.append(part);
        return joined;
    };
    std::string stamps = text({"\"_msql_stamps_", t, "\""});
    // Shared by the insert and the update trigger. The ON CONFLICT part lets one statement serve
    // both: a row without a time gets one, and a row that has one gets it replaced.
    std::string_view row =
        " VALUES (new.rowid, CAST(strftime('%s', 'now') AS INTEGER))"
        " ON CONFLICT (row) DO UPDATE SET stamp = excluded.stamp; END";
    // The body ends with its own END, so this adds just the opening of the trigger. The table's
    // name is part of the trigger's, as trigger names are unique within a database.
    auto trigger = [&](std::string_view name, std::string_view when, std::string_view body) {
        return text({"CREATE TRIGGER \"_msql_stamp_", name, "_", t, "\" AFTER ", when, " ON \"", t,
                     "\" BEGIN ", body});
    };
    // The order matters: a stamp table left from an earlier table of this name goes first, then
    // the new one is made, then the triggers that write to it.
    return {
        text({"DROP TABLE IF EXISTS ", stamps}),
        text({"CREATE TABLE ", stamps, " (row INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)"}),
        trigger("insert", "INSERT", text({"INSERT INTO ", stamps, row})),
        trigger("update", "UPDATE", text({"INSERT INTO ", stamps, row})),
        trigger("delete", "DELETE", text({"DELETE FROM ", stamps, " WHERE row = old.rowid; END"}))};
}

// A definition's steps: `head`, the table's row-time steps, then `tail`.
std::vector<std::string> Steps(std::vector<std::string> head,
                               const std::vector<std::string> &stamps,
                               const std::vector<std::string> &tail = {}) {
    // `head` was passed by value, so it can be extended here without touching the caller's list.
    head.insert(head.end(), stamps.begin(), stamps.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A definition may need several SQLite statements, so it comes back as `steps` to be run in order,
// and not as the single `sql` of a query.
TEST(Translate, DefinitionsAreSteps) {
    struct Case {
        const char *text;
        std::vector<std::string> steps;
    };
    // A REAL field brings a second column for its decimals. SELECT ... INTO puts its INSERT after
    // the stamp steps, so the triggers already exist and the copied rows get their times. In the
    // new table the fields take the types of what was selected, name's CHAR(5) included, and
    // _rowid becomes an INT. Index names carry the table's name, as in emp.x, because SQLite keeps
    // one set of index names for the whole database while mSQL's belong to a table.
    const Case cases[] = {
        {"create table t (a int not null, b char(4), c text(), d uint64, e money)",
         Steps({"CREATE TABLE \"t\" (\"a\" INT NOT NULL, \"b\" CHAR(4), \"c\" TEXT(100), "
                "\"d\" UNSIGNED64 TEXT, \"e\" MONEY)"},
               StampSteps("t"))},
        {"create table r (v real not null)",
         Steps({"CREATE TABLE \"r\" (\"v\" REAL NOT NULL, \"v:decimals\" MSQL_DECIMALS)"},
               StampSteps("r"))},
        {"select emp.id, name 'who', _rowid, upper(name), v into t from emp, meas where emp.id > 1",
         Steps(
             {"CREATE TABLE \"t\" (\"id\" INT, \"who\" CHAR(5), \"_rowid\" INT, "
              "\"upper\" CHAR(10), \"v\" REAL, \"v:decimals\" MSQL_DECIMALS)"},
             StampSteps("t"),
             {"INSERT INTO \"t\" (\"id\", \"who\", \"_rowid\", \"upper\", \"v\", \"v:decimals\") "
              "SELECT "
              "\"emp\".\"id\", \"emp\".\"name\" AS \"who\", (\"emp\".rowid - 1) AS \"_rowid\", "
              "upper(\"emp\".\"name\") AS \"upper\", \"meas\".\"v\", \"meas\".\"v:decimals\" FROM "
              "\"emp\", \"meas\" WHERE \"emp\".\"id\" > 1"})},
        {"create unique cpi index x on emp (id, name)",
         {"CREATE UNIQUE INDEX \"emp.x\" ON \"emp\" (\"id\", \"name\")"}},
        {"drop index i from emp", {"DROP INDEX \"emp.i\""}},
        {"drop table emp",
         {"DROP TABLE \"emp\"", "DELETE FROM _msql_sequence WHERE tbl = 'emp'",
          "DROP TABLE IF EXISTS \"_msql_stamps_emp\""}},
        {"drop sequence from emp", {"DELETE FROM _msql_sequence WHERE tbl = 'emp'"}},
        {"drop table Emp",
         {"DROP TABLE \"Emp:100\"", "DROP TABLE IF EXISTS \"_msql_stamps_Emp:100\""}},
        {"create index j on Emp (id)", {"CREATE INDEX \"Emp:100.j\" ON \"Emp:100\" (\"id\")"}},
    };
    // Here the steps are compared as a whole list, so a step too many or out of order fails as
    // much as a wrong one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Translation translation = Translate(c.text);
        EXPECT_EQ(translation.outcome, Translation::Define) << translation.error;
        EXPECT_EQ(translation.steps, c.steps);
    }
}

TEST(Translate, RefusalsInMsqlWords) {
    // The outcome is checked beside the wording, because a statement can carry an mSQL error and
    // still be one to pass on, as "selec" does.
    struct Case {
        const char *text;
        Translation::Outcome outcome;
        const char *error;
    };
    const Case cases[] = {
        {"selec * from emp", Translation::PassOn, "syntax error. Line 1 near 'selec'"},
        {"select * from emp where", Translation::SyntaxError,
         "syntax error. Line 2 near '*end of input*'"},
        {"select *\nfrom emp\nwhere id = = 1", Translation::SyntaxError,
         "syntax error. Line 3 near '='"},
        {"select * from emp where\n", Translation::SyntaxError,
         "syntax error. Line 3 near '*end of input*'"},
        {"select name from emp where name = 'open", Translation::SyntaxError,
         "syntax error. Line 1 near '''"},
        {"create table t (a int primary key)", Translation::SyntaxError,
         "Primary keys are obsolete.  Use CREATE INDEX"},
        {"create table t (a varchar(3))", Translation::SyntaxError,
         "syntax error. Line 1 near 'varchar'"},
        {"select * from nosuch", Translation::UnknownName, "Unknown table \"nosuch\""},
        {"select * from EMP", Translation::Failed, "Unknown table \"EMP\""},
        {"select nosuch from emp", Translation::UnknownName, "Unknown field \"emp.nosuch\""},
        {"select ID from emp", Translation::Failed, "Unknown field \"emp.ID\""},
        {"select id from emp where nosuch = 1", Translation::UnknownName,
         "Unknown field \"nosuch\""},
        {"select id from emp order by nosuch", Translation::UnknownName,
         "Bad order field. Field \"nosuch\" was not selected"},
        {"select _nosuch from emp", Translation::Failed, "Unknown system variable \"_nosuch\""},
        {"select * from main.emp", Translation::SyntaxError, "syntax error. Line 1 near '.'"},
        {"insert into emp (name) values ('x')", Translation::Failed, "Field \"id\" cannot be null"},
        {"insert into emp (id) values ('x')", Translation::Failed,
         "Literal value for 'id' is wrong type"},
        {"insert into emp (id, hired) values (1, '1-FEB-2000')", Translation::Failed,
         "Invalid date format"},
        {"select id from emp where id = 'x'", Translation::Failed,
         "Bad type for comparison of 'id'"},
        {"create table emp (a int)", Translation::Failed, "Table \"emp\" exists"},
        {"create table t (a int, a int)", Translation::Failed, "Duplicate field name 'a'"},
        {"create sequence on emp", Translation::Failed, "Table 'emp' already has a sequence"},
        {"drop index j from emp", Translation::Failed, "Unknown index 'j' for 'emp'"},
        {"create index i on emp (id)", Translation::Failed, "Bad index name 'i'"},
        {"select id from emp a, emp b", Translation::Failed, "Reference to un-selected table \"\""},
        {"insert into emp values (1, 'x')", Translation::Failed, "Missing value for field 'hired'"},
        {"create index j on emp (id, nosuch)", Translation::Failed, "Unknown field 'nosuch'"},
        {"insert into emp (id, nosuch) values (1, 2)", Translation::Failed,
         "Unknown field \"emp.nosuch\""},
        {"insert into nosuch (id) values (1)", Translation::UnknownName,
         "Unknown table \"nosuch\""},
        {"drop index i", Translation::Failed, "syntax error. Line 2 near '*end of input*'"},
        {"drop index i;", Translation::Failed, "syntax error. Line 1 near ';'"},
        {"insert into emp (id) values (1, 2)", Translation::Failed,
         "Too many values for table \"emp\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Translation translation = Translate(c.text);
        // Not fatal, so a wrong outcome still shows the message that came with it.
        EXPECT_EQ(translation.outcome, c.outcome);
        EXPECT_EQ(translation.error, c.error);
    }
}

// Statements of SQLite's own dialect, some of which start with words mSQL knows as well, such as
// create, drop and select.
TEST(Translate, OtherStatementsPassOn) {
    for (const char *text :
         {"PRAGMA table_info(emp)", "BEGIN",
          "with x as (select 1) select *"
          " from x",
          "create view v as select 1", "drop table if exists emp", "explain select 1"}) {
        SCOPED_TRACE(text);
        Translation translation = Translate(text);
        // Either outcome will do. What the test rules out is that such a text is translated, taken
        // as a definition, or refused as Failed or UnknownName.
        EXPECT_TRUE(translation.outcome == Translation::PassOn ||
                    translation.outcome == Translation::SyntaxError);
    }
}

// What SQLite reads as written gets its literals in the stored forms of
// the fields they meet, or a refusal naming the field and the part.
TEST(TranslatePassThrough, LiteralsMeetingTypedFields) {
    // With no `refusal` given, the text must be accepted, whether or not it needs changes.
    struct Case {
        const char *text;
        const char *sql;  // "" = as written
        const char *refusal = nullptr;
    };
    // Changes are confined to literals that meet a typed field; the spelling around them stays,
    // keywords in lower case included. In the third case the alias e is declared in the second
    // half of the UNION but used in the first. The escape in 'it\'s' is rewritten as a doubled
    // quote because SQLite does not read backslashes. A REAL can be compared with 2.5, as in the
    // last case, but not filled by INSERT ... SELECT, which would leave its decimals column
    // without a value.
    const Case cases[] = {
        {"select id from emp where id in (select id from emp where name = 'x')", ""},
        {"select id from emp where id in (select id from emp where hired < '3-Dec-2026')",
         "select id from emp where id in (select id from emp where hired < '2026-12-03')"},
        {"select 1 from emp where '3-Dec-2026' > e.hired union select 2 from emp e",
         "select 1 from emp where '2026-12-03' > e.hired union select 2 from emp e"},
        {"with x as (select id from emp where hired between '1-Jan-2026' and '2-Jan-2026') "
         "select * from x",
         "with x as (select id from emp where hired between '2026-01-01' and '2026-01-02') "
         "select * from x"},
        {"select id from emp where ip not in ('10.0.0.1', '192.168.1.20') union select 1",
         "select id from emp where ip not in ('010.000.000.001', '192.168.001.020') union "
         "select 1"},
        {"insert into emp (id, hired) select 9, '2-Feb-2020'",
         "insert into emp (id, hired) select 9, '2020-02-02'"},
        {"select id from emp where name = 'it\\'s' union select 1",
         "select id from emp where name = 'it''s' union select 1"},
        {"select id from emp where hired < '33-Dec-2026' union select 1", "",
         "Invalid date format"},
        {"select id from emp where hired < ? union select 1", "",
         "The front end cannot translate a placemarker for field \"hired\" (DATE) in UNION: "
         "write the value in the statement"},
        {"select id from emp where upper(hired) = 'X' union select 1", "",
         "The front end cannot translate field \"hired\" (DATE) inside an expression in UNION "
         "beside a literal: compare the field itself with the literal"},
        {"create table x as select * from emp", "",
         "The front end cannot translate CREATE TABLE ... AS over field \"hired\" (DATE) of "
         "table \"emp\": the new table would lose the type; make it with CREATE TABLE, then fill "
         "it with INSERT ... SELECT"},
        {"insert into emp (id, hired) select id, name from emp", "",
         "The front end cannot translate INSERT ... SELECT of this value into field \"hired\" "
         "(DATE) of table \"emp\": select a literal or a field of the same type"},
        {"insert into meas select 1, 2.5", "",
         "The front end cannot translate INSERT ... SELECT into field \"v\" (REAL) of table "
         "\"meas\": it keeps the decimals of the values written; use INSERT ... VALUES"},
        {"select id from emp e, meas m where e.id = m.id and m.v > 2.5", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MemoryCatalog catalog;
        msql::lang::PassThrough out = msql::lang::TranslatePassThrough(c.text, catalog);
        // `refused` must be looked at first: an empty `sql` is expected both for a text that
        // stands as written and for one that is refused.
        EXPECT_EQ(out.refused, c.refusal != nullptr);
        EXPECT_EQ(out.error, c.refusal ? c.refusal : "");
        EXPECT_EQ(out.sql, c.sql);
    }
}

}  // namespace

// A table whose name another has in another case is stored under its name
// with its case, and so are the names made from it.
TEST(Translate, NamesInAnotherCaseAreStoredApart) {
    // The catalog reports that EMP has a namesake in another case. The stored name therefore gets
    // a digit for each character, 1 for a capital: EMP:111. SQLite ignores case in names, so EMP
    // and emp could not both exist without it.
    Translation translation = Translate("create table EMP (a int)");
    ASSERT_EQ(translation.outcome, Translation::Define) << translation.error;
    // Fatal, because step 2 is read below. Step 0 makes the table, step 1 drops old stamps and
    // step 2 makes the new stamp table.
    ASSERT_GE(translation.steps.size(), 3u);
    EXPECT_EQ(translation.steps[0], "CREATE TABLE \"EMP:111\" (\"a\" INT)");
    EXPECT_EQ(translation.steps[2],
              "CREATE TABLE \"_msql_stamps_EMP:111\" (row INTEGER PRIMARY KEY, stamp INTEGER NOT "
              "NULL)");
    translation = Translate("create table c (a int, A real, b int)");
    ASSERT_EQ(translation.outcome, Translation::Define) << translation.error;
    // The same holds for fields within one table: a comes first and keeps its name, while A is
    // stored as A:1. Its decimals column is named from the stored name, giving A:1:decimals, so it
    // cannot be confused with one for a field a.
    EXPECT_EQ(translation.steps[0],
              "CREATE TABLE \"c\" (\"a\" INT, \"A:1\" REAL, \"A:1:decimals\" MSQL_DECIMALS, \"b\" "
              "INT)");
    // One digit for each of the five characters, with 1 under the M; the underscore and the 9 have
    // no case and count as 0.
    EXPECT_EQ(msql::lang::CaseStoredName("e_Mp9"), "e_Mp9:00100");
    EXPECT_EQ(msql::lang::ShownName("e_Mp9:00100"), "e_Mp9");
    // Digits that are all 0 still fit a name in small letters, so they are taken off.
    EXPECT_EQ(msql::lang::ShownName("emp:000"), "emp");
    // Names that do not fit the pattern are shown unchanged: emp:0000 has four digits for three
    // characters, and emp:100 claims a capital where there is a small e. A bare colon and x: have
    // no digits at all.
    for (std::string_view other : {"emp", "emp:0000", "emp:100", "a:b:0", ":", "x:"})
        EXPECT_EQ(msql::lang::ShownName(other), other);
}
