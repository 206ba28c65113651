// The package record: start-up, shutdown, the function prologue and tracing.
#include "rxpack/package.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "rxpack/function_table.h"
#include "rxpack/hooks.h"
#include "rxpack/strings.h"
#include "rxpack/tail_table.h"
#include "rxpack/variables.h"
#include "support/address_secrets.h"
#include "support/memory.h"

namespace {
// The record's place in the package's state.
PackageGlobals *&Record() { return ThePackageState().record; }
}  // namespace

FILE *TraceOut() {
    if (Record() == nullptr) return nullptr;
    FILE *stream = Record()->TraceStream;
    return stream == stdin ? nullptr : stream;  // "stdin" is read-only: its trace is dropped
}

bool PackageReady() { return Record() != nullptr && Record()->ReadyMarker == kReadyMarker; }

namespace {
constexpr PackageHooks kNoHooks = {nullptr, nullptr, nullptr, nullptr};

// The value of DORVAK_DEBUG read the way atoi reads: blanks, sign, digits.
int DebugFlagsFromEnvironment() {
    const char *value = std::getenv("DORVAK_DEBUG");
    if (value == nullptr) return 0;
    long flags = std::strtol(value, nullptr, 10);
    if (flags > INT32_MAX) flags = INT32_MAX;
    if (flags < INT32_MIN) flags = INT32_MIN;
    return static_cast<int>(flags);
}

// Closes the trace file and frees the record, if there is one.
void FreeRecord() {
    if (Record() == nullptr) return;
    FILE *stream = Record()->TraceStream;
    if (stream != nullptr && stream != stderr && stream != stdin) std::fclose(stream);
    MemFree(Record());
    Record() = nullptr;
}
}  // namespace

void SetPackageHooks(const PackageHooks &hooks) { ThePackageState().hooks = &hooks; }

const PackageHooks &PackageHooksInUse() {
    const PackageHooks *hooks = ThePackageState().hooks;
    return hooks != nullptr ? *hooks : kNoHooks;
}

int PackageStartup(const PackageGlobals *tmpl) {
    Record() = nullptr;
    auto *record = static_cast<PackageGlobals *>(MemAlloc(sizeof(PackageGlobals)));
    if (record == nullptr) {
        std::fputs("Unable to allocate memory for Global Data\n", stderr);
        return 1;
    }
    Record() = record;
    if (tmpl == nullptr) {
        std::memset(record, 0, sizeof *record);
        RxSetTraceFile("stderr");
    } else {
        *record = *tmpl;
        record->ReadyMarker = 0;
        record->TraceStream = nullptr;
        // A trace asked for that cannot be written fails the start: a run
        // without it would end in a success with no trace to show for it.
        if (RxSetTraceFile(tmpl->TraceFileName) != 0) {
            FreeRecord();
            return 1;
        }
    }
    record->ReadyMarker = kReadyMarker;
    record->RunFlags |= DebugFlagsFromEnvironment();
    int rc = PackageHooksInUse().start != nullptr ? PackageHooksInUse().start() : 0;
    if (rc != 0)
        FreeRecord();  // a package that could not initialise does not exist: the next call starts
                       // afresh
    return rc;
}

int PackageShutdown(const char *packageName, bool deregister) {
    EnterRexxFunction(packageName, 0, nullptr);
    if (deregister) DeregisterRxFunctions(false);
    int rc = PackageHooksInUse().end != nullptr ? PackageHooksInUse().end() : 0;
    if (rc != 0) return rc;
    FreeRecord();
    return 0;
}

void EnterRexxFunction(PCSZ name, ULONG argc, const RXSTRING *argv, unsigned long secrets) {
    // Only an external function finds the package gone (after SQLDROPFUNCS),
    // and it runs inside its guard, which reports a start that failed for
    // want of memory as internal error 10; the next call tries again.
    if (!PackageReady() && PackageStartup(nullptr) != 0) throw std::bad_alloc();
    BeginTailCall();
    BeginVariableEpoch();
    FILE *out = TraceOut();
    if ((Record()->RunFlags & kTraceCalls) && out != nullptr) {
        std::fputs("++\n", out);
        std::fprintf(out, "++ Call %s%s\n", name, argc == 0 ? "()" : "");
        for (ULONG i = 0; i < argc; ++i) {
            int shown = argv[i].strptr == nullptr
                            ? 0
                            : static_cast<int>(argv[i].strlength < 60 ? argv[i].strlength : 60);
            const char *text = argv[i].strptr ? argv[i].strptr : "";
            // Passwords never in the clear, nor those inside an address.
            std::string masked;
            if (shown > 0 && i < sizeof secrets * 8 && (secrets >> i & 1) != 0) {
                text = "********", shown = 8;
            } else if (shown > 0) {
                std::string_view given(text, argv[i].strlength);
                masked = MaskAddressSecrets(given);
                if (masked != given)
                    text = masked.c_str(),
                    shown = static_cast<int>(masked.size() < 60 ? masked.size() : 60);
            }
            std::fprintf(out, "++ %3ld: \"%.*s\"\n", static_cast<long>(i + 1), shown, text);
        }
        std::fflush(out);
    }
    if (std::strncmp(name, Record()->FunctionName, kFunctionNameSize) != 0)
        CopyCountedString(Record()->FunctionName, kFunctionNameSize, name, std::strlen(name));
}

void WriteInternalTrace(const char *routine, const char *fmt, ...) {
    if (!InternalTraceOn()) return;
    FILE *out = TraceOut();
    if (out == nullptr) return;
    std::fprintf(out, ">>>> Call %s(", routine);
    if (fmt != nullptr) {
        va_list args;
        va_start(args, fmt);
        std::vfprintf(out, fmt, args);
        va_end(args);
    }
    std::fputs(")\n", out);
    std::fflush(out);
}

void TracePrintf(const char *fmt, ...) {
    FILE *out = TraceOut();
    if (out == nullptr) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(out, fmt, args);
    va_end(args);
}

int RxSetTraceFile(const char *name) {
    TraceInternalCall("RxSetTraceFile", "%s", name);
    if (std::strcmp(name, "stderr") == 0) {
        Record()->TraceStream = stderr;
    } else if (std::strcmp(name, "stdin") == 0) {
        // Open for reading only: whatever is traced there is lost, harmlessly.
        Record()->TraceStream = stdin;
    } else {
        FILE *stream = std::fopen(name, "w");
        if (stream == nullptr) {
            std::fprintf(stderr, "ERROR: Could not open trace file: %s for writing\n", name);
            return 1;
        }
        Record()->TraceStream = stream;
    }
    if (name != Record()->TraceFileName)
        CopyCountedString(Record()->TraceFileName, kTraceFileNameSize, name, std::strlen(name));
    return 0;
}

void RxSetRunFlags(int flags) {
    TraceInternalCall("RxSetRunFlags", "%d", flags);
    Record()->RunFlags = flags;
}

int RxGetRunFlags() {
    TraceInternalCall("RxGetRunFlags", nullptr);
    return Record()->RunFlags;
}
