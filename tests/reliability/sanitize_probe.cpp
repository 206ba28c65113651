// sanitize_probe - an overlapping memcpy made by package code, for
// tools/ci/sanitize.sh to prove that its suppressions of Regina's own
// reports still let the package's be reported. Exits 0 only when the
// sanitizer did not stop it.
#include <cstdio>
#include <cstring>

int main() {
    char buffer[32] = "0123456789abcdefghijklmnopqrstu";
    // Through a pointer, so the compiler cannot turn the copy into moves of
    // its own that no interceptor sees.
    void *(*volatile copy)(void *, const void *, std::size_t) = std::memcpy;
    copy(buffer, buffer + 1, 16);
    std::puts(buffer);
    return 0;
}
