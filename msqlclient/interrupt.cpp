// interrupt.cpp - the places of the engines running a call, read by signal
// handlers.
#include "msqlclient/interrupt.h"

#include <atomic>
#include <thread>

namespace msql {
namespace {

constexpr int kPlaces = 64;
std::atomic<Engine *> g_running[kPlaces];
// How many InterruptRunning calls are walking the places now.
std::atomic<int> g_walking{0};
std::atomic<unsigned> g_interrupts{0};
// An interrupt kept for the next call to start (InterruptRunning(true)).
std::atomic<bool> g_pending{false};

static_assert(std::atomic<Engine *>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<unsigned>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "a signal handler may use only lock-free atomics");

}  // namespace

RunningCall::RunningCall(Engine &engine) : place_(-1) {
    engine.CallStarts();
    for (int i = 0; i < kPlaces; ++i) {
        Engine *empty = nullptr;
        if (g_running[i].compare_exchange_strong(empty, &engine)) {
            place_ = i;
            break;
        }
    }
    // Taken after the mark: an interrupt before it was kept, one after it
    // reached the engine.
    if (place_ >= 0 && g_pending.exchange(false)) engine.Interrupt();
}

RunningCall::~RunningCall() {
    if (place_ < 0) return;
    g_running[place_].store(nullptr);
    // A handler on another thread may have read the place before it was
    // cleared; the engine lives on until it is done.
    WaitForInterrupts();
}

void InterruptRunning(bool orNext) {
    g_interrupts.fetch_add(1);
    g_walking.fetch_add(1);
    // Kept before the walk, so a call marked during it takes it; given up
    // when the walk reached a call, which the interrupt was for.
    if (orNext) g_pending.store(true);
    bool reached = false;
    for (auto &place : g_running)
        if (Engine *engine = place.load()) {
            engine->Interrupt();
            reached = true;
        }
    if (reached) g_pending.store(false);
    g_walking.fetch_sub(1);
}

void ForgetKeptInterrupt() { g_pending.store(false); }

void WaitForInterrupts() {
    // A handler running on this very thread has ended before this thread
    // goes on, so only handlers on other threads are waited for.
    while (g_walking.load() != 0) std::this_thread::yield();
}

}  // namespace msql

namespace msql {

unsigned InterruptCount() { return g_interrupts.load(); }

unsigned InterruptBaseline() {
    unsigned now = InterruptCount();
    return g_pending.exchange(false) ? now - 1 : now;
}

}  // namespace msql
