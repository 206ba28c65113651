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
    SupportsSqlGetData = 5,   /* none: the driver has no SQLGETDATA */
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
    int supportsSqlGetData; /* 0: the driver has no SQLGETDATA */
    StringSetting<104> dbmsName;
    StringSetting<52> dbmsVersion; /* cut to the 51 characters it holds */
};

/* The package-wide storage of the global settings. */
struct SettingsStorage {
    int rowLimit, longLimit, saveSql, autoCommit, ignoreTruncate, standardPlacemarkers;
    int supportsDmlRowCount;
    int supportsPlacemarkers;   /* the current connection's engine's (FollowCurrentConnection) */
    int streaming;              /* STREAMING: named statements' queries are read as fetched */
    ValueSetting nullStringOut; /* up to longLimit bytes each */
    ValueSetting nullStringIn;
    StringSetting<104> version;
};

/* The storage to its defaults. */
void SetDefaultSettings(SettingsStorage &storage);

/* The global section into *head from the storage; 0 or -10. versionText is what VERSION reads. */
int InstallSQLVariablesOrReport(SettingsStorage &storage, const char *versionText,
                                SQLVariable **head);

/* SUPPORTSPLACEMARKERS tells of the current connection's engine (0 for none). */
void FollowCurrentConnection(SettingsStorage &storage, const Connection *connection);

/* Reads the connection's engine identity into its settings storage and installs the connection
 * section into connection->settings; 0 or -10 (reported). */
int InstallConnectionSettingsOrReport(Connection *connection);

/* A new DATATYPES list from the datatype tables, those types the
 * connection's engine has, or null (nothing reported). */
DatatypeEntry *SetDatatypes(Connection *connection);

#endif
