// wait.h - waiting on a PostgreSQL connection with a deadline, so that no
// call hangs on a server that stopped answering.
#ifndef MSQLCLIENT_POSTGRES_WAIT_H
#define MSQLCLIENT_POSTGRES_WAIT_H

#include <libpq-fe.h>

#include <atomic>

#include "msqlclient/call_timeout.h"
#include "msqlclient/deadline.h"

namespace msql {

enum class WaitOutcome { Ready, TimedOut, Broken, Interrupted };

// The deadline of a call starting now.
Deadline CallDeadline();

// Sends what libpq holds for the server, then reads until the next result
// can be taken without blocking (PQisBusy false). The connection must be
// in nonblocking mode. Interrupted as soon as `stop` (when given) is set.
WaitOutcome WaitForResult(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop = nullptr);

// Waits for `events` on the connection's socket until `deadline`; Ready
// when they came. Interrupted as soon as `stop` (when given) is set, or
// InterruptCount differs from `*interruptsAt` (when given).
WaitOutcome WaitForSocket(PGconn *conn, short events, Deadline deadline,
                          const std::atomic<bool> *stop = nullptr,
                          const unsigned *interruptsAt = nullptr);

// Sends what libpq holds for the server, reading the server's answers
// meanwhile, until nothing is left to send (a COPY's data included).
WaitOutcome WaitToSend(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop = nullptr);

// Waits until the server sent more input, and reads it.
WaitOutcome WaitForInput(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop = nullptr);

}  // namespace msql

#endif
