// The SQLSTATE of a failure told in mSQL's words: each message the mSQL
// server is known to send (and the embedded engine sends in its words),
// and messages of no known cause.
#include "msqlclient/sql_states.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One message and the SQLSTATE expected for it; an empty state means that the message must get no
// code.
struct Case {
    const char *message;
    const char *state;
};

// Runs every message through SqlStateOfMessage. Names, line numbers and waiting times vary within
// the messages, so a code has to follow from the fixed words around them and not from the whole
// text.
TEST(SqlStateOfMessage, GivesTheCodeOfEachKnownCause) {
    // Several rows differ in one detail only. The table name in "Table "a " exists" exists" holds
    // the closing words itself, so the first place they appear is not the end of the name.
    // "Database "test" was dropped" gives 3D000 with or without the remark about the rollback. At
    // the end, "an Unknown table" has the right words behind a wrong start, and "exists not" has a
    // word too many after them; both must give an empty state. A new message needs its row here,
    // with "" where no code fits.
    const Case cases[] = {
        {"Non unique value for unique index", "23505"},
        {"Field \"id\" cannot be null", "23502"},
        {"Unknown table \"nosuch\"", "42P01"},
        {"Reference to un-selected table \"\"", "42P01"},
        {"Unknown field \"emp.nosuch\"", "42703"},
        {"Unknown field \"nosuch\"", "42703"},
        {"Unknown system variable \"_nosuch\"", "42703"},
        {"Bad order field. Field \"nosuch\" was not selected", "42703"},
        {"Unknown function 'nosuchfn'", "42883"},
        {"syntax error. Line 1 near 'selec'", "42601"},
        {"syntax error. Line 2 near '*end of input*'", "42601"},
        {"Table \"emp\" exists", "42P07"},
        {"Table \"a \" exists\" exists", "42P07"},
        {"Duplicate field name 'a'", "42701"},
        {"Unknown index 'x' for 't'", "42704"},
        {"Bad index name 'x'", "42704"},
        {"No sequence defined for this table", "42704"},
        {"No sequence defined on 'emp'", "42704"},
        {"Table 'emp' already has a sequence", "42710"},
        {"Invalid date format", "22007"},
        {"Invalid time format", "22007"},
        {"Invalid IPv4 format", "22P02"},
        {"Invalid cidr4 prefix format", "22P02"},
        {"Literal value for 'id' is wrong type", "22P02"},
        {"Bad type for comparison of 'x'", "42804"},
        {"Numeric value outside field value range", "22003"},
        {"Unknown database \"nosuchdb\"", "3D000"},
        {"No Database Selected", "3D000"},
        {"Database \"test\" was dropped", "3D000"},
        {"Database \"test\" was dropped (the open transaction was rolled back)", "3D000"},
        {"cannot commit - no transaction is active", "25P01"},
        {"cannot rollback - no transaction is active", "25P01"},
        {"Database \"test\" is locked by another process (waited 5 seconds)", "55P03"},
        {"Database \"test\" was changed by another process since this transaction read it: "
         "roll back and begin again",
         "40001"},
        {"interrupted", "57014"},
        {"The front end cannot translate a placemarker for field \"at\" (DATE) in a subquery: "
         "write the value in the statement",
         "0A000"},
        {"mSQL server has gone away", "08006"},
        {"mSQL server did not answer within 3 seconds (MSQL_CONNECT_TIMEOUT)", "08006"},
        // No known cause: no code.
        {"Primary keys are obsolete.  Use CREATE INDEX", ""},
        {"Missing value for field 'x'", ""},
        {"Query is empty", ""},
        {"", ""},
        // The words must be where mSQL puts them.
        {"an Unknown table \"t\"", ""},
        {"Table \"t\" exists not", ""},
    };
    // The result is made a std::string so that the characters are compared and not pointers.
    // EXPECT_EQ lets the loop go on after a mismatch, and the message printed tells which row it
    // was.
    for (const Case &c : cases)
        EXPECT_EQ(std::string(msql::SqlStateOfMessage(c.message)), c.state) << c.message;
}

}  // namespace
