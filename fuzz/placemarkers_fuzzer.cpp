// placemarkers_fuzzer.cpp - the placemarker scan fed arbitrary statement
// texts: every offset found holds a '?', the offsets rise, and a named
// placemarker found is a piece of the text that starts with its mark.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "msqlclient/placemarkers.h"

namespace {
void Check(bool right) {
    if (!right) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    msql::Placemarkers found = msql::FindPlacemarkers(text);
    for (std::size_t i = 0; i < found.offsets.size(); ++i) {
        Check(found.offsets[i] < size && text[found.offsets[i]] == '?');
        Check(i == 0 || found.offsets[i - 1] < found.offsets[i]);
    }
    if (!found.firstNamed.empty()) {
        Check(found.firstNamed.data() >= text.data() &&
              found.firstNamed.data() + found.firstNamed.size() <= text.data() + size);
        Check(std::string_view(":@$?").find(found.firstNamed.front()) != std::string_view::npos);
        Check(found.firstNamed.size() >= 2);
    }
    return 0;
}
