// commands.h - msqladmin's commands and what they share: the exit codes,
// the way failures are told, and the connection to the engine that holds
// the databases (the embedded one, or the server named with -h).
#ifndef TOOLS_MSQLADMIN_COMMANDS_H
#define TOOLS_MSQLADMIN_COMMANDS_H

#include <memory>
#include <string>
#include <vector>

#include "msqlclient/msql.h"

namespace admin {

// Exit codes: 0 done, 1 failed (or declined), 2 wrong usage.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What the command line chose besides the command.
struct Options {
    std::string host;    // "" = the embedded engine
    bool force = false;  // drop without asking
    bool quiet = false;  // no progress line, no summary
};

// A result of the client library, freed when it goes.
struct ResultFree {
    void operator()(m_result *result) const { msqlFreeResult(result); }
};
using Result = std::unique_ptr<m_result, ResultFree>;

// Writes "msqladmin: MESSAGE" to standard error; returns kFailed.
int Fail(const std::string &message);

// The host as messages and files name it: "localhost" for the embedded
// engine, a URL without its account (user and password), whose password
// must reach no message or file.
std::string ShownHost(const std::string &host);

// A connection to the engine, closed when it goes.
class Session {
public:
    explicit Session(const Options &options) : options_(options) {}
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Connects; false having told the user why (a host that cannot be
    // reached is said to be so).
    bool Open();
    // Connects and selects database `name`; false having told the user.
    bool Open(const std::string &name);
    int Sock() const { return sock_; }
    // Tells the client library's last error; returns kFailed.
    int FailFromClient() const;

private:
    const Options &options_;
    int sock_ = -1;
};

// Writes the one value of each row of `names`, a list that `session` asked
// for, one a line; a null list tells the client library's error.
int PrintNames(const Session &session, Result names);

// The commands; `args` holds exactly the arguments the command takes.
int Create(const Options &options, const std::vector<std::string> &args);
int Drop(const Options &options, const std::vector<std::string> &args);
int Copy(const Options &options, const std::vector<std::string> &args);
int Move(const Options &options, const std::vector<std::string> &args);
int List(const Options &options, const std::vector<std::string> &args);
int Version(const Options &options, const std::vector<std::string> &args);
int Reload(const Options &options, const std::vector<std::string> &args);
int Shutdown(const Options &options, const std::vector<std::string> &args);
int Tables(const Options &options, const std::vector<std::string> &args);
int Fields(const Options &options, const std::vector<std::string> &args);
int Export(const Options &options, const std::vector<std::string> &args);
int Import(const Options &options, const std::vector<std::string> &args);
int Dump(const Options &options, const std::vector<std::string> &args);
int Load(const Options &options, const std::vector<std::string> &args);

}  // namespace admin

#endif
