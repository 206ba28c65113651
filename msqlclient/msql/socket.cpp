// socket.cpp - connecting, sending and receiving with deadlines.
#include "msqlclient/msql/socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "msqlclient/call_timeout.h"
#include "msqlclient/interrupt.h"
#include "msqlclient/process_env.h"

namespace msql::wire {
namespace {

// Room for two of the largest frames: one being read, the start of the next.
constexpr std::size_t kBufferSize = 2 * (kMaxPayload + kHeaderSize);

// How long one poll() waits at most, so that an interrupt on another
// thread, or one before the engine was marked as running, is seen soon.
constexpr int kSliceMs = 100;

// Gives `fallback` when the variable yields no usable number of seconds.
int SecondsToMs(const char *variable, int fallback) {
    std::optional<double> seconds = EnvironmentSeconds(variable, 86400.0, false);
    // Rounding up keeps a tiny setting from becoming 0, which would end a wait before it began:
    // 0.0004 seconds gives 1 ms.
    return seconds ? static_cast<int>(std::ceil(*seconds * 1000.0)) : fallback;
}

// $MSQL_MAX_RESULT, else a quarter of the machine's memory.
std::size_t MaxResult() {
    if (const char *text = EnvironmentText("MSQL_MAX_RESULT")) {
        char *end = nullptr;
        unsigned long long bytes = std::strtoull(text, &end, 10);
        // "2M" reads as 2 with a shift of 20, which makes 2097152 bytes. A second letter, as in
        // "2MB", leaves `end` short of the terminator and the whole setting is ignored.
        int shift = *end == 'K' ? 10 : *end == 'M' ? 20 : *end == 'G' ? 30 : 0;
        if (shift) ++end;
        // The bound keeps the shifted value below 2^62. It also refuses the largest value, which
        // strtoull returns on overflow, while text without digits fails as 0.
        if (*end == '\0' && bytes > 0 && bytes < (1ull << (62 - shift)) && text[0] != '-')
            return static_cast<std::size_t>(bytes << shift);
    }
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // With 2097152 pages of 4096 bytes (8 GiB) this gives 524288 * 4096, or 2 GiB. If sysconf
    // cannot tell, the 0 lets the minimum below apply.
    std::size_t quarter = pages > 0 && size > 0
                              ? static_cast<std::size_t>(pages) / 4 * static_cast<std::size_t>(size)
                              : 0;
    return quarter > kMinDefaultResult ? quarter : kMinDefaultResult;
}

}  // namespace

// Each setting falls back by itself, so one bad variable does not disturb the others.
Timeouts TimeoutsFromEnvironment() {
    Timeouts timeouts;
    timeouts.connectMs = SecondsToMs("MSQL_CONNECT_TIMEOUT", timeouts.connectMs);
    timeouts.readMs = SecondsToMs("MSQL_READ_TIMEOUT", timeouts.readMs);
    timeouts.callMs = CallTimeoutSeconds() * 1000LL;
    timeouts.maxResult = MaxResult();
    return timeouts;
}

// Must come before connecting or sending a request, because the waits below measure against the
// deadline and the interrupt baseline set here. The received count restarts too, which makes the
// size limit one per call and not one per connection.
void WireSocket::StartCall(long long ms, std::string expired) {
    callDeadline_ = DeadlineIn(ms);
    expired_ = std::move(expired);
    interruptsAt_ = InterruptBaseline();
    interrupted_ = false;
    received_ = 0;
}

bool WireSocket::WaitFor(int fd, short events, Deadline deadline) {
    // A frame's own timeout can shorten a wait but not carry it past the end of the call.
    if (deadline > callDeadline_) deadline = callDeadline_;
    for (;;) {
        // Checked before each poll, so an interrupt that came between two slices is noticed even
        // if no signal woke this thread.
        if (InterruptCount() != interruptsAt_) {
            interrupted_ = true;
            return false;
        }
        int left = MillisecondsLeft(deadline, kSliceMs);
        // An expired slice merely makes poll return 0 and the loop go round; the wait is over when
        // the real deadline has no time left.
        if (left == 0) return false;
        pollfd watch{fd, events, 0};
        int ready = poll(&watch, 1, left);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// The order decides which reason wins: an interrupt first, then the call's time running out, and
// the lost server when neither applies.
std::string WireSocket::Failure() const {
    if (interrupted_ || InterruptCount() != interruptsAt_) return "interrupted";
    if (MillisecondsLeft(callDeadline_) == 0) return expired_;
    return kGoneAway;
}

// Looks at the bytes already buffered, then peeks at the socket without waiting or taking
// anything. A closed peer or an error counts as false here and shows up in the next send or read.
bool WireSocket::HasUnasked() {
    if (end_ > start_) return true;
    char byte;
    return fd_ >= 0 && ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

WireSocket::~WireSocket() { Close(); }

// Can be repeated: without a descriptor it just resets the offsets. The buffer stays allocated for
// a later connection, but its unread bytes are forgotten.
void WireSocket::Close() {
    if (fd_ >= 0) {
        // No signal handler may shut down a number that is reused meanwhile.
        abortFd_.store(-1);
        WaitForInterrupts();
        ::close(fd_);
    }
    fd_ = -1;
    start_ = end_ = 0;
}

// Shuts down without closing, so the descriptor number stays owned until Close releases it. While
// a connect is still under way abortFd_ is -1, and the interrupt is noticed by the count that
// WaitFor checks instead.
void WireSocket::Abort() {
    int fd = abortFd_.load();
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

bool WireSocket::Prepare(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Writable means that the attempt has ended, not that it succeeded; SO_ERROR holds its outcome.
bool WireSocket::WaitConnected(int fd) {
    if (!WaitFor(fd, POLLOUT, callDeadline_)) return false;
    int problem = 0;
    socklen_t size = sizeof problem;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) == 0 && problem == 0;
}

bool WireSocket::ConnectUnix(const std::string &path, const Timeouts &timeouts,
                             const std::string &failureText, std::string &error) {
    Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs a zero byte after it in sun_path. The strict size limit leaves room for one,
    // and the zeroed address supplies it.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = failureText;
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || !Prepare(fd)) {
        if (fd >= 0) ::close(fd);
        error = failureText;
        return false;
    }
    // A local server whose queue of connections is full refuses with EAGAIN
    // at once: try again until the deadline.
    int done;
    while ((done = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address)) != 0 &&
           errno == EAGAIN && MillisecondsLeft(callDeadline_) > 0 &&
           InterruptCount() == interruptsAt_)
        poll(nullptr, 0, 10);
    // Covers what the retry loop left: an attempt in progress is waited for, and other errors, an
    // EAGAIN past the deadline among them, fail.
    if (done != 0 && !(errno == EINPROGRESS && WaitConnected(fd))) {
        ::close(fd);
        error = InterruptCount() != interruptsAt_ ? "interrupted" : failureText;
        return false;
    }
    return Opened(fd, timeouts);
}

// Tries the resolved addresses in order until one connects. The attempts share the call's
// deadline; they do not get a fresh one each.
bool WireSocket::ConnectTcp(const std::string &host, int port, const Timeouts &timeouts,
                            const std::string &failureText, std::string &error) {
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "Unknown mSQL Server Host (" + host + ")";
        return false;
    }
    // Relies on the Close above having set fd_ to -1: the loop stops as soon as an attempt stores
    // its descriptor there.
    for (addrinfo *at = found; at && fd_ < 0 && InterruptCount() == interruptsAt_;
         at = at->ai_next) {
        int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        // Requests are small and each waits for its reply, so they should not be held back to be
        // joined with later data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        bool connected = Prepare(fd) && (connect(fd, at->ai_addr, at->ai_addrlen) == 0 ||
                                         (errno == EINPROGRESS && WaitConnected(fd)));
        if (connected)
            fd_ = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (fd_ < 0) {
        error = InterruptCount() != interruptsAt_ ? "interrupted" : failureText;
        return false;
    }
    return Opened(fd_, timeouts);
}

// Takes over a connected descriptor and makes it visible to Abort. The buffer is allocated at the
// first connection and reused afterwards.
bool WireSocket::Opened(int fd, const Timeouts &timeouts) {
    fd_ = fd;
    abortFd_.store(fd);
    readMs_ = timeouts.connectMs;  // until the greeting and login are done
    timeoutName_ = "MSQL_CONNECT_TIMEOUT";
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    return true;
}

// A payload over the limit is refused before a byte goes out, so the connection stays in step and
// open. A failure while sending closes it, since the server may hold part of a frame and would
// take the next one as its rest.
bool WireSocket::Send(std::string_view payload, std::string &error) {
    if (fd_ < 0 || payload.size() > kMaxPayload) {
        error = fd_ < 0 ? kGoneAway : kTooLargeText;
        return false;
    }
    std::string frame;
    frame.reserve(kHeaderSize + payload.size());
    EncodeFrame(payload, frame);
    // One deadline covers the whole frame, however many partial sends it takes.
    Deadline deadline = DeadlineIn(readMs_);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the process.
        ssize_t written = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (!(written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                     WaitFor(fd_, POLLOUT, deadline))) {
            // The reason is worked out before Close, because WaitFailure looks at whether fd_ is
            // still open.
            error = WaitFailure(deadline);
            Close();
            return false;
        }
    }
    return true;
}

// Receives more bytes after end_, moving the unread ones to the front
// first; false (socket closed) when the peer closed, failed or stalled.
bool WireSocket::Fill(std::string &error, Deadline deadline) {
    // With 30 unread bytes at 100 to 130, they move to 0 and end_ becomes 30. As an unfinished
    // frame fills less than half the buffer, recv below has room; a length of 0 would make its
    // result look like a closed peer.
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    for (;;) {
        ssize_t got = ::recv(fd_, buffer_.get() + end_, kBufferSize - end_, 0);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLIN, deadline))
            continue;
        // Reached when the peer closed (got is 0), on a hard error, or when the wait ended without
        // data.
        break;
    }
    error = WaitFailure(deadline);
    Close();
    return false;
}

// %g drops needless zeros: 10000 ms reads "10" and 1500 ms reads "1.5".
std::string NoAnswerText(long long ms, const char *variable) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(ms) / 1000.0);
    std::string text("mSQL server did not answer within ");
    return text.append(seconds).append(" seconds (").append(variable).append(")");
}

// `deadline` must be the one the failed wait used. The silent server is named only if neither an
// interrupt nor the call's own limit explains the failure.
std::string WireSocket::WaitFailure(Deadline deadline) const {
    std::string failure = Failure();
    // A busy server (mSQL serves one client at a time) is not a lost one.
    if (failure == kGoneAway && fd_ >= 0 && MillisecondsLeft(deadline) == 0)
        return NoAnswerText(readMs_, timeoutName_);
    return failure;
}

// Serves frames from the buffer and goes to the socket when no whole one is held. Fill may move
// the buffered bytes, so a payload must be used or copied before the next call.
bool WireSocket::Next(std::string_view &payload, std::string &error) {
    if (fd_ < 0) {
        error = kGoneAway;
        return false;
    }
    // Set once per frame and not per recv, so a server that sends a byte now and then cannot
    // stretch the wait.
    Deadline deadline = DeadlineIn(readMs_);
    for (;;) {
        std::size_t consumed = 0;
        std::string_view held(buffer_.get() + start_, end_ - start_);
        FrameState state = DecodeFrame(held, payload, consumed);
        if (state == FrameState::kComplete) {
            start_ += consumed;
            // Counts frames as they are handed out, headers included, and not bytes that merely
            // sit in the buffer.
            received_ += consumed;
            if (received_ <= maxReceived_) return true;
            // The rest of the reply is still to come and could not be told from the next answer,
            // so the connection ends here.
            Close();
            error = "Result too large: the mSQL server sent more than MSQL_MAX_RESULT (" +
                    std::to_string(maxReceived_) + " bytes) for one call";
            return false;
        }
        if (state == FrameState::kTooLarge) {
            Close();
            error = kTooLargeText;
            return false;
        }
        if (!Fill(error, deadline)) return false;
    }
}

}  // namespace msql::wire
