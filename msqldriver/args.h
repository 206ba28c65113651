/*
 * args.h - argument helpers of the driver's external functions: terminated
 * copies of REXX strings, and the default names of the build.
 */
#ifndef MSQLDRIVER_ARGS_H
#define MSQLDRIVER_ARGS_H

#include <memory>

#include "rxpack/rexx_api.h"
#include "support/memory.h"

struct MemFreeDeleter {
    void operator()(char *p) const { MemFree(p); }
};
using MemString = std::unique_ptr<char, MemFreeDeleter>;

/* A terminated copy of the argument's characters; false when memory runs out. */
bool CopyArgument(const RXSTRING &arg, MemString *out);

/* The argument at index, or an omitted one when argc does not reach it. */
const RXSTRING &ArgAt(ULONG argc, const RXSTRING *argv, ULONG index);

#endif
