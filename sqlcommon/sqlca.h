/*
 * sqlca.h - the communication-area stem (SQLCA. or MINCA.) and the reporting
 * of failures. SetIntError and SetDBError are the only places that write a
 * failure into the stem; the recorded values keep the stem from being
 * rewritten when it already holds what is about to be written.
 *
 * Who reports a failure shows in the name. A routine named ...OrReport has
 * reported its failure here before it returns the negative code: its caller
 * only passes the code on. Return...Error reports and sets the function's
 * result as well. Any other routine that fails (with null, 1 or a negative
 * code) has reported nothing, and its caller reports or deliberately stays
 * silent.
 */
#ifndef SQLCOMMON_SQLCA_H
#define SQLCOMMON_SQLCA_H

#include "rxpack/rexx_api.h"
#include "sqlcommon/errors.h"

/* The source position reported with internal errors at DEBUG 10. */
#define DV_HERE __FILE_NAME__, __LINE__

/* Names the stem (SQLCA or MINCA) and sets the three recorded values to -1 so that the next call
 * clears the whole stem. */
void PrimeSQLCA(const char *caStem);

/* The rule every external function applies right after its entry trace. */
void ApplyStartOfCallRule();

void SetSQLCA(long sqlCode, const char *sqlState, const char *message, const char *statementText);
void ClearDBError();
void SetRowCount(long count);
void ClearIntError();

/* Records and writes an internal error; returns minus the code. fmt is the message, filled
 * printf-style. */
int SetIntError(const char *file, int line, int code, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));

/* 0 when `arg` holds no NUL byte; else reports internal error 28 naming `what` (the
 * argument's part, "the password") and returns minus it: a C string would end at the NUL. */
int RefuseNulOrReport(const RXSTRING &arg, const char *what);

/* SetIntError, then the result string set to minus the code. Returns 0: the function ran. */
APIRET ReturnIntErrorAt(const char *file, int line, PRXSTRING result, int code, const char *fmt,
                        ...) __attribute__((format(printf, 5, 6)));
#define ReturnIntError(result, code, ...) ReturnIntErrorAt(DV_HERE, (result), (code), __VA_ARGS__)

/* Reports "out of memory" as internal error 10 and sets the result to -10. Returns 0. */
APIRET ReturnOutOfMemory(PRXSTRING result);

/*
 * Reports a database error: SQLCODE -1, the engine's SQLSTATE (null or "": "ZZZZZ"), the message
 * (null: "") and the statement text (null: ""). statement is the record concerned (null for
 * none), only shown in the trace so that the error can be tied to the statement other trace lines
 * show.
 */
void SetDBError(const char *file, int line, const void *statement, const char *statementText,
                const char *message, const char *sqlState);

#endif
