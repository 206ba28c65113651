// sql_states.cpp - the table of sql_states.h.
#include "msqlclient/sql_states.h"

namespace msql {
namespace {

// Turns the text of a failure message into a five-character SQLSTATE by comparing it with a fixed,
// ordered table of phrases. SqlStateOfMessage first tries the one shape the table cannot express,
// a match on both ends, and then walks the rules to the first hit. Nothing is kept between calls,
// and the result points at a string literal, so it needs no freeing and is never null.
enum class Match { kStart, kAnywhere };

struct StateRule {
    Match match;
    // Compared byte for byte, case included. It must not be empty: empty words begin every
    // message, so such a rule would hide those after it.
    std::string_view words;
    const char *state;
};

// Looked up in order; the first rule whose words the message has wins.
constexpr StateRule kRules[] = {
    {Match::kStart, "Non unique value for unique index", "23505"},
    {Match::kAnywhere, "\" cannot be null", "23502"},
    {Match::kStart, "Unknown table ", "42P01"},
    {Match::kStart, "Reference to un-selected table", "42P01"},
    {Match::kStart, "Unknown field ", "42703"},
    {Match::kStart, "Unknown system variable ", "42703"},
    {Match::kStart, "Bad order field", "42703"},
    {Match::kStart, "Unknown function ", "42883"},
    {Match::kStart, "syntax error", "42601"},
    {Match::kStart, "Duplicate field name ", "42701"},
    {Match::kStart, "Unknown index ", "42704"},
    {Match::kStart, "Bad index name ", "42704"},
    {Match::kStart, "No sequence defined", "42704"},
    {Match::kAnywhere, " already has a sequence", "42710"},
    {Match::kStart, "Invalid date format", "22007"},
    {Match::kStart, "Invalid time format", "22007"},
    {Match::kStart, "Invalid IPv4 format", "22P02"},
    {Match::kStart, "Invalid cidr4 prefix format", "22P02"},
    {Match::kStart, "Literal value for ", "22P02"},
    {Match::kStart, "Bad type for comparison", "42804"},
    {Match::kStart, "Numeric value outside field value range", "22003"},
    {Match::kStart, "Unknown database ", "3D000"},
    {Match::kStart, "No Database Selected", "3D000"},
    {Match::kAnywhere, "\" was dropped", "3D000"},
    {Match::kStart, "cannot commit - no transaction is active", "25P01"},
    {Match::kStart, "cannot rollback - no transaction is active", "25P01"},
    {Match::kAnywhere, "\" is locked by another process", "55P03"},
    {Match::kAnywhere, " was changed by another process since this transaction read it", "40001"},
    {Match::kStart, "interrupted", "57014"},
    {Match::kStart, "The front end cannot translate ", "0A000"},
    {Match::kStart, "mSQL server has gone away", "08006"},
    {Match::kStart, "mSQL server did not answer within ", "08006"},
};

// "Table "t" exists": the name may hold anything, so the ends decide.
bool TableExists(std::string_view message) {
    constexpr std::string_view kStart = "Table \"", kEnd = "\" exists";
    // The two ends are 7 and 8 characters long, so a message needs at least 16. Without the size
    // test `Table " exists` would pass, its single quote serving both ends.
    return message.size() > kStart.size() + kEnd.size() && message.starts_with(kStart) &&
           message.ends_with(kEnd);
}

}  // namespace

const char *SqlStateOfMessage(std::string_view message) {
    // Tried before the rules because a name can hold a rule's words: `Table "a" was dropped"
    // exists` gives 42P07 here, where the rule for dropped databases would give 3D000.
    if (TableExists(message)) return "42P07";
    for (const StateRule &rule : kRules) {
        bool has = rule.match == Match::kStart ? message.starts_with(rule.words)
                                               : message.find(rule.words) != std::string_view::npos;
        if (has) return rule.state;
    }
    return "";
}

}  // namespace msql
