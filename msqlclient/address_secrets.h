// address_secrets.h - server addresses shown without their passwords.
#ifndef MSQLCLIENT_ADDRESS_SECRETS_H
#define MSQLCLIENT_ADDRESS_SECRETS_H

#include <string>
#include <string_view>

namespace msql {

// `host` with every password it holds (a URI's "user:password@" and
// "password=" parameters) replaced by "***", for messages and traces; a
// host that is no URI as it is.
std::string ShownAddress(std::string_view host);

// `text` with every password of the address `host` that it quotes replaced
// by "***", however malformed the address (a message about it may quote a
// part of it).
std::string HideAddressSecrets(std::string text, std::string_view host);

}  // namespace msql

#endif
