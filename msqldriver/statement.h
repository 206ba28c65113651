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

#include "msqlclient/msql.h"
#include "sqlcommon/errors.h"

struct Connection;

struct Statement {
    char name[kIdentifierSize]; /* normalised name; "DEFAULT" for a command statement */
    Connection *connection;     /* whose socket the text is sent on */
    m_result *result;           /* open result set, or null */
    char *text;                 /* saved text, or null */
    int textCapacity;
    int columnCount;   /* valid entries of columns */
    int rowCount;      /* what the server reported when the text was prepared */
    m_field **columns; /* one per column of result; grows as needed */
    int columnCapacity;
    m_result *pending; /* result set of the last text sent, not yet opened */
};

/* A new zeroed record (allocated for a named object table), or null. */
Statement *AllocStatement(const char *name, Connection *connection);

/* AllocStatement, reporting "out of memory" on failure: 0 with *out set, or -10. */
int OpenStatement(const char *name, Connection *connection, Statement **out);

/* Frees the result sets, the text and the record. The caller unlinks it first. */
void ReleaseStatement(Statement *statement);

/* Frees the open result set (the columns go with it). */
void CloseResult(Statement *statement);

/* Frees the result set not yet opened. */
void DropPending(Statement *statement);

/* Makes room for count column slots; 0, or -10 after reporting "out of memory". */
int EnsureColumnSlots(Statement *statement, int count);

#endif
