// The database environment and the opening and release of connections.
#include "msqldriver/environment.h"

#include <cstring>

#include "msqlclient/msql.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/identifier.h"
#include "msqldriver/package_init.h"
#include "sqlcommon/sqlca.h"
#include "support/address_secrets.h"
#include "support/memory.h"

DBEnvironment *g_DBEnvironment = nullptr;

DBEnvironment *AllocDBEnvironment() {
    TraceInternalCall("AllocDBEnvironment", nullptr);
    return static_cast<DBEnvironment *>(MemAllocZero(sizeof(DBEnvironment)));
}

Connection *CurrentConnection() {
    return g_DBEnvironment ? g_DBEnvironment->currentConnection : nullptr;
}

void MakeCurrent(Connection *connection) {
    g_DBEnvironment->currentConnection = connection;
    FollowCurrentConnection(connection);
}

Connection *FindConnection(const char *name) {
    if (g_DBEnvironment == nullptr) return nullptr;
    return static_cast<Connection *>(
        ObjFind(name, g_DBEnvironment->connections, kConnectionBuckets));
}

int LookUpConnectionOrReport(const RXSTRING &nameArg, Connection **out) {
    if (!RxArgGiven(nameArg)) {
        *out = g_DBEnvironment->currentConnection;
        return *out ? 0 : SetIntError(DV_HERE, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    }
    char connectionName[kIdentifierSize];
    if (int rc = ValidateIdentifierOrReport(nameArg, connectionName, kIdentifierLimit); rc != 0)
        return rc;
    *out = FindConnection(connectionName);
    return *out
               ? 0
               : SetIntError(DV_HERE, kErrConnectionNotOpen, kMsgConnectionNotOpen, connectionName);
}

Statement *FindStatement(const char *name) {
    if (g_DBEnvironment == nullptr) return nullptr;
    return static_cast<Statement *>(ObjFind(name, g_DBEnvironment->statements, kStatementBuckets));
}

void AddNamedStatement(Statement *statement) {
    ObjInsert(statement, g_DBEnvironment->statements, kStatementBuckets);
    statement->connection->statementCount++;
}

void DisposeNamedStatement(Statement *statement) {
    Connection *owner = statement->connection;
    ObjRemove(statement);
    ReleaseStatement(statement);
    owner->statementCount--;
}

static Connection *AllocConnection(const char *name) {
    TraceInternalCall("AllocConnection", "%s", name);
    auto *connection = static_cast<Connection *>(ObjAlloc(sizeof(Connection)));
    if (connection != nullptr)
        CopyCountedString(connection->name, sizeof connection->name, name, std::strlen(name));
    return connection;
}

int OpenConnectionOrReport(const char *name, const char *host, const char *database,
                           const char *user, const char *password, Connection **out) {
    TraceInternalCall("OpenConnection", "%s,%s,%s,%s,%lx", name,
                      MaskAddressSecrets(host ? host : "").c_str(), database, user ? user : "",
                      TraceAddr(out));
    Connection *connection = AllocConnection(name);
    if (connection == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    // The password reaches the client library only; it is never traced.
    int socket = msqlAuthConnect(host, user, password);
    if (socket == -1) {
        ReportClientError(DV_HERE, nullptr);
        ObjFree(connection);
        return -1;
    }
    // The whole name goes to the server, which refuses one it cannot hold;
    // nothing is cut here.
    if (msqlSelectDB(socket, database) == -1) {
        ReportClientError(DV_HERE, nullptr);
        msqlClose(socket);
        ObjFree(connection);
        return -1;
    }
    connection->socket = socket;  // the settings read what the connection's engine offers
    if (int rc = InstallConnectionSettingsOrReport(connection); rc != 0) {
        msqlClose(socket);
        ReleaseSQLVariables(connection->settings);
        ObjFree(connection);
        return rc;
    }
    CopyCountedString(connection->database, sizeof connection->database, database,
                      std::strlen(database));
    *out = connection;
    return 0;
}

int ReleaseConnection(Connection *connection) {
    TraceInternalCall("ReleaseConnection", "%lx", TraceAddr(connection));
    DBEnvironment *env = g_DBEnvironment;
    ObjRemove(connection);
    env->connectionCount--;
    for (int i = 0; i < kStatementBuckets && connection->statementCount > 0; ++i) {
        for (void *record = ObjFirst(i, env->statements); record != nullptr;) {
            void *next = ObjNext(record);  // taken before the current one goes
            auto *statement = static_cast<Statement *>(record);
            if (statement->connection == connection) DisposeNamedStatement(statement);
            record = next;
        }
    }
    connection->settings = ReleaseSQLVariables(connection->settings);
    if (connection->commandStatement != nullptr) ReleaseStatement(connection->commandStatement);
    // Closing rolls back a transaction the script left open: work it did
    // not commit is undone. (No rollback call here: at the process's end
    // this runs from an exit handler, where the client library's per-thread
    // state is gone and only msqlClose may be called.)
    msqlClose(connection->socket);
    ObjFree(connection);
    return 0;
}

int ReleaseDBEnvironment() {
    TraceInternalCall("ReleaseDBEnvironment", nullptr);
    DBEnvironment *env = g_DBEnvironment;
    if (env == nullptr) return 0;
    int result = 0;
    for (int i = 0; i < kConnectionBuckets && env->connectionCount > 0; ++i) {
        for (void *record = ObjFirst(i, env->connections); record != nullptr;) {
            void *next = ObjNext(record);
            if (int rc = ReleaseConnection(static_cast<Connection *>(record)); rc != 0) result = rc;
            record = next;
        }
    }
    MemFree(env);
    g_DBEnvironment = nullptr;
    return result;
}
