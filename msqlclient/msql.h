/*
 * msql.h - the mSQL client library interface.
 *
 * A C-callable client in the shape of mSQL's published one. A connection is
 * an int handle (-1 on failure). Each connection keeps the result of its
 * last query until it is stored (msqlConnStoreResult) and the message of
 * its last failure (msqlConnErrMsg), as libpq's connections do. The calls
 * without a handle, as in the original library, answer for the calling
 * thread: msqlStoreResult() takes the pending result of the connection the
 * thread queried last, msqlGetErrMsg() gives the thread's last failure.
 *
 * Ownership: a result set handed out by msqlStoreResult() belongs to the
 * caller until msqlFreeResult(). Rows and field descriptions point into the
 * result set and are valid until it is freed. Strings returned by
 * msqlGetErrMsg() and msqlGetServerInfo() belong to the library.
 *
 * The engine behind a connection is chosen at connect time: a null or empty
 * host selects the embedded engine (one SQLite file per database in the data
 * directory, MSQL_DATA_DIR).
 *
 * msqlConnect, msqlSelectDB and msqlQuery clear the last error when they
 * succeed, so msqlGetErrMsg() returns "" after a successful call. Every
 * msqlQuery() frees a result still pending from the connection's query
 * before it.
 *
 * Threads: the functions may be called from several threads. The library's
 * lock guards only its table of handles: a statement running on one
 * connection never holds up another connection. A connection and a result
 * set are used by one thread at a time.
 *
 * Lengths: a value's length travels with it. msqlFetchLengths() gives the
 * byte lengths of the row last fetched, so a value holding a NUL byte
 * arrives whole; msqlQueryParams() takes the statement text with its length.
 */
#ifndef MSQLCLIENT_MSQL_H
#define MSQLCLIENT_MSQL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Column type codes carried in m_field.type. */
#define INT_TYPE 1
#define CHAR_TYPE 2
#define REAL_TYPE 3
#define IDENT_TYPE 4
#define NULL_TYPE 5
#define TEXT_TYPE 6
#define DATE_TYPE 7
#define UINT_TYPE 8
#define MONEY_TYPE 9
#define TIME_TYPE 10
#define IPV4_TYPE 11
#define INT64_TYPE 12
#define UINT64_TYPE 13
#define INT8_TYPE 14
#define INT16_TYPE 15
#define UINT8_TYPE 16
#define UINT16_TYPE 17
#define BYTE_TYPE 18
#define CIDR4_TYPE 19
#define CIDR6_TYPE 20
#define MILLITIME_TYPE 21
#define DATETIME_TYPE 22
#define MILLIDATETIME_TYPE 23
#define IPV6_TYPE 24
#define IDX_TYPE 253 /* an index, in the fields of msqlListFields */
#define SYSVAR_TYPE 254
#define ANY_TYPE 255

/* Bits of m_field.flags. */
#define NOT_NULL_FLAG 1
#define UNIQUE_FLAG 2

/* A row: one NUL-terminated text per field; a null pointer is SQL NULL. */
typedef char **m_row;

/* A field (column) description. */
typedef struct field_s {
    char *name;  /* column name as the engine reports it */
    char *table; /* the column's table, "" for an expression */
    int type;    /* one of the *_TYPE codes */
    int length;  /* declared or observed length */
    int flags;   /* NOT_NULL_FLAG, UNIQUE_FLAG */
} m_field;

/* A stored result set; its layout is private to the library. */
typedef struct m_result m_result;

/* A table's sequence, from msqlGetSequenceInfo. */
typedef struct m_seq {
    int step;
    int value;
} m_seq;

/* A field of a table defined in mSQL's types, for msqlCreateTable. */
typedef struct m_field_def {
    const char *name; /* a plain name */
    int type;         /* one of the *_TYPE codes */
    int length;       /* of CHAR, TEXT and BYTE; 0 otherwise */
    int flags;        /* NOT_NULL_FLAG */
} m_field_def;

/* What the engine behind one connection is and offers; the texts belong to
 * the connection and stay valid until msqlClose. */
typedef struct m_engine_info {
    const char *name;     /* "SQLite", "mSQL", "PostgreSQL" */
    const char *version;  /* the server's (or embedded library's) version */
    const char *hostInfo; /* how it is reached: "Localhost via UNIX socket" */
    int protoInfo;        /* the protocol version, 0 for an embedded engine */
    int transactions;     /* 1 when BEGIN/COMMIT/ROLLBACK work */
    int placemarkers;     /* 1 when msqlQueryParams binds values */
    int forcedDrop;       /* 1 when msqlForceDropDB drops a database in use */
    const int *types;     /* the *_TYPE codes its columns can have, in the */
    int typeCount;        /* order of the datatype tables (datatypes.h) */
} m_engine_info;

/* Connecting. A null user means the engine's default (the effective user);
 * the password reaches the engine only: it is never stored, traced or shown
 * in a message. -1 on failure, with the reason in msqlGetErrMsg(). */
int msqlConnect(const char *host);
int msqlUserConnect(const char *host, const char *user);
int msqlAuthConnect(const char *host, const char *user, const char *password);
int msqlSelectDB(int sock, const char *dbName);
void msqlClose(int sock);

/* Running a statement: the number of rows of its result (then taken with
 * msqlStoreResult), the rows it changed, or -1. msqlQueryParams takes the
 * text with its length (a NUL byte in it is refused, never cut) and binds
 * `count` values to its placemarkers: values[i] of lengths[i] bytes, a null
 * values[i] binding NULL. An engine that cannot bind fails when count > 0. */
int msqlQuery(int sock, const char *query);
int msqlQueryParams(int sock, const char *query, size_t length, int count,
                    const char *const *values, const size_t *lengths);
/* Inserts `rowCount` rows of `fieldCount` values into the fields `fields`
 * (plain names; null for all the table's fields in their order) of `table`,
 * inside the connection's open transaction when there is one, in as few
 * round trips as the engine can. Value f of row r is values[r * fieldCount
 * + f] of lengths[...] bytes, a null value NULL; the engine converts each
 * for its field as it does a bound value. The number of rows, or -1 with
 * *failedRow (when given) the row, from 1, the engine refused (0 when no
 * one row was); rows before it may then be in, for a rollback to drop. An
 * engine that cannot bind values fails. */
int msqlInsertRows(int sock, const char *table, int fieldCount, const char *const *fields,
                   int rowCount, const char *const *values, const size_t *lengths, int *failedRow);
m_result *msqlStoreResult(void);
/* The result of the last query on `sock`, now the caller's; null when it
 * had none (or it was taken already) and for a bad handle. */
m_result *msqlConnStoreResult(int sock);

/* The `?` placemarkers of `query` (`length` bytes) that msqlQueryParams on
 * `sock` binds values to, found outside literals, quoted names and comments
 * as the engine's language quotes them (placemarkers.h): their number, or
 * -1 for a bad handle or no memory. When the text holds a named placemarker
 * (`:name`, `@name`, `$name`, `?NNN`; on PostgreSQL `$N` and `?NNN`), which
 * binding by position cannot serve, *named points at the first in `query`
 * and *namedLength is its length; else null and 0. On PostgreSQL `??` is
 * one literal `?` and no placemarker. */
int msqlCountPlacemarkers(int sock, const char *query, size_t length, const char **named,
                          size_t *namedLength);

/* msqlQueryParams for a result read as it is fetched: for a query, 0 (its
 * number of rows is not known yet), and msqlStoreResult() (or
 * msqlConnStoreResult) hands out a streamed result, whose rows msqlFetchRow
 * reads from the engine a bounded batch at a time, so that it holds one
 * batch, never the whole result. Until it is read to its end or freed, a
 * PostgreSQL connection keeps the statement running and refuses other
 * statements; the embedded engine runs them beside it, and an mSQL
 * server's reply is taken off the connection at once into an unlinked
 * temporary file, leaving the connection free. msqlNumRows of a streamed
 * result is the number of rows read from the engine so far, the batch
 * being fetched included (all of them once the last is fetched), and
 * msqlDataSeek only moves forwards. A statement without result columns
 * runs as by msqlQueryParams. */
int msqlQueryStream(int sock, const char *query, size_t length, int count,
                    const char *const *values, const size_t *lengths);

/* Stops every statement running now, on any connection and thread, as soon
 * as the engine can: its call fails ("interrupted") and nothing of the
 * statement is committed. Async-signal-safe (it touches atomics only), so a
 * SIGINT or SIGTERM handler may call it; it does nothing to calls that
 * start after it returns. */
void msqlInterrupt(void);

/* msqlInterrupt, and when no call is running, the next call to start (on
 * any connection, a connect included) fails at once with "interrupted":
 * for a signal handler whose signal may come just before a call starts,
 * which would otherwise run to its end. Async-signal-safe.
 * msqlInterruptForget drops an interrupt kept that way: a caller whose own
 * call begins calls it first, so that what its handler kept for a call
 * about to start is not taken by a call made after the caller dealt with
 * the signal itself (a REXX halt trap's first statement). */
void msqlInterruptNext(void);
void msqlInterruptForget(void);

/* Transactions: commit or roll back the connection's open transaction; 0
 * (doing nothing) when none is open, -1 on failure. */
int msqlCommit(int sock);
int msqlRollback(int sock);

/* Whether the connection takes writes now: 1 when it is read-only (a
 * server in recovery, a hot standby, or one whose transactions are read-only
 * by default), 0 when it is not, -1 on failure. Engines without standbys
 * answer 0. */
int msqlReadOnly(int sock);

/* Reading a result. msqlFetchLengths gives the byte lengths of the values
 * of the row msqlFetchRow returned last (0 for NULL), valid until the next
 * fetch; null before the first fetch. */
m_row msqlFetchRow(m_result *result);
/* 1 when msqlFetchRow returned null because a streamed result could not be
 * read on (the server went away, an interrupt, a lock): msqlGetErrMsg()
 * then tells why, and the result has no more rows. 0 otherwise. */
int msqlFetchFailed(const m_result *result);
const size_t *msqlFetchLengths(m_result *result);
void msqlDataSeek(m_result *result, int pos);
m_field *msqlFetchField(m_result *result);
void msqlFieldSeek(m_result *result, int pos);
void msqlFreeResult(m_result *result);
int msqlNumRows(const m_result *result);
int msqlNumFields(const m_result *result);

/* Catalogue: results as mSQL gives them (one CHAR field "Database",
 * "Table" or "Index"; msqlListFields has no rows and one field per column,
 * then one IDX_TYPE field per index). Null with the error set on failure;
 * msqlGetSequenceInfo gives null, and "No sequence defined ..." as the
 * error, for a table without a sequence. The m_seq is the caller's to free
 * with free(). */
m_result *msqlListDBs(int sock);
m_result *msqlListTables(int sock);
m_result *msqlListFields(int sock, const char *table);
m_result *msqlListIndex(int sock, const char *table, const char *index);
m_seq *msqlGetSequenceInfo(int sock, const char *table);

/* Definitions in mSQL's types, on every engine, inside the connection's
 * open transaction when there is one. An engine that speaks mSQL's language
 * runs them as mSQL's CREATE TABLE and CREATE SEQUENCE ON; one with types of
 * its own gives each field the type of its own that keeps the field's
 * values and range, records the mSQL type beside it, and makes a sequence
 * its mSQL statements read.
 * msqlCreateTable makes `table` with `fieldCount` fields in their order;
 * msqlCreateSequence gives `table` its sequence, whose next value is
 * `value`. 0 when done, -1 with the error set (a name that is not plain is
 * refused before anything reaches the engine).
 * msqlListDefinedFields gives the fields msqlListFields gives, each field's
 * type and length being those a definition gave it, and one row: for each
 * field, the engine's own type of a column it has no mSQL type for (the
 * field then a TEXT), else NULL.
 * msqlTableSequence sets *step and *value (when given) to those of the
 * sequence of `table`: 1 when it has one, 0 when it has none (they are
 * then left alone), -1 on failure; on an engine that refuses the question
 * for a table without a sequence, any refusal is 0. */
int msqlCreateTable(int sock, const char *table, int fieldCount, const m_field_def *fields);
int msqlCreateSequence(int sock, const char *table, long long step, long long value);
m_result *msqlListDefinedFields(int sock, const char *table);
int msqlTableSequence(int sock, const char *table, long long *step, long long *value);

/* Errors: the text of the calling thread's last failure, "" after a success;
 * msqlGetErrState its SQLSTATE when the engine gives one, else "". */
const char *msqlGetErrMsg(char *unused);
const char *msqlGetErrState(void);
/* The same of the last call on connection `sock`, valid until its next call
 * or msqlClose; "Bad connection handle" (and "") for a bad handle. */
const char *msqlConnErrMsg(int sock);
const char *msqlConnErrState(int sock);

/* What the engine of a connection is; -1 for a bad handle. The three
 * functions without a handle describe the calling thread's last connection
 * made, as mSQL's library does. */
int msqlGetEngineInfo(int sock, m_engine_info *info);
const char *msqlGetServerInfo(void);
const char *msqlGetHostInfo(void);
int msqlGetProtoInfo(void);

#ifdef __cplusplus
}
#endif

#endif /* MSQLCLIENT_MSQL_H */
