/*
 * guard.h - the boundary between the interpreter and the package's C++ code.
 *
 * Exceptions never cross into the interpreter: an allocation that fails
 * inside the standard library (std::bad_alloc) is caught here and reported
 * like every other shortage, by the out-of-memory reply of the hooks. The
 * guard also hands the hooks over, so that whichever entry the interpreter
 * calls first finds them in place.
 */
#ifndef RXPACK_GUARD_H
#define RXPACK_GUARD_H

#include <new>

#include "rxpack/hooks.h"
#include "rxpack/rexx_api.h"

/* Runs call() (which returns the function's APIRET) after handing the hooks over. */
template <typename Call>
APIRET GuardedRexxFunction(const PackageHooks &hooks, PRXSTRING result, Call call) noexcept {
    SetPackageHooks(hooks);
    try {
        return call();
    } catch (const std::bad_alloc &) {
        try {
            return hooks.outOfMemory != nullptr ? hooks.outOfMemory(result) : 1;
        } catch (...) {
            return 1;
        }
    }
}

#endif
