// interrupt.h - stopping the statements that are running, from a signal
// handler.
//
// A call that may run for long (a statement, the opening of a database)
// marks its engine as running for its duration (RunningCall).
// InterruptRunning asks every marked engine to stop; it touches atomics
// only, so a signal handler may call it (msqlInterrupt). An engine is not
// freed, nor its database closed, while a handler may still be using it:
// the code that ends a call or closes a database first waits for the
// handlers under way (WaitForInterrupts), which are short.
#ifndef MSQLCLIENT_INTERRUPT_H
#define MSQLCLIENT_INTERRUPT_H

#include "msqlclient/engine.h"

namespace msql {

// Marks `engine` as running a call for the life of the object, after
// Engine::CallStarts, so an interrupt that comes from then on is seen; an
// interrupt kept for the next call interrupts it at once. A call made while
// as many others run as there are places (64) is not marked: it runs to
// its end.
class RunningCall {
public:
    explicit RunningCall(Engine &engine);
    ~RunningCall();
    RunningCall(const RunningCall &) = delete;
    RunningCall &operator=(const RunningCall &) = delete;

private:
    int place_;  // -1 when not marked
};

// Calls Interrupt() on every engine running a call. Async-signal-safe.
// With `orNext`, when none was running, the interrupt is kept for the next
// call to start: its RunningCall, or InterruptBaseline, takes it.
void InterruptRunning(bool orNext = false);

// Drops the interrupt kept for the next call, if any. Async-signal-safe.
void ForgetKeptInterrupt();

// The InterruptCount a wait that starts before its engine is marked as
// running (a connect) compares with, taking an interrupt kept for the next
// call: then one less than now, so the wait ends at once.
unsigned InterruptBaseline();

// Returns once no InterruptRunning is under way.
void WaitForInterrupts();

// How many times InterruptRunning was called: a wait before its engine is
// marked as running (a connect) looks for a change.
unsigned InterruptCount();

}  // namespace msql

#endif
