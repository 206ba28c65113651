// call_timeout.cpp - MSQL_CALL_TIMEOUT.
#include "msqlclient/call_timeout.h"

#include <optional>

#include "msqlclient/process_env.h"

namespace msql {

int CallTimeoutSeconds() {
    std::optional<double> seconds =
        EnvironmentSeconds("MSQL_CALL_TIMEOUT", 24.0 * 3600 * 365, true);
    return seconds ? static_cast<int>(*seconds) : kDefaultCallTimeout;
}

}  // namespace msql
