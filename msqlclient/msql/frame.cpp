// frame.cpp - encoding and decoding frames.
#include "msqlclient/msql/frame.h"

#include <cstdint>

namespace msql::wire {

// Translates between raw bytes and length-prefixed frames. DecodeFrame checks the header, the size
// limit and then completeness, and yields a view into the caller's bytes. BufferFrameSource::Next
// repeats it on a shrinking view.
FrameState DecodeFrame(std::string_view bytes, std::string_view &payload, std::size_t &consumed) {
    if (bytes.size() < kHeaderSize) return FrameState::kNeedMore;
    const auto *header = reinterpret_cast<const unsigned char *>(bytes.data());
    std::uint32_t length =
        static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    if (length > kMaxPayload) return FrameState::kTooLarge;
    if (bytes.size() - kHeaderSize < length) return FrameState::kNeedMore;
    payload = bytes.substr(kHeaderSize, length);
    consumed = kHeaderSize + length;
    return FrameState::kComplete;
}

void EncodeFrame(std::string_view payload, std::string &out) {
    auto length = static_cast<std::uint32_t>(payload.size());
    // Pushes the low byte first, so a 300-byte payload starts with 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(length >> shift));
    out.append(payload);
}

bool BufferFrameSource::Next(std::string_view &payload, std::string &error) {
    std::size_t consumed = 0;
    switch (DecodeFrame(rest_, payload, consumed)) {
        case FrameState::kComplete:
            rest_.remove_prefix(consumed);
            return true;
        case FrameState::kTooLarge:
            error = kTooLargeText;
            break;
        case FrameState::kNeedMore:
            error = kGoneAway;
            break;
    }
    // Emptying the view makes each later call end in kNeedMore, hence kGoneAway, even when the
    // first failure was an oversized frame.
    rest_ = {};
    return false;
}

}  // namespace msql::wire
