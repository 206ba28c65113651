// server_address.h - where the mSQL server of a host argument is.
//
// The host forms: "localhost" is the local server's UNIX socket; a host that
// begins with "/" is the path of a UNIX socket; anything else is a TCP host
// name or address, optionally "host:port" ("[v6address]:port" for an IPv6
// address with a port). A TCP port comes from the host, else
// MSQL_TCP_PORT, else the configuration file's TCP_Port, else 1114; the
// local socket from MSQL_UNIX_PORT, else the file's UNIX_Port (where %I
// stands for its Inst_Dir), else /opt/msql/msqld.sock.
//
// The configuration file, in mSQL's ini form, is the one MSQL_CONF names,
// else the one CONF_FILE names, else /opt/msql/etc/msql.conf when it exists.
// Only its [general] section is read.
#ifndef MSQLCLIENT_MSQL_SERVER_ADDRESS_H
#define MSQLCLIENT_MSQL_SERVER_ADDRESS_H

#include <string>
#include <string_view>

namespace msql::wire {

constexpr int kDefaultTcpPort = 1114;
inline constexpr const char *kDefaultInstDir = "/opt/msql";

struct ServerAddress {
    bool isUnix = false;
    std::string path;  // the UNIX socket
    std::string host;  // the TCP host, without the port
    int port = kDefaultTcpPort;
};

// The settings of a configuration file that locate a server.
struct ServerConfig {
    std::string instDir = kDefaultInstDir;
    std::string tcpPort;   // as written, "" when not set
    std::string unixPort;  // as written, %I not yet replaced
};

// Reads the [general] settings of the ini text `text`.
ServerConfig ParseServerConfig(std::string_view text);

// The settings of the configuration file in effect (defaults when none, or
// when it is not a regular file of at most kMaxConfigBytes).
inline constexpr long kMaxConfigBytes = 64 * 1024;
ServerConfig LoadServerConfig();

// Where `host` (not empty) is. False with the reason in `error` for a host
// whose port is not a number from 1 to 65535.
bool ResolveServerAddress(std::string_view host, const ServerConfig &config, ServerAddress &address,
                          std::string &error);

}  // namespace msql::wire

#endif
