// The database environment and the opening and release of connections.
#include "msqldriver/environment.h"

#include <cstring>
#include <new>

#include "msqlclient/msql.h"
#include "msqldriver/settings_table.h"
#include "rxpack/package.h"
#include "rxpack/strings.h"
#include "sqlcommon/identifier.h"
#include "sqlcommon/sqlca.h"
#include "support/address_secrets.h"

std::unique_ptr<DBEnvironment> AllocDBEnvironment() {
    TraceInternalCall("AllocDBEnvironment", nullptr);
    return std::unique_ptr<DBEnvironment>(NewOrNull<DBEnvironment>());
}

Connection *CurrentConnection(const DBEnvironment *env) {
    return env ? env->currentConnection : nullptr;
}

Connection *FindConnection(const DBEnvironment *env, const char *name) {
    if (env == nullptr) return nullptr;
    auto found = env->connections.find(std::string_view(name));
    return found != env->connections.end() ? found->second.get() : nullptr;
}

int LookUpConnectionOrReport(const DBEnvironment &env, const RXSTRING &nameArg, Connection **out) {
    if (!RxArgGiven(nameArg)) {
        *out = env.currentConnection;
        return *out ? 0 : SetIntError(DV_HERE, kErrNoCurrentConnection, kMsgNoCurrentConnection);
    }
    char connectionName[kIdentifierSize];
    if (int rc = ValidateIdentifierOrReport(nameArg, connectionName, kIdentifierLimit); rc != 0)
        return rc;
    *out = FindConnection(&env, connectionName);
    return *out
               ? 0
               : SetIntError(DV_HERE, kErrConnectionNotOpen, kMsgConnectionNotOpen, connectionName);
}

Statement *FindStatement(const DBEnvironment *env, const char *name) {
    if (env == nullptr) return nullptr;
    auto found = env->statements.find(std::string_view(name));
    return found != env->statements.end() ? found->second.get() : nullptr;
}

Statement *AddNamedStatement(DBEnvironment &env, OwnedStatement statement) {
    Statement *added = statement.get();
    env.statements.emplace(added->name, std::move(statement));
    return added;
}

void DisposeNamedStatement(DBEnvironment &env, Statement *statement) {
    auto found = env.statements.find(std::string_view(statement->name));
    if (found != env.statements.end()) env.statements.erase(found);
}

Connection::~Connection() {
    settings = ReleaseSQLVariables(settings);
    commandStatement.reset();
    // Closing rolls back a transaction the script left open: work it did
    // not commit is undone. (No rollback call here: at the process's end
    // this runs from an exit handler, where the client library's per-thread
    // state is gone and only msqlClose may be called.)
    if (socket != -1) msqlClose(socket);
}

namespace {
std::unique_ptr<Connection> AllocConnection(const char *name) {
    TraceInternalCall("AllocConnection", "%s", name);
    std::unique_ptr<Connection> connection(NewOrNull<Connection>());
    if (connection != nullptr)
        CopyCountedString(connection->name, sizeof connection->name, name, std::strlen(name));
    return connection;
}
}  // namespace

int OpenConnectionOrReport(const char *name, const char *host, const char *database,
                           const char *user, const char *password,
                           std::unique_ptr<Connection> *out) {
    TraceInternalCall("OpenConnection", "%s,%s,%s,%s,%lx", name,
                      MaskAddressSecrets(host ? host : "").c_str(), database, user ? user : "",
                      TraceAddr(out));
    std::unique_ptr<Connection> connection = AllocConnection(name);
    if (connection == nullptr) return SetIntError(DV_HERE, kErrOutOfMemory, kMsgOutOfMemory);
    // The password reaches the client library only; it is never traced.
    connection->socket = msqlAuthConnect(host, user, password);
    if (connection->socket == -1) {
        ReportClientError(DV_HERE, nullptr);
        return -1;
    }
    // The whole name goes to the server, which refuses one it cannot hold;
    // nothing is cut here.
    if (msqlSelectDB(connection->socket, database) == -1) {
        ReportClientError(DV_HERE, nullptr);
        return -1;
    }
    // The settings read what the connection's engine offers.
    if (int rc = InstallConnectionSettingsOrReport(connection.get()); rc != 0) return rc;
    CopyCountedString(connection->database, sizeof connection->database, database,
                      std::strlen(database));
    *out = std::move(connection);
    return 0;
}

int ReleaseConnection(DBEnvironment &env, Connection *connection) {
    TraceInternalCall("ReleaseConnection", "%lx", TraceAddr(connection));
    auto owned = env.connections.find(std::string_view(connection->name));
    std::unique_ptr<Connection> released = std::move(owned->second);
    env.connections.erase(owned);
    for (auto it = env.statements.begin(); it != env.statements.end();)
        it = it->second->connection == connection ? env.statements.erase(it) : std::next(it);
    return 0;  // the connection goes with `released`
}

int ReleaseDBEnvironment(std::unique_ptr<DBEnvironment> &env) {
    TraceInternalCall("ReleaseDBEnvironment", nullptr);
    if (env == nullptr) return 0;
    int result = 0;
    while (!env->connections.empty())
        if (int rc = ReleaseConnection(*env, env->connections.begin()->second.get()); rc != 0)
            result = rc;
    env.reset();
    return result;
}
