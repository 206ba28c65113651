// deadline.h - the point in time a wait must end by. Every engine waits
// against one of these, in slices it chooses, so that no call hangs.
#ifndef MSQLCLIENT_DEADLINE_H
#define MSQLCLIENT_DEADLINE_H

#include <chrono>
#include <climits>

namespace msql {

using Deadline = std::chrono::steady_clock::time_point;

// The deadline `ms` milliseconds from now.
inline Deadline DeadlineIn(long long ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

// Milliseconds until `deadline`, 0 once it passed, at most `most` (a slice
// of the wait).
inline int MillisecondsLeft(Deadline deadline, int most = INT_MAX) {
    long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                         deadline - std::chrono::steady_clock::now())
                         .count();
    if (left <= 0) return 0;
    return left > most ? most : static_cast<int>(left);
}

}  // namespace msql

#endif
