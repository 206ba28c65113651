// Statement records: creation and release.
#include "msqldriver/statement.h"

#include <cstring>

#include "msqldriver/object_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/sqlca.h"
#include "support/memory.h"

Statement *AllocStatement(const char *name, Connection *connection) {
    TraceInternalCall("AllocStatement", "%s,%lx", name, TraceAddr(connection));
    auto *statement = static_cast<Statement *>(ObjAlloc(sizeof(Statement)));
    if (statement == nullptr) return nullptr;
    statement->connection = connection;
    CopyCountedString(statement->name, sizeof statement->name, name, std::strlen(name));
    return statement;  // everything else starts zero: no text, no result, no columns
}

int OpenStatementOrReport(const char *name, Connection *connection, Statement **out) {
    TraceInternalCall("OpenStatement", "%s,%lx,%lx", name, TraceAddr(connection), TraceAddr(out));
    Statement *statement = AllocStatement(name, connection);
    if (statement == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    *out = statement;
    return 0;
}

void CloseResult(Statement *statement) {
    if (statement->result != nullptr) {
        msqlFreeResult(statement->result);
        statement->result = nullptr;
    }
    statement->columnCount = 0;
}

void DropPending(Statement *statement) {
    if (statement->pending != nullptr) {
        msqlFreeResult(statement->pending);
        statement->pending = nullptr;
    }
}

void ReleaseStatement(Statement *statement) {
    TraceInternalCall("ReleaseStatement", "%lx", TraceAddr(statement));
    CloseResult(statement);
    DropPending(statement);
    MemFree(statement->text);
    statement->text = nullptr;
    MemFree(statement->columns);
    ObjFree(statement);
}

int ReadColumnDescriptionsOrReport(Statement *statement) {
    int count = msqlNumFields(statement->result);
    if (int rc = EnsureColumnSlotsOrReport(statement, count); rc != 0) return rc;
    statement->columnCount = count;
    msqlFieldSeek(statement->result, 0);
    for (int i = 0; i < count; ++i) statement->columns[i] = msqlFetchField(statement->result);
    return count;
}

int EnsureColumnSlotsOrReport(Statement *statement, int count) {
    if (count <= statement->columnCapacity) return 0;
    int capacity = count < 75 ? 75 : count;
    auto *slots = static_cast<m_field **>(
        MemRealloc(statement->columns, sizeof(m_field *) * static_cast<std::size_t>(capacity)));
    if (slots == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    statement->columns = slots;
    statement->columnCapacity = capacity;
    return 0;
}

void ReportClientError(const char *file, int line, const Statement *statement) {
    SetDBError(file, line, statement, statement ? statement->text : nullptr,
               msqlGetErrMsg(nullptr));
}
