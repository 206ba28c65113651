// Numbering ? placemarkers for PostgreSQL: only those in the statement
// itself, never inside literals, quoted names, dollar quotes or comments.
#include <gtest/gtest.h>

#include <string>

#include "msqlclient/pg_placemarkers.h"

namespace {

// Feeds statement texts to msql::NumberPlacemarkers and compares both the rewritten text and the
// returned count with a table of cases. No server is needed, since the function works on the text
// alone.
struct Case {
    const char *text;
    const char *numbered;
    int count;
};

// Comments nest as in PostgreSQL, so the ? between the two closing marks is still inside one. An
// unclosed literal or dollar quote runs to the end of the text and hides what follows, giving a
// count of 0.
const Case kCases[] = {
    {"select ?", "select $1", 1},
    {"insert into t values (?,?, ?)", "insert into t values ($1,$2, $3)", 3},
    {"select '?', ?", "select '?', $1", 1},
    {"select 'it''s ?', ?", "select 'it''s ?', $1", 1},
    {"select E'\\' ?', ?", "select E'\\' ?', $1", 1},
    {"select e'\\\\', ?", "select e'\\\\', $1", 1},
    {"select 'a\\', ?", "select 'a\\', $1", 1},  // no E: the backslash is plain
    {"select \"odd?name\" from t where a = ?", "select \"odd?name\" from t where a = $1", 1},
    {"select $$ ? $$, ?", "select $$ ? $$, $1", 1},
    {"select $tag$ ? $x$ ? $tag$, ?", "select $tag$ ? $x$ ? $tag$, $1", 1},
    {"select a$b, ?", "select a$b, $1", 1},
    {"select ? -- is it?\n, ?", "select $1 -- is it?\n, $2", 2},
    {"select /* ? /* ? */ ? */ ?", "select /* ? /* ? */ ? */ $1", 1},
    {"select 'open ?", "select 'open ?", 0},
    {"select $$ open ?", "select $$ open ?", 0},
    {"", "", 0},
};

TEST(PgPlacemarkers, OnlyThoseOfTheStatementAreNumbered) {
    for (const Case &c : kCases) {
        std::string numbered;
        // The output string is new for each case, so nothing carries over from the one before.
        EXPECT_EQ(msql::NumberPlacemarkers(c.text, numbered), c.count) << c.text;
        EXPECT_EQ(numbered, c.numbered) << c.text;
    }
}

}  // namespace
