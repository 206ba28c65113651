/*
 * environment.h - the database environment, which holds every open
 * connection and every named statement, and the connection record.
 *
 * The environment exists from the first SQLCONNECT that gets past its
 * argument checks to the release of the last connection or the package end.
 * It owns the connections and the named statements; a connection owns its
 * server connection, its settings list, the storage of what its engine is
 * and its command statement. Releasing a connection releases the named
 * statements whose `connection` it is.
 */
#ifndef MSQLDRIVER_ENVIRONMENT_H
#define MSQLDRIVER_ENVIRONMENT_H

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "msqldriver/settings_table.h"
#include "msqldriver/statement.h"
#include "sqlcommon/settings.h"

constexpr int kDatabaseNameSize = 256;

struct Connection {
    char name[kIdentifierSize] = {}; /* normalised name, the key */
    int socket = -1;                 /* client library handle; -1 while none is open */
    char database[kDatabaseNameSize] = {};
    OwnedStatement commandStatement; /* SQLCOMMAND's own statement, in no table */
    SQLVariable *settings = nullptr; /* this connection's settings list */
    EngineSettings engine{};         /* what its engine is and offers, read by its settings */

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    /* Releases the settings and the command statement, then closes the handle. */
    ~Connection();
};

struct DBEnvironment {
    Connection *currentConnection = nullptr;
    std::map<std::string, std::unique_ptr<Connection>, std::less<>> connections;
    std::map<std::string, OwnedStatement, std::less<>> statements; /* of all connections */
};

/* A new environment (traced), or null when memory runs out. */
std::unique_ptr<DBEnvironment> AllocDBEnvironment();

/* The current connection, or null (also when there is no environment). */
Connection *CurrentConnection(const DBEnvironment *env);

/* An open connection by normalised name, or null (also when there is no environment). */
Connection *FindConnection(const DBEnvironment *env, const char *name);

/*
 * The connection a name argument designates: the open connection of that
 * name when the argument is given, else the current one. 0 with *out set, or
 * the negative code reported (51, 52, 21 "not open", 25 "no connection is
 * current").
 */
int LookUpConnectionOrReport(const DBEnvironment &env, const RXSTRING &nameArg, Connection **out);

/* A named statement by normalised name, or null (also when there is no environment). */
Statement *FindStatement(const DBEnvironment *env, const char *name);

/* Takes a new named statement into the table; returns it. */
Statement *AddNamedStatement(DBEnvironment &env, OwnedStatement statement);

/* Removes a named statement from the table and releases it. */
void DisposeNamedStatement(DBEnvironment &env, Statement *statement);

/* Connects, selects the database and installs the connection's settings; 0 or a negative code.
 * The password (null for none) goes to the client library and nowhere else. */
int OpenConnectionOrReport(const char *name, const char *host, const char *database,
                           const char *user, const char *password,
                           std::unique_ptr<Connection> *out);

/* Releases the connection, its named statements and everything it owns. 0. */
int ReleaseConnection(DBEnvironment &env, Connection *connection);

/* Releases every connection and the environment; 0 or a failure. */
int ReleaseDBEnvironment(std::unique_ptr<DBEnvironment> &env);

#endif
