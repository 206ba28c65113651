/*
 * statement_text.h - copying a statement's text out of the REXX argument into
 * the buffer of its statement record. The buffer only grows.
 */
#ifndef SQLCOMMON_STATEMENT_TEXT_H
#define SQLCOMMON_STATEMENT_TEXT_H

#include <cstddef>

/*
 * Stores length bytes of source (null with length 0 for an omitted argument)
 * and a NUL into *text, reusing the buffer when *capacity suffices. Returns 0,
 * or -10 after reporting "out of memory"; the record then holds no text.
 */
int SaveSqlStatementOrReport(char **text, int *capacity, const char *source, std::size_t length);

#endif
