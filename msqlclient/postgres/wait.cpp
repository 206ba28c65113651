// wait.cpp - poll() on libpq's socket against a deadline.
#include "msqlclient/postgres/wait.h"

#include <poll.h>

#include <cerrno>

#include "msqlclient/interrupt.h"

namespace msql {
namespace {

// How long one poll() waits at most, so that an interrupt raised on another
// thread (which does not end this thread's poll) is seen soon.
constexpr int kSliceMs = 100;

}  // namespace

WaitOutcome WaitForSocket(PGconn *conn, short events, Deadline deadline,
                          const std::atomic<bool> *stop, const unsigned *interruptsAt) {
    int socket = PQsocket(conn);
    if (socket < 0) return WaitOutcome::Broken;
    for (;;) {
        if (stop && stop->load()) return WaitOutcome::Interrupted;
        if (interruptsAt && InterruptCount() != *interruptsAt) return WaitOutcome::Interrupted;
        int ms = MillisecondsLeft(deadline, kSliceMs);
        if (ms <= 0) return WaitOutcome::TimedOut;
        pollfd watched{socket, events, 0};
        int ready = poll(&watched, 1, ms);
        if (ready > 0) return WaitOutcome::Ready;
        if (ready < 0 && errno != EINTR) return WaitOutcome::Broken;
    }
}

Deadline CallDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(CallTimeoutSeconds());
}

WaitOutcome WaitForInput(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop) {
    WaitOutcome outcome = WaitForSocket(conn, POLLIN, deadline, stop);
    if (outcome != WaitOutcome::Ready) return outcome;
    return PQconsumeInput(conn) ? WaitOutcome::Ready : WaitOutcome::Broken;
}

namespace {

// Flushes until nothing is left to send and, with `untilIdle`, the next
// result can be taken without blocking.
WaitOutcome Drain(PGconn *conn, bool untilIdle, Deadline deadline, const std::atomic<bool> *stop) {
    for (;;) {
        int unsent = PQflush(conn);
        if (unsent < 0) return WaitOutcome::Broken;
        if (unsent == 0 && (!untilIdle || !PQisBusy(conn))) return WaitOutcome::Ready;
        // While a statement is still being sent, the server's answers are
        // read too, so neither side waits on a full buffer of the other.
        WaitOutcome outcome =
            WaitForSocket(conn, unsent ? POLLIN | POLLOUT : POLLIN, deadline, stop);
        if (outcome != WaitOutcome::Ready) return outcome;
        if (!PQconsumeInput(conn)) return WaitOutcome::Broken;
    }
}

}  // namespace

WaitOutcome WaitForResult(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop) {
    return Drain(conn, true, deadline, stop);
}

WaitOutcome WaitToSend(PGconn *conn, Deadline deadline, const std::atomic<bool> *stop) {
    return Drain(conn, false, deadline, stop);
}

}  // namespace msql
