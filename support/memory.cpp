// The package's allocator: plain malloc, with an optional failure schedule.
#include "support/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#ifdef DORVAK_FAULT_INJECTION
namespace {
long g_allocationCount = 0;  // allocations seen so far
long g_failAt = -1;          // -1: not read yet; 0: never fail

long FailAt() {
    if (g_failAt < 0) {
        const char *value = std::getenv("DORVAK_FAIL_ALLOC");
        g_failAt = value ? std::atol(value) : 0;
        if (g_failAt < 0) g_failAt = 0;
    }
    return g_failAt;
}
}  // namespace

bool MemShouldFail() {
    long failAt = FailAt();
    return failAt > 0 && ++g_allocationCount == failAt;
}

// operator new shares the schedule, so that failures inside the standard
// containers are exercised too; they surface as std::bad_alloc, which every
// external function and every client library entry catches.
void *operator new(std::size_t size) {
    if (MemShouldFail()) throw std::bad_alloc();
    if (void *block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
#else
bool MemShouldFail() { return false; }
#endif

void *MemAlloc(std::size_t size) {
    if (MemShouldFail()) return nullptr;
    return std::malloc(size ? size : 1);
}

void *MemAllocZero(std::size_t size) {
    if (MemShouldFail()) return nullptr;
    return std::calloc(1, size ? size : 1);
}

void *MemRealloc(void *block, std::size_t size) {
    if (MemShouldFail()) return nullptr;
    return std::realloc(block, size ? size : 1);
}

void MemFree(void *block) { std::free(block); }
