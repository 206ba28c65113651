// process_env.h - what the client library reads from its process: the
// environment variables it is configured by and the name of the effective
// user. Every engine reads them through these, so each variable is read by
// one set of rules.
#ifndef MSQLCLIENT_PROCESS_ENV_H
#define MSQLCLIENT_PROCESS_ENV_H

#include <optional>
#include <string>

namespace msql {

// The value of environment variable `name`; null when it is unset or empty.
const char *EnvironmentText(const char *name);

// The number of seconds variable `name` gives: a positive decimal number
// (with `whole`, an integer) of at most `most`; nullopt when it is unset,
// empty or not such a number, so that the caller's default applies.
std::optional<double> EnvironmentSeconds(const char *name, double most, bool whole);

// The name of the effective user, else $USER; "" when there is neither.
std::string EffectiveUserName();

}  // namespace msql

#endif
