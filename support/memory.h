/*
 * memory.h - the one heap allocator of the package and the client library.
 *
 * Every allocation that can fail in a way the user must hear about goes
 * through MemAlloc/MemRealloc, which return null on failure and never throw.
 * In a build with DORVAK_FAULT_INJECTION, the environment variable
 * DORVAK_FAIL_ALLOC=n makes the n-th allocation (counted from 1 over MemAlloc,
 * MemRealloc and the C++ operator new) fail, so that every out-of-memory path
 * can be reached by a test; when DORVAK_FAIL_ALLOC_LOG names a file, the
 * failure, once made, is noted there. Blocks from MemAlloc are released with
 * MemFree.
 */
#ifndef SUPPORT_MEMORY_H
#define SUPPORT_MEMORY_H

#include <cstddef>

void *MemAlloc(std::size_t size);                /* null when memory is exhausted */
void *MemAllocZero(std::size_t size);            /* zero-filled, or null */
void *MemRealloc(void *block, std::size_t size); /* null on failure; block stays valid */
void MemFree(void *block);                       /* null is allowed */

/* Fault injection: true when this allocation should fail (always false in normal builds). */
bool MemShouldFail();

#endif
