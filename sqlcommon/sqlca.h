/*
 * sqlca.h - the communication-area stem (SQLCA. or MINCA.) and the reporting
 * of failures. SetIntError and SetDBError are the only places that write a
 * failure into the stem; the recorded values keep the stem from being
 * rewritten when it already holds what is about to be written.
 */
#ifndef SQLCOMMON_SQLCA_H
#define SQLCOMMON_SQLCA_H

#include "rxpack/rexx_api.h"
#include "sqlcommon/errors.h"

/* The source position reported with internal errors at DEBUG 10. */
#define DV_HERE __FILE_NAME__, __LINE__

/* Sets the three recorded values to -1 so that the next call clears the whole stem. */
void PrimeSQLCA();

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

/* SetIntError, then the result string set to minus the code. Returns 0: the function ran. */
APIRET ReturnIntErrorAt(const char *file, int line, PRXSTRING result, int code, const char *fmt,
                        ...) __attribute__((format(printf, 5, 6)));
#define ReturnIntError(result, code, ...) ReturnIntErrorAt(DV_HERE, (result), (code), __VA_ARGS__)

/* Reports the client library's last error: SQLCODE -1, SQLSTATE "ZZZZZ", the statement text or "".
 */
void SetDBError(const char *file, int line, const char *statementText);

#endif
