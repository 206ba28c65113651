/*
 * rexx_api.h - the interpreter's SAA programming interface, as the package
 * sees it. Every file that talks to the interpreter includes this one header,
 * so the set of interface sections (functions, variable pool, exits) is
 * chosen in one place.
 */
#ifndef RXPACK_REXX_API_H
#define RXPACK_REXX_API_H

#ifndef INCL_REXXSAA
#define INCL_REXXSAA
#endif
#include <rexxsaa.h>

/* The buffer the interpreter hands every external function for its result. */
constexpr unsigned long kRexxResultBufferSize = 256;

/* An argument is "given" when it is present and not empty. */
inline bool RxArgGiven(const RXSTRING &arg) { return arg.strptr != nullptr && arg.strlength > 0; }

#endif
