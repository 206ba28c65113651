/*
 * package_init.h - the start and end of the package above its support
 * layer: the hooks the flavour file hands to it.
 */
#ifndef MSQLDRIVER_PACKAGE_INIT_H
#define MSQLDRIVER_PACKAGE_INIT_H

#include "msqldriver/flavour.h"

/* The build's flavour in use, settings to their defaults, the stem primed, the global settings
 * installed. 0 or the first failure. */
int InitDorvak(const Flavour &flavour);

/* Releases the database environment and the global settings. Always 0. */
int EndDorvak();

#endif
