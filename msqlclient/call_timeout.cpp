// call_timeout.cpp - MSQL_CALL_TIMEOUT.
#include "msqlclient/call_timeout.h"

#include <cstdlib>

namespace msql {

int CallTimeoutSeconds() {
    const char *setting = std::getenv("MSQL_CALL_TIMEOUT");
    if (setting && *setting) {
        char *end = nullptr;
        long seconds = std::strtol(setting, &end, 10);
        if (*end == '\0' && seconds > 0 && seconds <= 24L * 3600 * 365)
            return static_cast<int>(seconds);
    }
    return kDefaultCallTimeout;
}

}  // namespace msql
