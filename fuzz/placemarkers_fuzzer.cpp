// placemarkers_fuzzer.cpp - the placemarker scan fed arbitrary statement
// texts: every offset found holds a '?', the offsets rise, and a named
// placemarker found is a piece of the text that starts with its mark, in
// both engines' quoting; the rewrite for PostgreSQL keeps every other byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "msqlclient/placemarkers.h"

namespace {
void Check(bool right) {
    if (!right) std::abort();
}
}  // namespace

namespace {
void CheckScan(std::string_view text, msql::Quoting quoting) {
    std::size_t size = text.size();
    msql::Placemarkers found = msql::FindPlacemarkers(text, quoting);
    for (std::size_t i = 0; i < found.offsets.size(); ++i) {
        Check(found.offsets[i] < size && text[found.offsets[i]] == '?');
        Check(i == 0 || found.offsets[i - 1] < found.offsets[i]);
    }
    for (std::size_t i = 0; i < found.literal.size(); ++i) {
        Check(found.literal[i] + 1 < size && text.substr(found.literal[i], 2) == "??");
        Check(i == 0 || found.literal[i - 1] + 1 < found.literal[i]);
    }
    if (!found.firstNamed.empty()) {
        Check(found.firstNamed.data() >= text.data() &&
              found.firstNamed.data() + found.firstNamed.size() <= text.data() + size);
        Check(std::string_view(":@$?").find(found.firstNamed.front()) != std::string_view::npos);
        Check(found.firstNamed.size() >= 2);
    }
    std::string rewritten = msql::RewritePlacemarkers(text, found);
    std::size_t numbers = 0;
    for (std::size_t n = 1; n <= found.offsets.size(); ++n) numbers += 1 + std::to_string(n).size();
    Check(rewritten.size() == size - found.offsets.size() + numbers - found.literal.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    CheckScan(text, msql::Quoting::kMsql);
    CheckScan(text, msql::Quoting::kPostgres);
    return 0;
}
