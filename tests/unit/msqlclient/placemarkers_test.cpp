// The placemarker scan: which `?` are placemarkers, and which named forms
// are found, in each engine's quoting.
#include "msqlclient/placemarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using msql::Quoting;

struct Case {
    const char *text;
    std::vector<std::size_t> msql;      // offsets found with mSQL's quoting
    std::vector<std::size_t> postgres;  // with PostgreSQL's
    const char *named;                  // the same in both unless namedPg is given
    const char *namedPg = nullptr;
};

// One row per quoting form; where the engines' languages differ, so do the
// columns.
TEST(FindPlacemarkers, FollowsEachEnginesQuoting) {
    const Case cases[] = {
        {"select 1", {}, {}, ""},
        {"insert into t values (?, ?)", {22, 25}, {22, 25}, ""},
        {"?", {0}, {0}, ""},
        // '...': a doubled quote in both; a backslash escapes in mSQL only.
        {"select 'it''s ?' , ?", {19}, {19}, ""},
        {"select 'it\\'s ?' , ?", {19}, {14}, ""},
        {"select 'a \\\\' , ?", {16}, {16}, ""},
        {"select 'x\\' , ?", {}, {14}, ""},
        // E'...': backslash escapes in both.
        {"select E'a\\'?' , ?", {17}, {17}, ""},
        {"select e'x' || 'b\\' , ?", {}, {22}, ""},
        // Quoted names.
        {"select \"?\", ?", {12}, {12}, ""},
        {"select \"a\"\"?\", ?", {15}, {15}, ""},
        {"select `?`, ?", {12}, {8, 12}, ""},
        // Brackets quote nothing: PostgreSQL's arrays.
        {"select array[?, ?]", {13, 16}, {13, 16}, ""},
        {"select a[1:n], ?", {15}, {15}, ":n", ""},
        // Dollar quotes are PostgreSQL's.
        {"select $$ ? $$, $a$ ? $a$, ?", {10, 20, 27}, {27}, "$a", ""},
        {"select a$b, ?", {12}, {12}, ""},
        // Comments.
        {"select 1 -- ?\n, ?", {16}, {16}, ""},
        {"select /* ? */ ?", {15}, {15}, ""},
        {"select /* /* ? */ ? */ ?", {18, 23}, {23}, ""},
        {"select /* ? ", {}, {}, ""},
        {"select 1 # ?\n, ?", {15}, {11, 15}, ""},
        {"select 'open ?", {}, {}, ""},
        // ?? is one literal ? on PostgreSQL (jsonb's operators).
        {"select j ?? 'a', ?", {9, 10, 17}, {17}, ""},
        {"select j ??| array[?]", {9, 10, 19}, {19}, ""},
        {"select x::int, ?", {15}, {15}, ""},
        // Named forms.
        {"select :name", {}, {}, ":name", ""},
        {"select ?, @who", {7}, {7}, "@who", ""},
        {"select $1", {}, {}, "$1"},
        {"select $id", {}, {}, "$id", ""},
        {"select ?12, :a", {}, {}, "?12"},
        {"select ? from t where ':x' = ?", {7, 29}, {7, 29}, ""},
    };
    for (const Case &c : cases) {
        msql::Placemarkers msql = msql::FindPlacemarkers(c.text, Quoting::kMsql);
        msql::Placemarkers pg = msql::FindPlacemarkers(c.text, Quoting::kPostgres);
        EXPECT_EQ(msql.offsets, c.msql) << "mSQL: " << c.text;
        EXPECT_EQ(pg.offsets, c.postgres) << "PostgreSQL: " << c.text;
        EXPECT_EQ(std::string(msql.firstNamed), c.named) << "mSQL: " << c.text;
        EXPECT_EQ(std::string(pg.firstNamed), c.namedPg ? c.namedPg : c.named)
            << "PostgreSQL: " << c.text;
    }
}

TEST(FindPlacemarkers, ReadsBytesAfterANulAndEightBitBytes) {
    std::string text("select ?\0?", 10);
    for (Quoting quoting : {Quoting::kMsql, Quoting::kPostgres}) {
        EXPECT_EQ(msql::FindPlacemarkers(text, quoting).offsets, (std::vector<std::size_t>{7, 9}));
        EXPECT_EQ(msql::FindPlacemarkers("select '\xe9?' , \xe9, ?", quoting).offsets,
                  (std::vector<std::size_t>{17}));
    }
}

TEST(RewritePlacemarkers, NumbersPlacemarkersAndUndoublesLiterals) {
    const char *text = "select j ?? 'a', ?, '?', ??| array[?]";
    msql::Placemarkers marks = msql::FindPlacemarkers(text, Quoting::kPostgres);
    EXPECT_EQ(msql::RewritePlacemarkers(text, marks), "select j ? 'a', $1, '?', ?| array[$2]");
    EXPECT_EQ(msql::RewritePlacemarkers("select 1",
                                        msql::FindPlacemarkers("select 1", Quoting::kPostgres)),
              "select 1");
}

}  // namespace
