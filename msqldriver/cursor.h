/*
 * cursor.h - the lookup of named statements shared by the cursor functions
 * and SQLDESCRIBE.
 */
#ifndef MSQLDRIVER_CURSOR_H
#define MSQLDRIVER_CURSOR_H

#include "msqldriver/environment.h"
#include "msqldriver/statement.h"
#include "rxpack/rexx_api.h"

/*
 * The named statement, with its normalised name in nameBuffer (32
 * characters); null after reporting (with *rc the negative code) 22, 23, 51, 52 or 24, in that
 * order of tests. No current connection is needed.
 */
Statement *LookUpStatementOrReport(const DBEnvironment *env, const RXSTRING &nameArg,
                                   char *nameBuffer, int *rc);

/* A named statement looked up for an external function, with its normalised name. */
struct FoundStatement {
    Statement *statement; /* null after the failure was reported */
    char name[kIdentifierSize];
    int rc; /* 0, or the negative code reported */
};

/* LookUpStatementOrReport into one record: `auto [statement, name, rc] =
 * FindStatementOrReport(arg);`. */
FoundStatement FindStatementOrReport(const DBEnvironment *env, const RXSTRING &nameArg);

/* Hands the statement the result set its text produced, unless it is open already. */
void CollectPendingResult(Statement *statement);

#endif
