/*
 * settings_table.h - the driver's settings: the one table both sections are
 * installed from, where each value comes from, the package-wide storage and
 * the storage each connection keeps for what its engine says it is.
 */
#ifndef MSQLDRIVER_SETTINGS_TABLE_H
#define MSQLDRIVER_SETTINGS_TABLE_H

#include "rxpack/rexx_api.h"
#include "sqlcommon/settings.h"

struct Connection;

/* A string setting: its RXSTRING and the buffer it points into. */
template <int Size>
struct StringSetting {
    RXSTRING rx;
    char buffer[Size];
};

/*
 * Where a setting's value comes from. The numbers are the ones internal
 * traces show (and the node's `source`).
 */
enum class SettingSource : int {
    Stored = 0,               /* package-wide storage named by the definition */
    NullStringIn = 1,         /* package-wide strings, emptied at installation */
    NullStringOut = 2,        /*  */
    Version = 3,              /* the package's version text */
    SupportsTransactions = 4, /* the connection's engine */
    SupportsSqlGetData = 5,   /* package-wide: the driver has no SQLGETDATA */
    DescribeColumns = 6,      /* lists built for the connection, owned by its node */
    Datatypes = 7,            /*  */
    DbmsName = 8,             /* the connection's engine */
    DbmsVersion = 9,          /*  */
    RunFlags = 10,            /* DEBUG: stands for the run flags, holds nothing */
    SupportsPlacemarkers = 11 /* the connection's engine */
};

/* What a connection's settings read: its engine's identity, taken when it connected. */
struct EngineSettings {
    int supportsTransactions;
    int supportsPlacemarkers;
    StringSetting<104> dbmsName;
    StringSetting<52> dbmsVersion; /* cut to the 51 characters it holds */
};

extern int g_RowLimit;
extern int g_Streaming; /* STREAMING: named statements' queries are streamed */
extern StringSetting<32> g_NullStringOut;
extern StringSetting<32> g_NullStringIn;

/* SUPPORTSPLACEMARKERS tells of the current connection's engine (0 for none). */
void FollowCurrentConnection(const Connection *connection);

/* Reads the connection's engine identity into its settings storage and installs the connection
 * section into connection->settings; 0 or -10 (reported). */
int InstallConnectionSettingsOrReport(Connection *connection);

/* A new DATATYPES list from the datatype tables, those types the
 * connection's engine has, or null (nothing reported). */
DatatypeEntry *SetDatatypes(Connection *connection);

#endif
