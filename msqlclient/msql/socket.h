// socket.h - a stream socket to an mSQL server, carrying frames.
//
// Nothing here can block for long: connecting, every frame read and every
// write have a deadline (Timeouts), and when it passes the socket counts as
// gone away. The socket is non-blocking and waited on with poll(), and no
// lock is held while waiting. The read buffer holds a few frames, so a reply
// of many small frames (the rows of a result) costs few system calls.
#ifndef MSQLCLIENT_MSQL_SOCKET_H
#define MSQLCLIENT_MSQL_SOCKET_H

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "msqlclient/deadline.h"
#include "msqlclient/msql/frame.h"

namespace msql::wire {

// How long, in milliseconds, connecting with the greeting and the login may
// take together, a frame may take to arrive once the client waits for it,
// and a call may take as a whole; and how many bytes of frames one call may
// receive.
struct Timeouts {
    int connectMs = 10000;
    int readMs = 120000;
    long long callMs = 3600000;
    std::size_t maxResult = 0;
};

// The defaults, changed by the environment variables MSQL_CONNECT_TIMEOUT
// and MSQL_READ_TIMEOUT (seconds, fractions allowed; a value that is not a
// positive number keeps the default), MSQL_CALL_TIMEOUT (CallTimeoutSeconds)
// and MSQL_MAX_RESULT (bytes, or with K, M or G: KiB, MiB, GiB; default a
// quarter of the machine's memory, at least kMinDefaultResult).
Timeouts TimeoutsFromEnvironment();
inline constexpr std::size_t kMinDefaultResult = 64u << 20;

// "mSQL server did not answer within N seconds (VARIABLE)": a wait of `ms`
// milliseconds, set by `variable`, that ran out with the server still there
// (a busy server serves one client at a time; it is not a lost one).
std::string NoAnswerWithin(long long ms, const char *variable);

class WireSocket final : public FrameSource {
public:
    WireSocket() = default;
    ~WireSocket() override;
    WireSocket(const WireSocket &) = delete;
    WireSocket &operator=(const WireSocket &) = delete;

    // Connects to the UNIX socket at `path`, or to TCP `host` at `port`.
    // False with the reason in `error`: `failureText` when the server is not
    // there; "Unknown mSQL Server Host (host)" when the name does not
    // resolve.
    bool ConnectUnix(const std::string &path, const Timeouts &timeouts,
                     const std::string &failureText, std::string &error);
    bool ConnectTcp(const std::string &host, int port, const Timeouts &timeouts,
                    const std::string &failureText, std::string &error);

    // Sends one frame with `payload` (at most kMaxPayload bytes). False, with
    // the socket closed, when it cannot be sent whole in time.
    bool Send(std::string_view payload, std::string &error);

    // The next frame from the server (FrameSource). A false closes the socket.
    bool Next(std::string_view &payload, std::string &error) override;

    // How long a frame may take to arrive (or to be sent) from now on. The
    // connect timeout holds until then, for the greeting and the login.
    void SetReadTimeout(int ms) {
        readMs_ = ms;
        timeoutName_ = "MSQL_READ_TIMEOUT";
    }

    // Starts a call (the connect, with the greeting and the login, is one):
    // every wait of it ends `ms` from now at the latest, failing with
    // `expired`, or at once with "interrupted" once msqlInterrupt is called.
    void StartCall(long long ms, std::string expired);
    // The bytes of frames one call may receive; past them the socket closes.
    void LimitReceived(std::size_t bytes) { maxReceived_ = bytes; }
    // True when bytes from the server are waiting, which nothing asked for.
    bool HasUnasked();

    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Makes the read or write under way (and every later one) fail at once,
    // by shutting the socket down. Async-signal-safe: for msqlInterrupt.
    void Abort();

private:
    bool Prepare(int fd);
    bool Opened(int fd, const Timeouts &timeouts);
    bool WaitConnected(int fd);
    bool Fill(std::string &error, Deadline deadline);
    // Waits for `events` on `fd` until `deadline` or the call's, whichever
    // comes first; false when time ran out, the call was interrupted or
    // poll failed.
    bool WaitFor(int fd, short events, Deadline deadline);
    // Why a wait up to `deadline` or a read failed: "interrupted", the
    // call's time out, the server not answering in time (naming the timeout
    // and its variable), or the server gone away.
    std::string Failure(Deadline deadline) const;

    int fd_ = -1;
    std::atomic<int> abortFd_{-1};  // fd_ as Abort sees it
    int readMs_ = 0;
    Deadline callDeadline_{};
    std::string expired_;
    unsigned interruptsAt_ = 0;  // InterruptCount when the call started
    bool interrupted_ = false;
    std::size_t received_ = 0;  // by the call
    std::size_t maxReceived_ = static_cast<std::size_t>(-1);
    const char *timeoutName_ = "MSQL_CONNECT_TIMEOUT";  // the variable that sets readMs_
    std::unique_ptr<char[]> buffer_;
    std::size_t start_ = 0;  // first unread byte
    std::size_t end_ = 0;    // end of the bytes received
};

}  // namespace msql::wire

#endif
