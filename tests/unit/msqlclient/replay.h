// replay.h - the replay server (tests/wire/replay_server.py) as a child
// process of a test: it plays recorded mSQL conversations on a UNIX socket
// (or a loopback port) of the test's own, and tells at its end whether the
// client sent every recorded request byte for byte.
#ifndef TESTS_UNIT_MSQLCLIENT_REPLAY_H
#define TESTS_UNIT_MSQLCLIENT_REPLAY_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace msqltest {

class Replay {
public:
    Replay();
    ~Replay();
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    // Starts the server with `args` (transcripts and options) on a UNIX
    // socket, or with tcp on a free loopback port; false when it does not
    // come up within a few seconds.
    bool Start(const std::vector<std::string> &args, bool tcp = false);

    // The host to connect to: the socket's path, or "127.0.0.1:<port>".
    const std::string &Host() const { return host_; }
    int Port() const { return port_; }

    // Waits for the server to end; its exit status (0: every request as
    // recorded), -1 when it had to be killed.
    int Finish();

private:
    std::string dir_;
    std::string host_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// The directory of the recorded transcripts.
std::string TranscriptDir();

}  // namespace msqltest

#endif
