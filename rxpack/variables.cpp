// Setting the caller's variables and the result strings of external functions.
#include "rxpack/variables.h"

#include <cstdio>
#include <cstring>

#include "rxpack/package.h"
#include "support/memory.h"

static int Shown(std::size_t length) { return static_cast<int>(length < 49 ? length : 49); }

// The interpreter's allocator, which a fault-injection build can make fail
// like the package's own, so that the shortage of a long result is tested.
static void *AllocateResult(std::size_t size) {
    if (MemShouldFail()) return nullptr;
    return RexxAllocateMemory(static_cast<ULONG>(size));
}

int SetRexxVariable(const char *name, std::size_t nameLength, const char *value, std::size_t valueLength) {
    TraceInternalCall("SetRexxVariable", "%.*s,%d,%.*s,%d", static_cast<int>(nameLength), name,
                      static_cast<int>(nameLength), static_cast<int>(valueLength), value, static_cast<int>(valueLength));
    if (g_Package != nullptr && (g_Package->RunFlags & kTraceVariables))
        TracePrintf("*DEBUG* Setting variable \"%.*s\" to \"%.*s\".\n", Shown(nameLength), name, Shown(valueLength), value);

    SHVBLOCK block{};
    block.shvnext = nullptr;
    block.shvcode = RXSHV_SET;
    block.shvname.strptr = const_cast<char *>(name);
    block.shvname.strlength = nameLength;
    block.shvnamelen = nameLength;
    block.shvvalue.strptr = const_cast<char *>(value);
    block.shvvalue.strlength = valueLength;
    block.shvvaluelen = valueLength;
    RexxVariablePool(&block);
    return (block.shvret == RXSHV_OK || block.shvret == RXSHV_NEWV) ? 0 : 1;
}

int SetRexxVariable(const char *name, const char *value) {
    return SetRexxVariable(name, std::strlen(name), value, std::strlen(value));
}

int RxReturnCounted(PRXSTRING result, const char *text, std::size_t length) {
    TraceInternalCall("RxReturnString", "%lx,%.*s", TraceAddr(result), static_cast<int>(length), text);
    if (length > kRexxResultBufferSize || result->strptr == nullptr) {
        auto *block = static_cast<char *>(AllocateResult(length + 1));
        if (block == nullptr) {
            std::fprintf(stderr, "Unable to allocate %d bytes for return string \"%.*s\"\n", static_cast<int>(length),
                         static_cast<int>(length), text);
            return 1;
        }
        result->strptr = block;
    }
    if (length > 0) std::memcpy(result->strptr, text, length);
    result->strlength = length;
    if (g_Package != nullptr && (g_Package->RunFlags & kTraceCalls)) {
        TracePrintf("++ Exit %s with value \"%.*s\"\n", g_Package->FunctionName, static_cast<int>(length), text);
        if (FILE *out = TraceOut()) std::fflush(out);
    }
    return 0;
}

int RxReturnString(PRXSTRING result, const char *text) { return RxReturnCounted(result, text, std::strlen(text)); }

int RxReturnNumber(PRXSTRING result, long number) {
    TraceInternalCall("RxReturnNumber", "%lx,%ld", TraceAddr(result), number);
    result->strlength = static_cast<ULONG>(std::snprintf(result->strptr, kRexxResultBufferSize, "%ld", number));
    if (g_Package != nullptr && (g_Package->RunFlags & kTraceCalls)) {
        TracePrintf("++ Exit %s with value \"%ld\"\n", g_Package->FunctionName, number);
        if (FILE *out = TraceOut()) std::fflush(out);
    }
    return 0;
}
