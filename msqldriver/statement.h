/*
 * statement.h - the statement record every statement function works on: its
 * name, its connection, its saved text and the result sets it holds.
 *
 * A statement owns its text, its open result set (`result`) and the result
 * set its last text produced that has not been opened yet (`pending`). Each
 * statement keeps its own pending result, so no other statement or command
 * can take it. `columns` point into `result` and are void once it is freed.
 */
#ifndef MSQLDRIVER_STATEMENT_H
#define MSQLDRIVER_STATEMENT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "msqlclient/msql.h"
#include "rxpack/rexx_api.h"
#include "sqlcommon/errors.h"

struct Connection;

struct Statement {
    char name[kIdentifierSize]; /* normalised name; "DEFAULT" for a command statement */
    Connection *connection;     /* whose client handle the text is sent on */
    m_result *result;           /* open result set, or null */
    char *text;                 /* saved text, or null */
    int textCapacity;
    std::size_t textLength; /* of the saved text, which may hold a NUL (refused when sent) */
    int columnCount;        /* valid entries of columns */
    int rowCount;           /* what the server reported when the text was prepared */
    m_field **columns;      /* one per column of result; grows as needed */
    int columnCapacity;
    m_result *pending; /* result set of the last text sent, not yet opened */
    bool preparedRun;  /* SQLPREPARE ran the text and no SQLEXECUTE/SQLOPEN has taken that run */
    bool notAQuery;    /* the text's last run gave no result set */
    std::uint64_t columnNamesGeneration; /* nonzero once the open result's column names are
                                            read and upper-cased: a number no other reading of
                                            a result's names has had */
};

/* A new value-initialised T, or null when memory runs out. Through the
 * throwing operator new, which the allocator's fault injection replaces. */
template <typename T>
T *NewOrNull() {
    try {
        return new T{};
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

/* Frees the result sets, the text and the record. */
void ReleaseStatement(Statement *statement);

/* A statement record that is released (ReleaseStatement) when its owner lets it go. */
struct StatementRelease {
    void operator()(Statement *statement) const { ReleaseStatement(statement); }
};
using OwnedStatement = std::unique_ptr<Statement, StatementRelease>;

/* A new record holding nothing but its name and connection, or null. */
OwnedStatement AllocStatement(const char *name, Connection *connection);

/* AllocStatement, reporting "out of memory" on failure: 0 with *out set, or -10. */
int OpenStatementOrReport(const char *name, Connection *connection, OwnedStatement *out);

/* Frees the open result set (the columns go with it). */
void CloseResult(Statement *statement);

/* Frees the result set not yet opened. */
void DropPending(Statement *statement);

/*
 * Reports the client library's last error as a database error, with the text of the statement
 * concerned (null for none, as for a connection that fails); the trace shows the statement's
 * address.
 */
void ReportClientError(const char *file, int line, const Statement *statement);

/* Reads the result set's column descriptions into the column slots, in their order: the column
 * count, or -10 after reporting "out of memory". The result set must be open. */
int ReadColumnDescriptionsOrReport(Statement *statement);
/* SaveSqlStatement of an argument (omitted: an empty text), keeping its length. 0 or -10. */
int SaveStatementTextOrReport(Statement *statement, const RXSTRING &text);

/*
 * Checks the saved text before anything is sent with `count` bind values: 0,
 * or the negative code of the internal error reported for a NUL byte in it,
 * a named placemarker, a count of ? placemarkers other than `count`, or
 * values for an engine that cannot bind. With placemarkers null, the count
 * is not compared but stored there (0 where the engine does not bind).
 */
int CheckStatementTextOrReport(const Statement *statement, std::size_t count,
                               std::size_t *placemarkers);

/*
 * Sends the saved text, checked with CheckStatementTextOrReport, on the statement's
 * connection with the values bound to its placemarkers: an omitted value,
 * or one equal to nullStringIn (NULLSTRINGIN) when that is not empty, binds NULL. Returns the
 * query's status (>= 0; a result set is pending in the client library), or
 * -1 after reporting a database error with the text. With `streamed`, a
 * query's rows are read as they are fetched (msqlQueryStream), and its status is 0.
 */
int SendStatementOrReport(Statement *statement, const RXSTRING *values, std::size_t count,
                          const RXSTRING &nullStringIn, bool streamed = false);

/* Makes room for count column slots; 0, or -10 after reporting "out of memory". */
int EnsureColumnSlotsOrReport(Statement *statement, int count);

#endif
