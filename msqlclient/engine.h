// engine.h - what a connection needs from the engine behind it.
//
// The C functions of msql.h talk to an Engine only, so that a network engine
// (a PostgreSQL server, say) can stand behind the same handles as the
// embedded SQLite one. An engine reports failures through LastError(); it
// never throws, except std::bad_alloc from its own bookkeeping.
#ifndef MSQLCLIENT_ENGINE_H
#define MSQLCLIENT_ENGINE_H

#include <memory>
#include <string>
#include <string_view>

#include "msqlclient/result_set.h"

namespace msql {

class Engine {
public:
    virtual ~Engine() = default;

    // Makes database `name` the one the following statements run against,
    // opening it anew even when it is already the selected one (so that a
    // database dropped meanwhile is noticed). False on failure, and then no
    // database is selected.
    virtual bool SelectDatabase(std::string_view name) = 0;

    // Runs the one statement in `text` to completion. Returns the number of
    // rows of its result, which `result` then holds; for a statement without
    // result columns, the number of rows it inserted, updated or deleted (0
    // for any other); -1 on failure.
    virtual long long Execute(const char *text, ResultPtr &result) = 0;

    // A short text naming the engine and its version.
    virtual std::string ServerInfo() const = 0;

    // The message of the last failure.
    virtual const std::string &LastError() const = 0;
};

// The engine for a connection to `host`: the embedded one for a null or
// empty host. Null, with the reason in `error`, when there is none.
std::unique_ptr<Engine> OpenEngine(const char *host, const char *user, std::string &error);

}  // namespace msql

#endif
