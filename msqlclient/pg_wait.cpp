// pg_wait.cpp - poll() on libpq's socket against a deadline.
#include "msqlclient/pg_wait.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>

namespace msql {
namespace {

// Waits for `events` on the connection's socket; Ready when they came.
WaitOutcome Poll(PGconn *conn, short events, Deadline deadline) {
    int socket = PQsocket(conn);
    if (socket < 0) return WaitOutcome::Broken;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return WaitOutcome::TimedOut;
        pollfd watched{socket, events, 0};
        // At most a minute per poll, so a changed clock is noticed.
        int ms = left.count() > 60000 ? 60000 : static_cast<int>(left.count());
        int ready = poll(&watched, 1, ms);
        if (ready > 0) return WaitOutcome::Ready;
        if (ready < 0 && errno != EINTR) return WaitOutcome::Broken;
    }
}

}  // namespace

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

Deadline CallDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(CallTimeoutSeconds());
}

WaitOutcome WaitForInput(PGconn *conn, Deadline deadline) {
    WaitOutcome outcome = Poll(conn, POLLIN, deadline);
    if (outcome != WaitOutcome::Ready) return outcome;
    return PQconsumeInput(conn) ? WaitOutcome::Ready : WaitOutcome::Broken;
}

WaitOutcome WaitForResult(PGconn *conn, Deadline deadline) {
    for (;;) {
        int unsent = PQflush(conn);
        if (unsent < 0) return WaitOutcome::Broken;
        if (unsent == 0 && !PQisBusy(conn)) return WaitOutcome::Ready;
        // While a statement is still being sent, the server's answers are
        // read too, so neither side waits on a full buffer of the other.
        WaitOutcome outcome = Poll(conn, unsent ? POLLIN | POLLOUT : POLLIN, deadline);
        if (outcome != WaitOutcome::Ready) return outcome;
        if (!PQconsumeInput(conn)) return WaitOutcome::Broken;
    }
}

}  // namespace msql
