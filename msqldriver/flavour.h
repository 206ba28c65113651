/*
 * flavour.h - what differs between the two builds of the package: the
 * function-name prefix, the package name and the communication-area stem,
 * and the hooks each build hands to the package support.
 *
 * Defined by the driver's flavour file, which is compiled once per build;
 * the shared code reads the flavour of the driver's state, which the
 * package's start sets to the build's own (nothing reads it before).
 */
#ifndef MSQLDRIVER_FLAVOUR_H
#define MSQLDRIVER_FLAVOUR_H

#include "rxpack/hooks.h"

struct Flavour {
    const char *prefix;      /* "SQL" or "MIN": function names, default names */
    const char *packageName; /* "dorvak" or "tessik" */
    const char *caStem;      /* "SQLCA" or "MINCA" */
    const char *versionText; /* what VERSION reads */
};

/* This build's hooks: its start and end, its out-of-memory reply, its function table. */
extern const PackageHooks g_PackageHooks;

#endif
