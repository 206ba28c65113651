/*
 * interrupts.h - SIGINT, SIGTERM and SIGHUP during a run: the statement
 * running stops (nothing of it is committed) and the script halts, as a
 * REXX run halts, so that the package ends and releases everything.
 */
#ifndef MSQLDRIVER_INTERRUPTS_H
#define MSQLDRIVER_INTERRUPTS_H

/*
 * Installs the package's handlers, once; called by the first function of a
 * run, when the interpreter's own handlers are in place. A handler stops
 * every running statement, or the next to start when none runs
 * (msqlInterruptNext), then hands the signal on as a
 * SIGINT to the interpreter's SIGINT handler, which halts the script at its
 * next clause (Regina's "Program interrupted"). Without such a handler the
 * signal's default action follows, as it would have without the package.
 */
void ArmInterruptHandlers();

/*
 * Called as a function's call begins: a signal that came before it, while
 * the script's own code ran, is the interpreter's to act on (its halt at
 * the next clause, or the script's halt trap, whose statements must run),
 * so only one that comes from here on stops this call's statement.
 */
void ForgetEarlierSignals();

/* The signal that interrupted the run, 0 when none came. */
int InterruptingSignal();

/*
 * How many of those signals have come so far: work of the package's own
 * that may run for long (filling a stem with a large result) compares it
 * with the count at its start and stops when a signal came meanwhile.
 */
unsigned SignalsReceived();

#endif
