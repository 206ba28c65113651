/*
 * environment.h - the database environment, which holds every open
 * connection and every named statement, and the connection record.
 *
 * The environment exists from the first SQLCONNECT that gets past its
 * argument checks to the release of the last connection or the package end.
 * It owns the connections; a connection owns its server connection, its
 * settings list and the storage of what its engine is, its command statement
 * and the named statements whose `connection` it is.
 */
#ifndef MSQLDRIVER_ENVIRONMENT_H
#define MSQLDRIVER_ENVIRONMENT_H

#include "msqldriver/object_table.h"
#include "msqldriver/settings_table.h"
#include "msqldriver/statement.h"
#include "sqlcommon/settings.h"

constexpr int kDatabaseNameSize = 256;

struct Connection {
    char name[kIdentifierSize]; /* normalised name, the key */
    int socket;                 /* client library handle */
    char database[kDatabaseNameSize];
    Statement *commandStatement; /* SQLCOMMAND's own statement, in no table */
    int statementCount;          /* named statements of this connection */
    SQLVariable *settings;       /* this connection's settings list */
    EngineSettings engine;       /* what its engine is and offers, read by its settings */
};

struct DBEnvironment {
    int connectionCount;
    Connection *currentConnection;
    ObjHeader *connections[kConnectionBuckets];
    ObjHeader *statements[kStatementBuckets]; /* named statements of all connections */
};

extern DBEnvironment *g_DBEnvironment;

DBEnvironment *AllocDBEnvironment();

/* The current connection, or null (also when there is no environment). */
Connection *CurrentConnection();

/* Makes the connection (or none) current. The environment must exist. */
void MakeCurrent(Connection *connection);

/* An open connection by normalised name, or null. */
Connection *FindConnection(const char *name);

/*
 * The connection a name argument designates: the open connection of that
 * name when the argument is given, else the current one. 0 with *out set, or
 * the negative code reported (51, 52, 21 "not open", 25 "no connection is
 * current"). The environment must exist.
 */
int LookUpConnectionOrReport(const RXSTRING &nameArg, Connection **out);

/* A named statement by normalised name, or null. */
Statement *FindStatement(const char *name);

/* Links a new named statement to its connection. */
void AddNamedStatement(Statement *statement);

/* Unlinks a named statement from the table and its connection, and releases it. */
void DisposeNamedStatement(Statement *statement);

/* Connects, selects the database and installs the connection's settings; 0 or a negative code.
 * The password (null for none) goes to the client library and nowhere else. */
int OpenConnectionOrReport(const char *name, const char *host, const char *database,
                           const char *user, const char *password, Connection **out);

/* Unlinks the connection and releases everything it owns. 0. */
int ReleaseConnection(Connection *connection);

#endif
