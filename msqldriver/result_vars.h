/*
 * result_vars.h - turning a statement's result set into REXX variables:
 * STEM.COLUMN.n for the rows, STEM.COLUMN.0 for their count.
 */
#ifndef MSQLDRIVER_RESULT_VARS_H
#define MSQLDRIVER_RESULT_VARS_H

#include <cstdint>

#include "msqldriver/statement.h"

/* Reads the column descriptions (names upper-cased in place), once a result set; the column
 * count, or a negative code.
 */
int ReadColumnNamesOrReport(Statement *statement);

/*
 * The next row into STEM.COLUMN.rowNumber (STEM.COLUMN when rowNumber is 0),
 * a NULL as nullStringOut (NULLSTRINGOUT). 0 when a row was stored, 1 when
 * no rows remain, or a negative code.
 */
int StoreRowOrReport(Statement *statement, const char *stem, std::uint32_t rowNumber,
                     const RXSTRING &nullStringOut);

/* STEM.COLUMN.0 = rows for every column; 0, or -16 after reporting it. */
int SetRowCountVarsOrReport(Statement *statement, const char *stem, std::uint32_t rows);

/*
 * Rows 1, 2 ... into STEM.COLUMN.n, at most limit of them (0: all that
 * remain), then STEM.COLUMN.0 = the rows stored. 0 with *stored set, or the
 * negative code of StoreRowOrReport (the ".0" variables are then not set) or of
 * SetRowCountVarsOrReport.
 */
int StoreRowsOrReport(Statement *statement, const char *stem, std::uint32_t limit,
                      const RXSTRING &nullStringOut, std::uint32_t *stored);

#endif
