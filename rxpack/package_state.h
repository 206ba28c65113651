/*
 * package_state.h - the package support's one state object: the package
 * record, the hooks of the layers above, whether the launcher registered the
 * functions, Regina's tail counts, the watched variable's epoch and the
 * group single variables are set through.
 *
 * Regina calls an external function (and the launcher's exit handlers) with
 * nothing of the package's own to carry it, so the object is process-wide:
 * ThePackageState() is the one place that names it. The driver's own state
 * (connections, statements, settings) is its DriverState, above this layer.
 */
#ifndef RXPACK_PACKAGE_STATE_H
#define RXPACK_PACKAGE_STATE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "rxpack/hooks.h"
#include "rxpack/tail_table.h"
#include "rxpack/variables.h"

/* The watched variable's name as the package's sets compare it (see WatchedVariable), and the
 * epoch its copies are trusted in. */
struct VariableWatch {
    std::string name;
    std::size_t stemLength = 0; /* of the name's stem, its dot included; 0 for none */
    std::uint64_t epoch = 0;
};

struct PackageGlobals;

struct PackageState {
    PackageGlobals *record = nullptr;    /* null while no package exists */
    const PackageHooks *hooks = nullptr; /* those last set; null for none yet */
    bool registeredByLauncher = false;   /* the functions are the launcher's handlers */
    TailCounts tails;                    /* the package's sets under a few stems, call to call */
    VariableWatch watch;
    VariableBatch single; /* SetRexxVariable's group of one, its buffers kept */
};

/* The object itself, a namespace-scope object made before main, so that reaching it costs no
 * check on the paths that set every variable; nothing but ThePackageState() names it. (Not
 * constinit: with libstdc++ 12, clang cannot make its strings at compile time.) */
inline PackageState thePackageState;

inline PackageState &ThePackageState() { return thePackageState; }

#endif
