// Argument helpers shared by the external functions.
#include "msqldriver/args.h"

#include "rxpack/strings.h"

// A null strptr counts as an empty string whatever strlength says. When allocation fails, *out
// keeps its old value.
bool CopyArgument(const RXSTRING &arg, MemString *out) {
    std::size_t length = arg.strptr ? arg.strlength : 0;
    char *copy = AllocStringBuffer(arg.strptr, length);
    if (copy == nullptr) return false;
    CopyCountedString(copy, length + 1, arg.strptr, length);
    out->reset(copy);
    return true;
}

const RXSTRING &ArgAt(ULONG argc, const RXSTRING *argv, ULONG index) {
    // Static, so the returned reference stays valid after the call.
    static const RXSTRING kOmitted{0, nullptr};
    return index < argc ? argv[index] : kOmitted;
}
