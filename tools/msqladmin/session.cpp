// session.cpp - msqladmin's connection to an engine, through msql.h only:
// with -h HOST the same commands reach a server's databases.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/progress.h"

namespace admin {

int Fail(const std::string &message) {
    ClearProgressLine();
    std::cerr << "msqladmin: " << message << '\n';
    return kFailed;
}

// sock_ stays negative when Open was never called or failed, and then there is nothing to close.
Session::~Session() {
    if (sock_ >= 0) msqlClose(sock_);
}

std::string ShownHost(const std::string &host) {
    if (host.empty()) return "localhost";
    std::size_t scheme = host.find("://");
    std::size_t at = host.rfind('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return host;
    return host.substr(0, scheme + 3) + host.substr(at + 1);
}

bool Session::Open() {
    sock_ = msqlConnect(options_.host.empty() ? nullptr : options_.host.c_str());
    if (sock_ >= 0) return true;
    if (options_.host.empty())
        FailFromClient();
    else
        Fail("host \"" + ShownHost(options_.host) +
             "\" is not reachable: " + msqlGetErrMsg(nullptr));
    return false;
}

bool Session::Open(const std::string &name) {
    if (!Open()) return false;
    if (msqlSelectDB(sock_, name.c_str()) == 0) return true;
    // The connection stays open here; the destructor closes it.
    FailFromClient();
    return false;
}

int Session::FailFromClient() const { return Fail(msqlGetErrMsg(nullptr)); }

int PrintNames(const Session &session, Result names) {
    if (!names) return session.FailFromClient();
    // Sorted by their bytes here: a server lists them in its own order.
    std::vector<std::string> sorted;
    while (m_row row = msqlFetchRow(names.get()))
        if (row[0]) sorted.emplace_back(row[0]);
    std::sort(sorted.begin(), sorted.end());
    for (const std::string &name : sorted) std::cout << name << '\n';
    return kDone;
}

}  // namespace admin
