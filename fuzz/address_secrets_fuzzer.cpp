// address_secrets_fuzzer.cpp - the password masking fed arbitrary
// addresses, and addresses whose password is arbitrary: it ends, a
// password P in "postgresql://u:P@h/" is what is masked, and a message
// quoting P no longer holds it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/address_secrets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)MaskAddressSecrets(text);
    (void)WithoutAddressSecrets(text, text);

    // The password: the input without the characters that end one (and
    // the message's delimiter).
    std::string password;
    bool onlyDots = true;
    for (char c : text) {
        if (c == '@' || c == '?' || c == '\x01') continue;
        password += c;
        if (c != '.') onlyDots = false;
    }
    if (password.empty()) return 0;
    std::string address = "postgresql://u:" + password + "@h/";
    if (MaskAddressSecrets(address) != "postgresql://u:********@h/") std::abort();
    std::string message = WithoutAddressSecrets("\x01" + password + "\x01", address);
    // What is left is delimiters and the dots of "..." only.
    if (!onlyDots && message.find(password) != std::string::npos) std::abort();
    return 0;
}
