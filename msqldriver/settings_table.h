/*
 * settings_table.h - the driver's settings: the one table both sections are
 * installed from, where each value comes from, and what the calls the
 * settings steer read of them.
 */
#ifndef MSQLDRIVER_SETTINGS_TABLE_H
#define MSQLDRIVER_SETTINGS_TABLE_H

#include <cstdint>

#include "rxpack/rexx_api.h"
#include "sqlcommon/settings.h"

struct Connection;

/*
 * Where a setting's value comes from. The numbers are the ones internal
 * traces show (and the setting's `source`).
 */
enum class SettingSource : int {
    Stored = 0,               /* the table's own value, held by the setting */
    NullStringIn = 1,         /* strings, empty at installation */
    NullStringOut = 2,        /*  */
    Version = 3,              /* the package's version text */
    SupportsTransactions = 4, /* the connection's engine */
    SupportsSqlGetData = 5,   /* none: the driver has no SQLGETDATA */
    DescribeColumns = 6,      /* lists built for the connection */
    Datatypes = 7,            /*  */
    DbmsName = 8,             /* the connection's engine */
    DbmsVersion = 9,          /*  */
    RunFlags = 10,            /* DEBUG: stands for the run flags, holds nothing */
    SupportsPlacemarkers = 11 /* the connection's engine */
};

/* The global section into list, which must be empty; 0 or -10 (reported). versionText is what
 * VERSION reads. */
int InstallSQLVariablesOrReport(const char *versionText, SQLVariables &list);

/* Installs the connection section into connection->settings from what the connection's engine
 * says it is; 0 or -10 (reported). */
int InstallConnectionSettingsOrReport(Connection *connection);

/* The global SUPPORTSPLACEMARKERS tells of the current connection's engine (0 for none). */
void FollowCurrentConnection(SQLVariables &global, const Connection *connection);

/* What the calls the global settings steer read of them now. The texts stay valid until the
 * settings change. */
std::uint32_t RowLimit(const SQLVariables &global);
long LongLimit(const SQLVariables &global); /* the longest NULLSTRINGIN and NULLSTRINGOUT */
RXSTRING NullStringIn(const SQLVariables &global);
RXSTRING NullStringOut(const SQLVariables &global);
bool Streaming(const SQLVariables &global); /* SQLOPEN and SQLEXECUTE read queries as fetched */

/* Whether the connection's engine takes placemarkers: its own SUPPORTSPLACEMARKERS. */
bool TakesPlacemarkers(const Connection &connection);

/* A new DATATYPES list from the datatype tables, those types the connection's engine has.
 * Throws std::bad_alloc when memory runs out. */
DatatypeList SetDatatypes(Connection *connection);

#endif
