// The communication-area stem and the package's error reporting.
#include "sqlcommon/sqlca.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

#include "rxpack/package.h"
#include "rxpack/variables.h"

namespace {
// The communication area's state, from the package's start to its end.
struct CommunicationArea {
    // The stem's name: SQLCA, or the build's own given at start-up.
    std::string stem = "SQLCA";
    // What the package last wrote into the stem, so that it is written only
    // when it changes. A remembered value alone is not enough: a call inside
    // a procedure that does not expose the stem writes the procedure's own,
    // and the caller's still holds what it held. So a field is also
    // rewritten when the stem the caller sees now holds something else.
    long recordedSqlCode = -1;
    long recordedRowCount = -1;
    long recordedIntCode = -1;
    // The caller's ROWCOUNT, the watched variable: the start-of-call rule
    // reads it, the package's own writes of it keep the copy up to date, any
    // other set of it ends the copy.
    WatchedVariable rowCountField;
    // The other fields the start-of-call rule reads, named once for the stem.
    std::string sqlCodeName, intCodeName;
};

CommunicationArea &Area() {
    static CommunicationArea area;
    return area;
}

void SetCAVariable(const char *tail, const char *value) {
    std::string name = Area().stem + "." + tail;
    SetRexxVariable(name.c_str(), value);  // failures writing the stem are ignored
}

void SetCANumber(const char *tail, const char *fmt, long value) {
    char text[32];
    std::snprintf(text, sizeof text, fmt, value);
    SetCAVariable(tail, text);
}

// The area with its fields named for the stem.
CommunicationArea &Names() {
    CommunicationArea &area = Area();
    if (!area.rowCountField.Watching()) {
        area.sqlCodeName = area.stem + ".SQLCODE";
        area.intCodeName = area.stem + ".INTCODE";
        area.rowCountField.Watch(area.stem + ".ROWCOUNT");
    }
    return area;
}

void SeeRowCount(std::string_view text) {
    Names().rowCountField.Note(text);  // watched from the first time its value is trusted
}

// True when the caller's ROWCOUNT reads text.
bool RowCountHolds(std::string_view text) { return Names().rowCountField.Holds(text); }

std::string FormatMessage(const char *fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

int SetIntErrorV(const char *file, int line, int code, const char *fmt, va_list args) {
    std::string message = FormatMessage(fmt, args);
    TraceInternalCall("SetIntError", "%s,%d,%d,%s", file, line, code, message.c_str());
    Area().recordedIntCode = -code;
    int flags = g_Package != nullptr ? RxGetRunFlags() : 0;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "DORVAK-%02d: ", code);
    std::string text = prefix + message;
    if (flags == 10) text += " [" + std::string(file) + ":" + std::to_string(line) + "]";
    SetCAVariable("INTERRM", text.c_str());
    SetCANumber("INTCODE", "%ld", Area().recordedIntCode);
    return -code;
}
}  // namespace

void PrimeSQLCA(const char *caStem) {
    CommunicationArea &area = Area();
    area.stem = caStem;
    area.rowCountField.Stop();  // named again for this stem
    area.recordedSqlCode = -1;
    area.recordedRowCount = -1;
    area.recordedIntCode = -1;
}

void ApplyStartOfCallRule() {
    // The fields that decide are read in one call of the variable pool:
    // SQLCODE (SetSQLCA writes it with the fields beside it, so it speaks for
    // them), INTCODE, and ROWCOUNT for SetRowCount later in the call.
    CommunicationArea &area = Names();
    VariableRead reads[3];
    reads[0].name = area.rowCountField.Name();
    std::size_t count = 1, sqlCodeAt = 0, intCodeAt = 0;
    if (area.recordedSqlCode == 0) reads[sqlCodeAt = count++].name = area.sqlCodeName;
    if (area.recordedIntCode == 0) reads[intCodeAt = count++].name = area.intCodeName;
    ReadRexxVariables(reads, count);
    area.rowCountField.Forget();
    if (reads[0].held) SeeRowCount(std::string_view(reads[0].value, reads[0].length));
    if (sqlCodeAt == 0 || !reads[sqlCodeAt].Holds("0")) ClearDBError();
    if (intCodeAt == 0 || !reads[intCodeAt].Holds("0")) ClearIntError();
}

void SetSQLCA(long sqlCode, const char *sqlState, const char *message, const char *statementText) {
    TraceInternalCall("SetSQLCA", "%ld,%s,%s,%s", sqlCode, sqlState, message, statementText);
    Area().recordedSqlCode = sqlCode;
    SetCANumber("SQLCODE", "%ld", sqlCode);
    SetCAVariable("SQLERRM", message);
    SetCAVariable("SQLTEXT", statementText);
    SetCAVariable("SQLSTATE", sqlState);
    if (sqlCode != 0 || *sqlState != '\0' || *message != '\0') {
        Area().recordedIntCode = -1;
        SetCAVariable("INTCODE", "-1");
        SetCAVariable("INTERRM", "DORVAK-1: Database Error");
    }
}

void ClearDBError() {
    TraceInternalCall("ClearDBError", nullptr);
    SetRowCount(0);
    SetSQLCA(0, "", "", "");
}

void SetRowCount(long count) {
    TraceInternalCall("SetRowCount", "%ld", count);
    char text[32];  // "%lu", as the field has always been written
    *std::to_chars(text, text + sizeof text - 1, static_cast<unsigned long>(count)).ptr = '\0';
    if (count == Area().recordedRowCount && RowCountHolds(text)) return;
    Area().recordedRowCount = count;
    SetCAVariable("ROWCOUNT", text);
    SeeRowCount(text);
}

void ClearIntError() {
    TraceInternalCall("ClearIntError", nullptr);
    Area().recordedIntCode = 0;
    SetCAVariable("INTERRM", "");
    SetCAVariable("INTCODE", "0");
}

int RefuseNulOrReport(const RXSTRING &arg, const char *what) {
    std::string_view text(arg.strptr ? arg.strptr : "", arg.strptr ? arg.strlength : 0);
    if (text.find('\0') == std::string_view::npos) return 0;
    return SetIntError(DV_HERE, kErrNulInText, kMsgNulInArgument, what);
}

int SetIntError(const char *file, int line, int code, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int rc = SetIntErrorV(file, line, code, fmt, args);
    va_end(args);
    return rc;
}

APIRET ReturnIntErrorAt(const char *file, int line, PRXSTRING result, int code, const char *fmt,
                        ...) {
    va_list args;
    va_start(args, fmt);
    int rc = SetIntErrorV(file, line, code, fmt, args);
    va_end(args);
    RxReturnNumber(result, rc);
    return 0;
}

APIRET ReturnOutOfMemory(PRXSTRING result) {
    return ReturnIntError(result, kErrOutOfMemory, kMsgOutOfMemory);
}

void SetDBError(const char *file, int line, const void *statement, const char *statementText,
                const char *message, const char *sqlState) {
    TraceInternalCall("SetDBError", "%s,%d,%lx", file, line, TraceAddr(statement));
    SetSQLCA(-1, sqlState && *sqlState ? sqlState : "ZZZZZ", message ? message : "",
             statementText ? statementText : "");
}
