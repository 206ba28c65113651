// The placemarker scan: which `?` are placemarkers, and which named forms
// are found.
#include "msqlclient/placemarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected outcome of scanning one text. `offsets` are byte positions counted from 0, and an empty
// `named` means that no named form was found.
struct Case {
    const char *text;
    std::vector<std::size_t> offsets;
    const char *named;
};

TEST(FindPlacemarkers, FindsOnlyThoseOutsideQuotesAndComments) {
    // A backslash escapes a quote only in an E'' string. In e'x' || 'b\' the second string
    // therefore ends right after the backslash, which leaves the `?` at 22 free.
    const Case cases[] = {
        {"select 1", {}, ""},
        {"insert into t values (?, ?)", {22, 25}, ""},
        {"?", {0}, ""},
        {"select '?', \"?\", `?`, [?] from t where a = ?", {43}, ""},
        {"select 'it''s ?' , ?", {19}, ""},
        {"select E'a\\'?' , ?", {17}, ""},
        {"select e'x' || 'b\\' , ?", {22}, ""},
        {"select 1 -- ?\n, ?", {16}, ""},
        {"select /* ? */ ?", {15}, ""},
        {"select /* ? ", {}, ""},
        {"select 'open ?", {}, ""},
        {"select $$ ? $$, $a$ ? $a$, ?", {27}, ""},
        {"select x::int, ?", {15}, ""},
        {"select a$b, ?", {12}, ""},
        {"select :name", {}, ":name"},
        {"select ?, @who", {7}, "@who"},
        {"select $1", {}, "$1"},
        {"select $id", {}, "$id"},
        {"select ?12, :a", {}, "?12"},
        {"select ? from t where ':x' = ?", {7, 29}, ""},
    };
    for (const Case &c : cases) {
        msql::Placemarkers found = msql::FindPlacemarkers(c.text);
        EXPECT_EQ(found.offsets, c.offsets) << c.text;
        EXPECT_EQ(std::string(found.firstNamed), c.named) << c.text;
    }
}

TEST(FindPlacemarkers, ReadsBytesAfterANulAndEightBitBytes) {
    // The length is given because a plain literal would end at the NUL, which is byte 8, between
    // the two `?` at 7 and 9.
    std::string text("select ?\0?", 10);
    EXPECT_EQ(msql::FindPlacemarkers(text).offsets, (std::vector<std::size_t>{7, 9}));
    // The byte 0xe9 takes one position.
    EXPECT_EQ(msql::FindPlacemarkers("select '\xe9?' , \xe9, ?").offsets,
              (std::vector<std::size_t>{17}));
}

}  // namespace
