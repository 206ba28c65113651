/*
 * hooks.h - what the package support needs from the layers above it, handed
 * to it rather than named: the start and end of the SQL services, the reply
 * of a function whose allocation failed, and the table of functions.
 *
 * Every entry point hands over its build's hooks before its body runs (a
 * plain interpreter may call any entry first), and the launcher hands them
 * over before the package starts. Until then the package runs without them:
 * nothing to start or end, no functions.
 */
#ifndef RXPACK_HOOKS_H
#define RXPACK_HOOKS_H

#include "rxpack/rexx_api.h"

struct FunctionTable;

struct PackageHooks {
    int (*start)();                          /* after the record exists: 0 or a failure */
    int (*end)();                            /* before the record goes: 0 or a failure */
    APIRET (*outOfMemory)(PRXSTRING result); /* reports the shortage and sets the result */
    const FunctionTable *functions;          /* the package's name and its functions */
};

/* Makes hooks (which must outlive the package) the ones in use. */
void SetPackageHooks(const PackageHooks &hooks);

/* The hooks in use: those last set, or the empty ones. */
const PackageHooks &PackageHooksInUse();

#endif
