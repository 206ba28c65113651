/*
 * variables.h - the only way the package talks to the caller's variables and
 * to the result string of an external function.
 */
#ifndef RXPACK_VARIABLES_H
#define RXPACK_VARIABLES_H

#include <cstddef>

#include "rxpack/rexx_api.h"

/*
 * Sets the variable name (upper case, taken literally) to value. Both are
 * counted; neither may be null. 0 on success, 1 when the interpreter refused.
 */
int SetRexxVariable(const char *name, std::size_t nameLength, const char *value,
                    std::size_t valueLength);

/* Convenience forms for terminated texts. */
int SetRexxVariable(const char *name, const char *value);

/*
 * True when the variable name (upper case, taken literally) is set, in the
 * caller's current scope, to exactly value. Not traced: it only decides
 * whether a variable needs writing.
 */
bool RexxVariableHolds(const char *name, const char *value);

/*
 * Sets the result to the terminated text. Texts longer than the interpreter's
 * buffer get memory from RexxAllocateMemory, which the interpreter takes over.
 * 0, or 1 when that memory cannot be had (the result is left untouched).
 */
int RxReturnString(PRXSTRING result, const char *text);

/* The same for a counted text, which may hold any bytes. */
int RxReturnCounted(PRXSTRING result, const char *text, std::size_t length);

/* Sets the result to the number in decimal. Always 0. */
int RxReturnNumber(PRXSTRING result, long number);

#endif
