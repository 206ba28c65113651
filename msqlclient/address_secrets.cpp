// address_secrets.cpp - the passwords of a server address kept out of
// messages.
#include "msqlclient/address_secrets.h"

#include <utility>
#include <vector>

namespace msql {
namespace {

// Where the passwords of a URI stand: after the user in "user:password@",
// and as the value of each "password=" parameter. [start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> PasswordSpans(std::string_view host) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t scheme = host.find("://");
    if (scheme == std::string_view::npos) return spans;
    std::size_t authority = scheme + 3;
    std::size_t end = host.find_first_of("/?", authority);
    if (end == std::string_view::npos) end = host.size();
    std::size_t at = host.rfind('@', end);
    if (at != std::string_view::npos && at >= authority) {
        std::size_t colon = host.find(':', authority);
        if (colon != std::string_view::npos && colon < at) spans.emplace_back(colon + 1, at);
    }
    for (std::size_t from = end; from < host.size();) {
        std::size_t found = host.find("password=", from);
        if (found == std::string_view::npos) break;
        std::size_t value = found + 9;
        std::size_t stop = host.find('&', value);
        if (stop == std::string_view::npos) stop = host.size();
        if (found == 0 || host[found - 1] == '?' || host[found - 1] == '&')
            spans.emplace_back(value, stop);
        from = stop;
    }
    return spans;
}

}  // namespace

std::string ShownAddress(std::string_view host) {
    std::string shown(host);
    auto spans = PasswordSpans(host);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        if (span->second > span->first)
            shown.replace(span->first, span->second - span->first, "***");
    return shown;
}

std::string HideAddressSecrets(std::string text, std::string_view host) {
    for (auto [start, end] : PasswordSpans(host)) {
        std::string_view secret = host.substr(start, end - start);
        if (secret.empty()) continue;
        for (std::size_t found = 0; (found = text.find(secret, found)) != std::string::npos;
             found += 3)
            text.replace(found, secret.size(), "***");
    }
    return text;
}

}  // namespace msql
