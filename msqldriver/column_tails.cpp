// Distinct tails for the columns of a result.
#include "msqldriver/column_tails.h"

#include <string_view>
#include <unordered_set>

#include "rxpack/strings.h"

std::vector<std::string> DistinctColumnTails(const Statement *statement) {
    std::size_t count = static_cast<std::size_t>(statement->columnCount);
    // Compared as the fill names them, upper case, whatever case the
    // descriptions hold now (a describe before any fetch sees the server's).
    std::vector<std::string> upper;
    upper.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        upper.emplace_back(statement->columns[i]->name);
        UpperCaseInPlace(upper.back().data());
    }
    // A number is never added so as to give a name another column has anyway.
    std::unordered_set<std::string_view> names(upper.begin(), upper.end());
    std::unordered_set<std::string> taken;
    std::vector<std::string> tails;
    tails.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string tail = upper[i];
        std::string suffix;
        // Built by appending: GCC 12 at -O3 takes "_" + text for an overlap.
        for (unsigned long n = 1; taken.count(tail) != 0 || (n > 1 && names.count(tail) != 0);) {
            suffix.assign(1, '_').append(std::to_string(++n));
            tail.assign(upper[i]).append(suffix);
        }
        taken.insert(tail);
        tails.push_back(std::string(statement->columns[i]->name).append(suffix));
    }
    return tails;
}
