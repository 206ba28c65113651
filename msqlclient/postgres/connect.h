// connect.h - where a PostgreSQL connection goes: the host text
// (postgresql:// or postgres:// URIs as libpq reads them) with the user and
// password of the connect call, made into libpq's connection keywords.
#ifndef MSQLCLIENT_POSTGRES_CONNECT_H
#define MSQLCLIENT_POSTGRES_CONNECT_H

#include <libpq-fe.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "msqlclient/engine.h"

namespace msql {

// True for a host naming a PostgreSQL server.
bool IsPostgresHost(std::string_view host);

// Seconds a connection attempt may take when neither the URI
// (connect_timeout) nor $PGCONNECT_TIMEOUT says.
constexpr int kDefaultConnectTimeout = 10;

// The keywords for PQconnectdbParams. What the URI leaves open libpq takes
// from the PG* environment variables and ~/.pgpass. Holds the password for
// reconnecting to another database and wipes it when destroyed.
class PgConnectOptions {
public:
    PgConnectOptions() = default;
    ~PgConnectOptions();
    PgConnectOptions(const PgConnectOptions &) = delete;
    PgConnectOptions &operator=(const PgConnectOptions &) = delete;

    // False, with the reason in `error` (never showing a password), for a
    // host libpq cannot read, or one holding a password.
    bool Parse(const ConnectParams &params, std::string &error);

    // True when the URI or $PGDATABASE names the database to use.
    bool NamesDatabase() const { return namesDatabase_; }

    // A connection to database `database` ("" = the one the URI names, else
    // the maintenance database "postgres"). Null, with libpq's message in
    // `error`, when it cannot be made in time.
    // The wait is bounded by connect_timeout (as libpq reads it), and a
    // signal ends it ("interrupted").
    PGconn *Connect(const std::string &database, std::string &error) const;

private:
    int ConnectTimeoutSeconds() const;

    std::vector<std::pair<std::string, std::string>> options_;
    std::string address_;  // as given, for taking its passwords out of messages
    bool namesDatabase_ = false;
};

// libpq's message on one line, without its trailing newline: its lines
// joined as sentences.
std::string OneLine(std::string_view message);

// `sentence` after `text`, with a full stop between them unless `text`
// ends a sentence already.
void AppendSentence(std::string &text, std::string_view sentence);

}  // namespace msql

#endif
