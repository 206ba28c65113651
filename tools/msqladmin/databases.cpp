// databases.cpp - the commands on whole databases: create, drop, copy,
// move, list, and the versions. Each is one call of admin.h or msql.h, so
// the engine decides what a valid name is and where the databases live.
#include <iostream>

#include "msqlclient/admin.h"
#include "msqlclient/msql.h"
#include "tools/msqladmin/commands.h"

namespace admin {
namespace {

std::string Quoted(const std::string &name) { return '"' + name + '"'; }

// True when the user answers Y or y (blanks aside) to the question.
bool Confirmed(const std::string &name) {
    std::cout << "Do you really want to drop the " << Quoted(name) << " database?  [Y/N] "
              << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    // Only a plain Y: dropping cannot be undone, so anything else means no.
    std::size_t first = answer.find_first_not_of(" \t\r");
    std::size_t last = answer.find_last_not_of(" \t\r");
    if (first == std::string::npos || first != last) return false;
    return answer[first] == 'Y' || answer[first] == 'y';
}

}  // namespace

int Create(const Options &options, const std::vector<std::string> &args) {
    Session session(options);
    if (!session.Open()) return kFailed;
    if (msqlCreateDB(session.Sock(), args[0].c_str()) < 0) return session.FailFromClient();
    std::cout << "Database " << Quoted(args[0]) << " created.\n";
    return kDone;
}

int Drop(const Options &options, const std::vector<std::string> &args) {
    const std::string &name = args[0];
    if (!options.force) {
        // Checked first, so that nobody is asked about a database that is
        // not there; the connection that looked is gone before the drop.
        if (!Session(options).Open(name)) return kFailed;
        if (!Confirmed(name)) {
            std::cout << "Database " << Quoted(name) << " not dropped.\n";
            return kFailed;
        }
    }
    // -f drops even a database in use, whose connections then fail loudly.
    Session session(options);
    if (!session.Open()) return kFailed;
    int dropped = options.force ? msqlForceDropDB(session.Sock(), name.c_str())
                                : msqlDropDB(session.Sock(), name.c_str());
    if (dropped < 0) return session.FailFromClient();
    std::cout << "Database " << Quoted(name) << " dropped\n";
    return kDone;
}

int Copy(const Options &options, const std::vector<std::string> &args) {
    Session session(options);
    if (!session.Open()) return kFailed;
    if (msqlCopyDB(session.Sock(), args[0].c_str(), args[1].c_str()) < 0)
        return session.FailFromClient();
    std::cout << "Database " << Quoted(args[0]) << " copied to " << Quoted(args[1]) << ".\n";
    return kDone;
}

int Move(const Options &options, const std::vector<std::string> &args) {
    Session session(options);
    if (!session.Open()) return kFailed;
    if (msqlMoveDB(session.Sock(), args[0].c_str(), args[1].c_str()) < 0)
        return session.FailFromClient();
    std::cout << "Database " << Quoted(args[0]) << " moved to " << Quoted(args[1]) << ".\n";
    return kDone;
}

int List(const Options &options, const std::vector<std::string> &) {
    Session session(options);
    if (!session.Open()) return kFailed;
    return PrintNames(session, Result(msqlListDBs(session.Sock())));
}

int Version(const Options &options, const std::vector<std::string> &) {
    std::cout << "msqladmin " << msql::ClientVersion() << '\n'
              << "Client library: dorvak mSQL client " << msql::ClientVersion() << '\n'
              << std::flush;
    Session session(options);
    if (!session.Open()) return kFailed;
    m_engine_info info{};
    if (msqlGetEngineInfo(session.Sock(), &info) < 0) return session.FailFromClient();
    std::cout << "Engine: " << info.version << '\n' << "Connection: " << info.hostInfo << '\n';
    if (info.protoInfo > 0) std::cout << "Protocol: " << info.protoInfo << '\n';
    return kDone;
}

int Reload(const Options &options, const std::vector<std::string> &) {
    Session session(options);
    if (!session.Open()) return kFailed;
    if (msqlReloadAcls(session.Sock()) < 0) return session.FailFromClient();
    std::cout << "Access control lists reloaded.\n";
    return kDone;
}

int Shutdown(const Options &options, const std::vector<std::string> &) {
    Session session(options);
    if (!session.Open()) return kFailed;
    if (msqlShutdown(session.Sock()) < 0) return session.FailFromClient();
    std::cout << "Server shut down.\n";
    return kDone;
}

}  // namespace admin
