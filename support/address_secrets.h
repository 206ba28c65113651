/*
 * address_secrets.h - the passwords a connection address may hold (a URI's
 * `user:password@`, a `password=` parameter), found so that traces and
 * messages show the address without them. A text is read as an address
 * when it starts as one (a scheme and "://", or a keyword and '='); other
 * texts hold no password. Malformed addresses are read generously:
 * whatever could be a password is treated as one.
 */
#ifndef SUPPORT_ADDRESS_SECRETS_H
#define SUPPORT_ADDRESS_SECRETS_H

#include <string>
#include <string_view>

/* `address` with each password replaced by "********". */
std::string MaskAddressSecrets(std::string_view address);

/* `text` (a message about `address`) with every occurrence of a password of
 * `address`, as written, percent-decoded or in the pieces a malformed one
 * falls into, replaced by "...". */
std::string WithoutAddressSecrets(std::string_view text, std::string_view address);

#endif
