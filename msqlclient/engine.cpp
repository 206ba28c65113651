// engine.cpp - the failures every engine reports the same way.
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

}  // namespace msql
