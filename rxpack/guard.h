/*
 * guard.h - the boundary between the interpreter and the package's C++ code.
 *
 * Exceptions never cross into the interpreter: an allocation that fails
 * inside the standard library (std::bad_alloc) is caught here and reported
 * like every other shortage, as internal error 10.
 */
#ifndef RXPACK_GUARD_H
#define RXPACK_GUARD_H

#include <new>

#include "rxpack/rexx_api.h"

/* Reports "out of memory" in the communication area and sets the result; defined by the SQL
 * services. */
APIRET ReturnOutOfMemory(PRXSTRING result);

template <APIRET (*Body)(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING)>
APIRET APIENTRY GuardedRexxFunction(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ queue,
                                    PRXSTRING result) noexcept {
    try {
        return Body(name, argc, argv, queue, result);
    } catch (const std::bad_alloc &) {
        try {
            return ReturnOutOfMemory(result);
        } catch (...) {
            return 1;
        }
    }
}

#endif
