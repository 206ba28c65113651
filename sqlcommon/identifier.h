/*
 * identifier.h - the check every name argument passes before it is used:
 * connection, statement, setting and stem names.
 */
#ifndef SQLCOMMON_IDENTIFIER_H
#define SQLCOMMON_IDENTIFIER_H

#include "rxpack/rexx_api.h"

/*
 * Normalises the name into buffer (at least limit + 1 characters): blanks
 * around it dropped, upper case, at most limit characters (longer names are
 * cut without error). Returns 0, or -51 (empty or omitted) / -52 (garbage)
 * after reporting that internal error.
 */
int ValidateIdentifierOrReport(const RXSTRING &name, char *buffer, int limit);

/*
 * ValidateIdentifierOrReport for a name under which variables are set (a stem, or a
 * statement name, which FETCH and DESCRIBE use as one). A name beginning
 * with a digit or a full stop (1ABC, 0, 9.9) is a constant symbol: REXX
 * never reads a variable of that name, so it is refused with -52 too.
 */
int ValidateStemNameOrReport(const RXSTRING &name, char *buffer, int limit);

#endif
