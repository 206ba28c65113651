// Statement records: creation and release.
#include "msqldriver/statement.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msql.h"
#include "msqldriver/environment.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/sqlca.h"
#include "sqlcommon/statement_text.h"
#include "support/memory.h"

// Carries a statement record from creation to release, with the saved text, column slots and
// result sets hanging off it. A text is first saved, then checked against the number of values,
// then sent with those values bound; column descriptions can be read only once a result set is
// open. The routines share the record's fields, so each length or count is set only when the
// buffer behind it is ready. A new record starts zeroed, so it can be released at any stage.
OwnedStatement AllocStatement(const char *name, Connection *connection) {
    TraceInternalCall("AllocStatement", "%s,%lx", name, TraceAddr(connection));
    OwnedStatement statement(NewOrNull<Statement>());
    if (statement == nullptr) return nullptr;
    statement->connection = connection;
    CopyCountedString(statement->name, sizeof statement->name, name, std::strlen(name));
    return statement;  // everything else starts zero: no text, no result, no columns
}

// *out is assigned only on success, which releases any statement it held before; on failure it
// keeps what it had.
int OpenStatementOrReport(const char *name, Connection *connection, OwnedStatement *out) {
    TraceInternalCall("OpenStatement", "%s,%lx,%lx", name, TraceAddr(connection), TraceAddr(out));
    OwnedStatement statement = AllocStatement(name, connection);
    if (statement == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    *out = std::move(statement);
    return 0;
}

void CloseResult(Statement *statement) {
    if (statement->result != nullptr) {
        msqlFreeResult(statement->result);
        statement->result = nullptr;
    }
    // The slots pointed into the result just freed, so none may count as valid. The slot array and
    // its capacity stay for the next result.
    statement->columnCount = 0;
    statement->columnNamesGeneration = 0;
}

void DropPending(Statement *statement) {
    if (statement->pending != nullptr) {
        msqlFreeResult(statement->pending);
        statement->pending = nullptr;
    }
}

void ReleaseStatement(Statement *statement) {
    TraceInternalCall("ReleaseStatement", "%lx", TraceAddr(statement));
    // Both result sets go before the record, which holds the only pointers to them used here.
    // Freeing columns releases just the slot array, since its entries belong to the result.
    CloseResult(statement);
    DropPending(statement);
    MemFree(statement->text);
    statement->text = nullptr;
    MemFree(statement->columns);
    delete statement;
}

int ReadColumnDescriptionsOrReport(Statement *statement) {
    int count = msqlNumFields(statement->result);
    // Room comes first: if it fails, columnCount is not raised over slots that do not exist.
    if (int rc = EnsureColumnSlotsOrReport(statement, count); rc != 0) return rc;
    statement->columnCount = count;
    // Fetching moves a cursor in the result, so it is rewound to make slot 0 hold the first
    // column.
    msqlFieldSeek(statement->result, 0);
    for (int i = 0; i < count; ++i) statement->columns[i] = msqlFetchField(statement->result);
    return count;
}

int SaveStatementTextOrReport(Statement *statement, const RXSTRING &text) {
    std::size_t length = text.strptr ? text.strlength : 0;
    // Cleared before the save, so that a failed one leaves a text of length 0 and not an old
    // length over a changed buffer.
    statement->textLength = 0;
    int rc =
        SaveSqlStatementOrReport(&statement->text, &statement->textCapacity, text.strptr, length);
    if (rc == 0) statement->textLength = length;
    return rc;
}

int CheckStatementTextOrReport(const Statement *statement, std::size_t count,
                               std::size_t *placemarkers) {
    std::string_view text(statement->text ? statement->text : "", statement->textLength);
    // The client library reads a text only to its first NUL: what follows
    // would never run, though the statement reported success.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return SetIntError(DV_HERE, kErrNulInText, kMsgNulInText, static_cast<int>(nul));
    const Connection *connection = statement->connection;
    std::size_t found = 0;
    if (TakesPlacemarkers(*connection)) {
        // Counted here as well as by the engine, so that a statement whose
        // values do not fit is refused before anything is sent.
        const char *named = nullptr;
        std::size_t namedLength = 0;
        // A named placemarker comes back through named and namedLength, not through the count, so
        // it is tested before the count is.
        int marks = msqlCountPlacemarkers(connection->clientHandle, text.data(), text.size(),
                                          &named, &namedLength);
        if (named) {
            // The name is given by pointer and length, so it is copied to get a terminated string,
            // cut to 40 bytes for the message.
            std::string shown(named, std::min<std::size_t>(namedLength, 40));
            return SetIntError(DV_HERE, kErrBindValues, kMsgNamedPlacemarker, shown.c_str());
        }
        if (marks < 0) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
        found = static_cast<std::size_t>(marks);
    } else if (count > 0) {
        return SetIntError(DV_HERE, kErrBindValues, kMsgCannotBind, connection->name);
    }
    if (placemarkers != nullptr) {
        *placemarkers = found;
    } else if (found != count) {
        // With three marks and two values the message is the too-few one; with one mark and two
        // values it is the general count mismatch.
        return SetIntError(DV_HERE, kErrBindValues,
                           found > count ? kMsgTooFewValues : kMsgPlacemarkerCount,
                           static_cast<int>(found), static_cast<int>(count));
    }
    return 0;
}

int SendStatementOrReport(Statement *statement, const RXSTRING *values, std::size_t count,
                          const RXSTRING &nullIn, bool streamed) {
    // These arrays hold pointers into the caller's values, not copies, so the values must stay in
    // place until the send returns.
    std::vector<const char *> texts(count);
    std::vector<std::size_t> lengths(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RXSTRING &value = values[i];
        // The match is on exact bytes: with nullIn "NULL", the value "null" is bound as text.
        // Without the length test, an empty nullIn would turn every empty value into NULL.
        bool isNull = value.strptr == nullptr ||
                      (nullIn.strlength > 0 && value.strlength == nullIn.strlength &&
                       std::memcmp(value.strptr, nullIn.strptr, nullIn.strlength) == 0);
        texts[i] = isNull ? nullptr : value.strptr;
        lengths[i] = isNull ? 0 : value.strlength;
    }
    auto *send = streamed ? msqlQueryStream : msqlQueryParams;
    int status = send(statement->connection->clientHandle, statement->text, statement->textLength,
                      static_cast<int>(count), texts.data(), lengths.data());
    if (status < 0) {
        ReportClientError(DV_HERE, statement);
        return -1;
    }
    return status;
}

int EnsureColumnSlotsOrReport(Statement *statement, int count) {
    if (count <= statement->columnCapacity) return 0;
    // At least 75 slots are made, so 10 columns get 75 and 80 get exactly 80; a later result of up
    // to that many needs no new allocation.
    int capacity = count < 75 ? 75 : count;
    auto *slots = static_cast<m_field **>(
        MemRealloc(statement->columns, sizeof(m_field *) * static_cast<std::size_t>(capacity)));
    if (slots == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    // Pointer and capacity change only after the allocation succeeded, so a failure leaves the old
    // pair matching.
    statement->columns = slots;
    statement->columnCapacity = capacity;
    return 0;
}

void ReportClientError(const char *file, int line, const Statement *statement) {
    // The engine's own SQLSTATE when it gives one.
    SetDBError(file, line, statement, statement ? statement->text : nullptr, msqlGetErrMsg(nullptr),
               msqlGetErrState());
}
