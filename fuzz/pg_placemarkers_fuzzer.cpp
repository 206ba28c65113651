// pg_placemarkers_fuzzer.cpp - numbering ? placemarkers for PostgreSQL on
// any text: the result is the text with `count` of its ? replaced by $1,
// $2, ... in order, and nothing else changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "msqlclient/pg_placemarkers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string numbered;
    int count = msql::NumberPlacemarkers(text, numbered);
    // Walks both texts: a character the same in both, or a ? where the
    // next mark stands.
    std::size_t i = 0, j = 0;
    int next = 1;
    while (i < text.size()) {
        if (j < numbered.size() && text[i] == numbered[j]) {
            ++i;
            ++j;
            continue;
        }
        std::string mark = "$" + std::to_string(next);
        if (text[i] != '?' || numbered.compare(j, mark.size(), mark) != 0) std::abort();
        ++i;
        j += mark.size();
        ++next;
    }
    if (j != numbered.size() || next - 1 != count) std::abort();
    return 0;
}
