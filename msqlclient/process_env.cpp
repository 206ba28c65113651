// process_env.cpp - environment variables and the effective user's name.
#include "msqlclient/process_env.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace msql {

const char *EnvironmentText(const char *name) {
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::optional<double> EnvironmentSeconds(const char *name, double most, bool whole) {
    const char *text = EnvironmentText(name);
    if (!text) return std::nullopt;
    char *end = nullptr;
    double seconds =
        whole ? static_cast<double>(std::strtol(text, &end, 10)) : std::strtod(text, &end);
    if (*end || !(seconds > 0) || seconds > most) return std::nullopt;
    return seconds;
}

std::string EffectiveUserName() {
    // Room for any entry of the password database: sysconf's hint is often
    // missing, and a name longer than the buffer would fail the lookup.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    const char *user = std::getenv("USER");
    return user ? user : "";
}

}  // namespace msql
