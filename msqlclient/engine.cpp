// engine.cpp - the failures every engine reports the same way, and what an
// engine does that has not said otherwise.
#include "msqlclient/engine.h"

#include <utility>

namespace msql {

bool Engine::Fail(std::string message) {
    error_ = std::move(message);
    sqlState_.clear();
    return false;
}

bool Engine::Unsupported(ResultPtr &result) {
    result.reset();
    return Fail(Identity().name + " has no such catalogue function");
}

int Engine::BeginSnapshot() {
    if (!Identity().transactions) return 0;
    Cannot("begin a snapshot");
    return -1;
}

}  // namespace msql
