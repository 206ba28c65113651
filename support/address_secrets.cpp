// address_secrets.cpp - finding the passwords in a connection address.
#include "support/address_secrets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<std::size_t, std::size_t>;  // [first, last) of the address

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a malformed escape is kept as written.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A character of a URI scheme or of a connection keyword.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.' || c == '_';
}

// The values of `password=` in the keyword=value form ("host=x password=y").
void KeywordSecrets(std::string_view address, std::vector<Span> &spans) {
    constexpr std::string_view kKey = "password";
    for (std::size_t at = address.find(kKey); at != std::string_view::npos;
         at = address.find(kKey, at + kKey.size())) {
        std::size_t i = at + kKey.size();
        while (i < address.size() && IsBlank(address[i])) ++i;
        if (i >= address.size() || address[i] != '=') continue;
        ++i;
        while (i < address.size() && IsBlank(address[i])) ++i;
        std::size_t first = i;
        if (i < address.size() && address[i] == '\'') {
            for (++i; i < address.size() && address[i] != '\''; ++i)
                if (address[i] == '\\') ++i;
            if (i < address.size()) ++i;
        } else {
            while (i < address.size() && !IsBlank(address[i])) ++i;
        }
        if (i > first) spans.emplace_back(first, i < address.size() ? i : address.size());
    }
}

// A URI's password (between the first ':' and the last '@' before the
// query) and the values of its query parameters named password.
void UriSecrets(std::string_view address, std::size_t rest, std::vector<Span> &spans) {
    std::size_t query = address.find('?', rest);
    std::size_t end = query == std::string_view::npos ? address.size() : query;
    std::size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
    if (at != std::string_view::npos && at >= rest) {
        std::size_t colon = address.find(':', rest);
        if (colon < at && colon + 1 < at) spans.emplace_back(colon + 1, at);
    }
    for (std::size_t i = end; i < address.size();) {
        std::size_t next = address.find('&', i + 1);
        if (next == std::string_view::npos) next = address.size();
        std::string_view parameter = address.substr(i + 1, next - i - 1);
        std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            PercentDecoded(parameter.substr(0, equals)) == "password" &&
            equals + 1 < parameter.size())
            spans.emplace_back(i + 1 + equals + 1, next);
        i = next;
    }
}

// Only a text that starts as an address is read: a URI's scheme and "://",
// or the first keyword and '=' of the keyword=value form. Anything else
// (a statement, a plain host name) holds no address secret.
std::vector<Span> SecretSpans(std::string_view address) {
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < address.size() && (IsWordChar(address[i]))) ++i;
    if (i == 0) return spans;
    if (address.substr(i, 3) == "://") {
        UriSecrets(address, i + 3, spans);
        return spans;
    }
    while (i < address.size() && IsBlank(address[i])) ++i;
    if (i < address.size() && address[i] == '=') KeywordSecrets(address, spans);
    return spans;
}

}  // namespace

std::string MaskAddressSecrets(std::string_view address) {
    std::string masked;
    std::size_t from = 0;
    for (const auto &[first, last] : SecretSpans(address)) {
        masked.append(address.substr(from, first - from));
        masked += "********";
        from = last;
    }
    masked.append(address.substr(from));
    return masked;
}

std::string WithoutAddressSecrets(std::string_view text, std::string_view address) {
    // Every place of `text` that holds a secret, found in the text as given:
    // replacing as they are found would let a later secret match the
    // "..." put in for an earlier one, and the text grow without end.
    std::vector<std::pair<std::size_t, std::size_t>> hidden;
    for (const auto &[first, last] : SecretSpans(address)) {
        std::string written(address.substr(first, last - first));
        std::vector<std::string> secrets{written};
        if (std::string decoded = PercentDecoded(written); decoded != written)
            secrets.push_back(std::move(decoded));
        // A password written unescaped where the address's separators
        // belong is read as pieces of other parts (a port, a host), which
        // messages then quote.
        for (std::size_t from = 0, cut; from < written.size(); from = cut + 1) {
            cut = written.find_first_of(":/,@", from);
            if (cut == std::string::npos) cut = written.size();
            if (cut - from < written.size() && cut > from)
                secrets.push_back(written.substr(from, cut - from));
        }
        for (const std::string &secret : secrets) {
            if (secret.empty()) continue;
            for (std::size_t found = text.find(secret); found != std::string_view::npos;
                 found = text.find(secret, found + 1))
                hidden.emplace_back(found, found + secret.size());
        }
    }
    std::sort(hidden.begin(), hidden.end());
    std::string cleaned;
    std::size_t from = 0;
    for (std::size_t i = 0; i < hidden.size();) {
        std::size_t start = hidden[i].first, end = hidden[i].second;
        for (++i; i < hidden.size() && hidden[i].first <= end; ++i)
            end = std::max(end, hidden[i].second);
        if (start < from) start = from;
        cleaned.append(text.substr(from, start - from));
        cleaned += "...";
        from = end;
    }
    cleaned.append(text.substr(from));
    return cleaned;
}
