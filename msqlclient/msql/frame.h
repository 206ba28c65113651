// frame.h - the frames of the mSQL network protocol: a 4-byte
// little-endian payload length, then the payload, in both directions.
//
// A payload longer than kMaxPayload is refused by both ends, so a reader
// never allocates more than that for one frame. Reading is split from the
// transport: a FrameSource hands out whole payloads, from a socket
// (wire_socket.h) or from a buffer (tests, the fuzz target), and the reply
// parsers of wire_reply.h read from either.
#ifndef MSQLCLIENT_MSQL_FRAME_H
#define MSQLCLIENT_MSQL_FRAME_H

#include <cstddef>
#include <string>
#include <string_view>

namespace msql::wire {

// Largest payload, either way (128 KiB).
constexpr std::size_t kMaxPayload = 131072;
constexpr std::size_t kHeaderSize = 4;

enum class FrameState {
    kComplete,  // `payload` and `consumed` are set
    kNeedMore,  // the bytes end inside the frame
    kTooLarge,  // the length exceeds kMaxPayload
};

// Finds the frame at the start of `bytes`. On kComplete, `payload` points
// into `bytes` and `consumed` is the frame's size, header included.
FrameState DecodeFrame(std::string_view bytes, std::string_view &payload, std::size_t &consumed);

// Appends the frame holding `payload` (at most kMaxPayload bytes) to `out`.
void EncodeFrame(std::string_view payload, std::string &out);

// Where a reply's frames come from. Next gives the next payload, valid
// until the following call; false, with the reason in `error`, when none
// can be had (the peer closed, stalled, or sent a frame too large). After
// a false, the source is spent.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool Next(std::string_view &payload, std::string &error) = 0;
};

// The frames held in a buffer, one after the other.
class BufferFrameSource final : public FrameSource {
public:
    explicit BufferFrameSource(std::string_view bytes) : rest_(bytes) {}
    bool Next(std::string_view &payload, std::string &error) override;

private:
    std::string_view rest_;
};

// The texts of failures that leave a connection's state unknown.
inline constexpr const char *kGoneAway = "mSQL server has gone away";
inline constexpr const char *kTooLargeText = "Packet too large";

}  // namespace msql::wire

#endif
