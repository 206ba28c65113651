// client_access.h - for the library's own C functions outside client.cpp:
// running work on the engine of a connection handle under the same rules as
// the functions of msql.h.
#ifndef MSQLCLIENT_CLIENT_ACCESS_H
#define MSQLCLIENT_CLIENT_ACCESS_H

#include <functional>

#include "msqlclient/engine.h"

namespace msql {

// Clears the last error (the connection's and the calling thread's), then
// runs `work` on the engine of `sock` holding that connection for the call.
// When `work` returns a negative number the engine's error becomes the last
// error; an exception becomes the last error and -1. -1 (with the error set)
// for a bad handle.
long long WithEngine(int sock, const std::function<long long(Engine &)> &work);

}  // namespace msql

#endif
