/*
 * msql.h - the mSQL client library interface.
 *
 * A C-callable client in the shape of mSQL's published one. A connection is
 * an int handle (-1 on failure). The result of the last query and the text
 * of the last error are process-wide, as in the original library: call
 * msqlStoreResult() right after msqlQuery() to take ownership of the result
 * set, and msqlGetErrMsg() right after a failed call to read its message.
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
 * msqlQuery() frees a result still pending from the query before it. The
 * functions may be called from several threads; a result set is used by one
 * thread at a time.
 */
#ifndef MSQLCLIENT_MSQL_H
#define MSQLCLIENT_MSQL_H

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

int msqlConnect(const char *host);
int msqlUserConnect(const char *host, const char *user);
int msqlSelectDB(int sock, const char *dbName);
int msqlQuery(int sock, const char *query);
m_result *msqlStoreResult(void);
m_row msqlFetchRow(m_result *result);
m_field *msqlFetchField(m_result *result);
void msqlFieldSeek(m_result *result, int pos);
void msqlFreeResult(m_result *result);
int msqlNumRows(const m_result *result);
int msqlNumFields(const m_result *result);
void msqlClose(int sock);
const char *msqlGetErrMsg(char *unused);
const char *msqlGetServerInfo(void);

#ifdef __cplusplus
}
#endif

#endif /* MSQLCLIENT_MSQL_H */
