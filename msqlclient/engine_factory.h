// engine_factory.h - the one place of the client library that knows every
// engine: which one serves a host, and what a handle reports before any
// connection was made.
#ifndef MSQLCLIENT_ENGINE_FACTORY_H
#define MSQLCLIENT_ENGINE_FACTORY_H

#include <memory>
#include <string>

#include "msqlclient/engine.h"

namespace msql {

// The engine for a connection made with `params`: the embedded one for an
// empty host. Null, with the reason in `error` (and its SQLSTATE in
// `state` where the engine gives one), when the connection cannot be made.
std::unique_ptr<Engine> OpenEngine(const ConnectParams &params, std::string &error,
                                   std::string &state);

// The embedded engine's identity, which msqlGetServerInfo and the like
// report before the first connection.
EngineIdentity DefaultIdentity();

}  // namespace msql

#endif
