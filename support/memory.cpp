// The package's allocator: plain malloc, with an optional failure schedule.
#include "support/memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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

// With DORVAK_FAIL_ALLOC_LOG naming a file, the failure, once made, is noted
// there, so that a test driving n upwards knows when a run got past the
// last allocation. Written with plain system calls: memory is short.
void NoteFailure(long count) {
    const char *log = std::getenv("DORVAK_FAIL_ALLOC_LOG");
    if (log == nullptr || *log == '\0') return;
    int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char line[48];
    int length = std::snprintf(line, sizeof line, "failed allocation %ld\n", count);
    if (write(fd, line, static_cast<std::size_t>(length)) < 0) {
        // Nothing to be done: the note is for tests only.
    }
    close(fd);
}
}  // namespace

bool MemShouldFail() {
    long failAt = FailAt();
    if (failAt <= 0 || ++g_allocationCount != failAt) return false;
    NoteFailure(g_allocationCount);
    return true;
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
