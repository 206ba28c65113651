// return_string_probe.cpp - RxReturnString when the interpreter's memory for
// a long result cannot be had. No external function of the package returns
// a text longer than the interpreter's own buffer, so the out-of-memory
// drive reaches this shortage here: in a fault-injection build the probe
// makes the first allocation of its process fail, which is the result block
// of a 300-character text. Exits 0 when the failure is reported as it must
// be (message on standard error, result 1, the result string untouched) and
// a second call, with memory to be had, delivers the whole text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rxpack/variables.h"

int main() {
    setenv("DORVAK_FAIL_ALLOC", "1", 1);  // read at the first allocation, which is still to come
    char buffer[kRexxResultBufferSize];
    RXSTRING result{sizeof buffer, buffer};
    static char text[301];  // not from the heap: the first allocation must be the result's
    std::memset(text, 'x', 300);
    if (RxReturnString(&result, text) != 1) {
        std::printf("no failure was made: is this a fault-injection build?\n");
        return 2;
    }
    if (result.strptr != buffer || result.strlength != sizeof buffer) {
        std::printf("the failed call changed the result\n");
        return 3;
    }
    if (RxReturnString(&result, text) != 0 || result.strptr == buffer || result.strlength != 300 ||
        std::memcmp(result.strptr, text, 300) != 0) {
        std::printf("the call with memory to be had did not deliver the text\n");
        return 4;
    }
    RexxFreeMemory(result.strptr);
    return 0;
}
