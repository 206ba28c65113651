// Saving statement texts into their records.
#include "sqlcommon/statement_text.h"

#include <climits>
#include <cstring>

#include "rxpack/package.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

int SaveSqlStatementOrReport(char **text, int *capacity, const char *source, std::size_t length) {
    TraceInternalCall("SaveSqlStatement", "%lx,%lx,%.*s,%d", TraceAddr(text), TraceAddr(capacity),
                      static_cast<int>(source ? length : 0), source ? source : "",
                      static_cast<int>(length));
    if (length >= static_cast<std::size_t>(INT_MAX)) {  // cannot be held in the record's capacity
        MemFree(*text);
        *text = nullptr;
        *capacity = 0;
        return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    }
    int needed = static_cast<int>(length) + 1;
    if (*capacity < needed) {
        MemFree(*text);
        *text = nullptr;
        *capacity = 0;
        *text = static_cast<char *>(MemAlloc(static_cast<std::size_t>(needed)));
        if (*text == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        *capacity = needed;
    }
    if (length > 0) std::memcpy(*text, source, length);
    (*text)[length] = '\0';
    return 0;
}
