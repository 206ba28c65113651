/*
 * flavour.h - what differs between the two builds of the package: the
 * function-name prefix, the package name and the communication-area stem.
 * Defined once, by the driver's flavour file; everything else reads it here.
 */
#ifndef SQLCOMMON_FLAVOUR_H
#define SQLCOMMON_FLAVOUR_H

struct Flavour {
    const char *prefix;      /* "SQL" or "MIN": function names, default names */
    const char *packageName; /* "dorvak" or "tessik" */
    const char *caStem;      /* "SQLCA" or "MINCA" */
};

extern const Flavour g_Flavour;

#endif
