// call_timeout.h - how long a call to a database server may take as a
// whole, for every server engine alike.
#ifndef MSQLCLIENT_CALL_TIMEOUT_H
#define MSQLCLIENT_CALL_TIMEOUT_H

namespace msql {

// Seconds a call to the server may take: $MSQL_CALL_TIMEOUT when it is a
// positive number of seconds (a year at most), else kDefaultCallTimeout.
constexpr int kDefaultCallTimeout = 3600;
int CallTimeoutSeconds();

}  // namespace msql

#endif
