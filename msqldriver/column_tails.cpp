// Distinct tails for the columns of a result.
#include "msqldriver/column_tails.h"

#include <string_view>
#include <unordered_set>

std::vector<std::string> DistinctColumnTails(const Statement *statement) {
    std::size_t count = static_cast<std::size_t>(statement->columnCount);
    std::vector<std::string> tails;
    tails.reserve(count);
    // A number is never added so as to give a name another column has anyway.
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < count; ++i) names.insert(statement->columns[i]->name);
    std::unordered_set<std::string> taken;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view name = statement->columns[i]->name;
        std::string tail(name);
        for (unsigned long n = 1; taken.count(tail) != 0 || (n > 1 && names.count(tail) != 0);)
            tail = std::string(name) + "_" + std::to_string(++n);
        taken.insert(tail);
        tails.push_back(std::move(tail));
    }
    return tails;
}
