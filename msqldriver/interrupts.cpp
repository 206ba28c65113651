// The package's handlers of the signals that end a run.
#include "msqldriver/interrupts.h"

#include <signal.h>

#include <atomic>
#include <cerrno>

#include "msqlclient/msql.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Globals, not the driver's state: a signal handler can reach nothing else.
std::atomic<int> g_signal{0};
std::atomic<unsigned> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<unsigned>::is_always_lock_free);

// The interpreter's SIGINT handling, found when the handlers were armed;
// global for the same reason.
struct sigaction g_halt {};

// Everything here is async-signal-safe: atomics, msqlInterrupt, the
// interpreter's own handler (made to be called for a signal), sigaction
// and raise.
void OnSignal(int signo, siginfo_t *info, void *context) {
    int saved = errno;
    g_signal.store(signo);
    g_received.fetch_add(1);
    msqlInterruptNext();  // a call about to start is stopped too
    if (g_halt.sa_flags & SA_SIGINFO) {
        g_halt.sa_sigaction(SIGINT, info, context);
    } else if (g_halt.sa_handler != SIG_DFL && g_halt.sa_handler != SIG_IGN) {
        g_halt.sa_handler(SIGINT);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signo, &fallback, nullptr);
        raise(signo);
    }
    errno = saved;
}

}  // namespace

void ArmInterruptHandlers() {
    static bool armed = false;
    if (armed) return;
    armed = true;
    if (sigaction(SIGINT, nullptr, &g_halt) != 0) g_halt.sa_handler = SIG_DFL;
    struct sigaction handler {};
    handler.sa_sigaction = OnSignal;
    handler.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (int signo : kSignals) sigaddset(&handler.sa_mask, signo);  // one at a time
    for (int signo : kSignals) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signo, &handler, nullptr);
    }
}

void ForgetEarlierSignals() { msqlInterruptForget(); }

int InterruptingSignal() { return g_signal.load(); }

unsigned SignalsReceived() { return g_received.load(std::memory_order_relaxed); }
