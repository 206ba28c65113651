/*
 * settings_table.h - the driver's settings: the table both sections are
 * installed from, the package-wide storage behind them and the values
 * computed at installation.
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

constexpr int kMaxSettableString = 30;

extern int g_RowLimit;
extern StringSetting<32> g_NullStringOut;
extern StringSetting<32> g_NullStringIn;

/* SUPPORTSPLACEMARKERS tells of the current connection's engine (0 for none). */
void FollowCurrentConnection(const Connection *connection);

/* The source code of DEBUG, which stands for the run flags. */
constexpr int kSourceDebug = 10;

/* Installs the connection section into connection->settings; 0 or -10. */
int InstallConnectionSettings(Connection *connection);

/* The storage of a computed value, or null (source 10 and unknown codes; and a failed list). */
void *GetSqlVariableValue(int source, Connection *connection);

/* A new DATATYPES list from the datatype table, or null after reporting "out of memory". */
DatatypeEntry *SetDatatypes(Connection *connection);

#endif
