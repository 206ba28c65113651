// server_address.cpp - host forms, the environment and msql.conf.
#include "msqlclient/msql/server_address.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "msqlclient/process_env.h"

namespace msql::wire {
namespace {

std::string_view Trim(std::string_view text) {
    const char *blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters by hand, so the process locale has no say in which section or key matches.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Writes `port` on success alone: after a failure the caller's earlier value still stands. Blanks
// around the digits are dropped, while a sign or a blank between digits fails.
bool ParsePort(std::string_view text, int &port) {
    text = Trim(text);
    // Five digits reach at most 99999, so the sum below cannot overflow an int; the range check
    // afterwards drops 0 and 65536 to 99999.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

std::string ReplaceInstDir(std::string_view text, const std::string &instDir) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'I') {
            out += instDir;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Starts from the defaults and overwrites them line by line. A key given twice keeps its last
// value; unknown keys and lines without "=" are passed over, so parsing has no failure to report.
ServerConfig ParseServerConfig(std::string_view text) {
    ServerConfig config;
    bool inGeneral = false;
    std::istringstream lines{std::string(text)};
    std::string raw;
    while (std::getline(lines, raw)) {
        // The view points into `raw`, which the next getline overwrites, so values are copied into
        // strings below. Trimming also removes the "\r" of a file with CRLF line ends.
        std::string_view line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // In "[General]" the bracket closes at 8, so substr(1, 7) gives "General" and the
            // settings that follow count. Another section, or a header that is not closed, turns
            // them off again.
            inGeneral =
                close != std::string_view::npos && SameName(line.substr(1, close - 1), "general");
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inGeneral || equals == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, equals));
        // The first "=" splits the line, so a value may itself hold more of them.
        std::string value(Trim(line.substr(equals + 1)));
        if (SameName(key, "Inst_Dir"))
            config.instDir = value;
        else if (SameName(key, "TCP_Port"))
            config.tcpPort = value;
        else if (SameName(key, "UNIX_Port"))
            config.unixPort = value;
    }
    return config;
}

ServerConfig LoadServerConfig() {
    std::string path;
    if (const char *named = EnvironmentText("MSQL_CONF"))
        path = named;
    else if (const char *named = EnvironmentText("CONF_FILE"))
        path = named;
    else
        path = std::string(kDefaultInstDir) + "/etc/msql.conf";
    // Opened without waiting (a FIFO would block the open), and read only
    // when it is a regular file of a configuration's size: a device such as
    // /dev/zero never ends.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that cannot be opened is no error: the defaults apply.
    if (fd < 0) return {};
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxConfigBytes) {
        // The size from fstat bounds the read: bytes appended later are left out, and a file that
        // shrank ends the loop when read returns 0.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        for (ssize_t n;
             got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) != 0;)
            if (n > 0)
                got += static_cast<std::size_t>(n);
            else if (errno != EINTR)
                break;
        // Cuts off the zero bytes that resize put after the part really read.
        text.resize(got);
    }
    close(fd);
    return ParseServerConfig(text);
}

bool ResolveServerAddress(std::string_view host, const ServerConfig &config, ServerAddress &address,
                          std::string &error) {
    // Puts the port back to kDefaultTcpPort, which stays when the host, the environment and the
    // file name none.
    address = {};
    if (host.empty()) {
        error = "No mSQL server host given";
        return false;
    }
    // The match is exact, so "LOCALHOST" is looked up as a TCP host.
    if (host == "localhost" || host.front() == '/') {
        address.isUnix = true;
        if (host.front() == '/')
            address.path = host;
        else if (const char *named = EnvironmentText("MSQL_UNIX_PORT"))
            address.path = named;
        else if (!config.unixPort.empty())
            address.path = ReplaceInstDir(config.unixPort, config.instDir);
        else
            address.path = config.instDir + "/msqld.sock";
        return true;
    }
    // The port part: after "]:" for a bracketed address, else after the
    // only colon (a host with more colons is an IPv6 address without one).
    std::string_view name = host, portText;
    bool hasPort = false;
    // "[::1]:1115" closes at 4: the name is substr(1, 3), "::1", and the port text starts at 6. A
    // bare "::1" has two colons and goes through whole, without a port.
    if (host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos ||
            (close + 1 < host.size() && host[close + 1] != ':')) {
            error = "Unknown mSQL Server Host (" + std::string(host) + ")";
            return false;
        }
        name = host.substr(1, close - 1);
        hasPort = close + 1 < host.size();
        if (hasPort) portText = host.substr(close + 2);
    } else if (std::size_t colon = host.find(':');
               colon != std::string_view::npos &&
               host.find(':', colon + 1) == std::string_view::npos) {
        name = host.substr(0, colon);
        portText = host.substr(colon + 1);
        hasPort = true;
    }
    address.host = name;
    // A colon with nothing after it, as in "db:", still counts as naming a port and fails here
    // instead of falling back to the default.
    if (hasPort) {
        if (ParsePort(portText, address.port)) return true;
        error = "Bad port in mSQL server host \"" + std::string(host) + "\"";
        return false;
    }
    // A malformed MSQL_TCP_PORT is an error of its own; the file's TCP_Port is not tried in its
    // place.
    if (const char *named = EnvironmentText("MSQL_TCP_PORT")) {
        if (!ParsePort(named, address.port)) {
            error = "Bad port in MSQL_TCP_PORT \"" + std::string(named) + "\"";
            return false;
        }
    } else if (!config.tcpPort.empty() && !ParsePort(config.tcpPort, address.port)) {
        error = "Bad TCP_Port \"" + config.tcpPort + "\" in the mSQL configuration file";
        return false;
    }
    return true;
}

}  // namespace msql::wire
