/*
 * package.h - the process-wide package record, its start-up and shutdown,
 * the prologue of every external function and the three kinds of trace.
 *
 * The record exists from PackageStartup to PackageShutdown and is reached
 * through PackageRecord(), which is null while no package exists. Everything
 * runs on the interpreter's one thread.
 */
#ifndef RXPACK_PACKAGE_H
#define RXPACK_PACKAGE_H

#include <cstdint>
#include <cstdio>

#include "rxpack/package_state.h"
#include "rxpack/rexx_api.h"

constexpr int kReadyMarker = 0x4B08B93;

/* Bits of RunFlags. */
constexpr int kTraceVariables = 1; /* -d: a line for every variable set */
constexpr int kTraceCalls = 2;     /* -v: call blocks and exit lines */
constexpr int kTraceInternal = 4;  /* -D: internal routine trace */

constexpr std::size_t kFunctionNameSize = 100;
constexpr std::size_t kTraceFileNameSize = 256;

struct PackageGlobals {
    int RunFlags;
    char FunctionName[kFunctionNameSize];   /* function now executing */
    FILE *TraceStream;                      /* may be null: trace goes nowhere */
    char TraceFileName[kTraceFileNameSize]; /* "stderr" or a file name */
    int ReadyMarker;
};

/* The record, kept in the package's state; null while no package exists. */
inline PackageGlobals *PackageRecord() { return ThePackageState().record; }

/* True when a ready record exists. */
bool PackageReady();

/*
 * Creates the record, copied from tmpl when given, opens the trace
 * destination, adds DORVAK_DEBUG to the run flags and starts the layers above
 * (the start hook). Returns 0, 1 when the record cannot be allocated, or the
 * failure of the start hook.
 */
int PackageStartup(const PackageGlobals *tmpl);

/* Ends the package (deregistering every function first when asked); 0 or the failure of the end
 * hook. */
int PackageShutdown(const char *packageName, bool deregister);

/*
 * The prologue of every external function: restart if needed, call trace,
 * current name. Bit i of secrets marks argument i (from 0) as a secret (a
 * password), traced masked. The function says so itself: the name it was
 * called under is the script's choice (RxFuncAdd 'MyOpen', ...).
 */
void EnterRexxFunction(PCSZ name, ULONG argc, const RXSTRING *argv, unsigned long secrets = 0);

/* ">>>> Call NAME(...)" with run flag 4; fmt may be null. The arguments are
 * not even evaluated without that flag: hot paths trace every variable. */
void WriteInternalTrace(const char *routine, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
inline bool InternalTraceOn() {
    const PackageGlobals *record = PackageRecord();
    return record != nullptr && record->ReadyMarker == kReadyMarker &&
           (record->RunFlags & kTraceInternal) != 0;
}
#define TraceInternalCall(...) (InternalTraceOn() ? WriteInternalTrace(__VA_ARGS__) : void())

/* Selects the trace destination: "stderr", "stdin" or a file (created or emptied). 0, or 1 when it
 * cannot be opened. */
int RxSetTraceFile(const char *name);

void RxSetRunFlags(int flags);
int RxGetRunFlags();

/* The stream trace lines go to, or null when they go nowhere. */
FILE *TraceOut();

/* Writes a trace line (printf-style) to the trace stream if there is one. */
void TracePrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/* Pointers in trace lines are printed in hex. */
inline unsigned long TraceAddr(const void *p) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

#endif
