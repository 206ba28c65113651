// spool.cpp - the spool file of a streamed mSQL result.
#include "msqlclient/msql/spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace msql::wire {
namespace {

// Writes frames to a nameless temporary file and later reads them back in the same order. Its life
// has two phases: the file is opened and written through a buffer in memory, then a rewind flushes
// that buffer and prepares the reading side. Both phases share one descriptor and its file
// position, so writing cannot resume after the rewind. Closing the descriptor frees the disk
// space.
constexpr std::size_t kWriteChunk = 256 * 1024;
constexpr std::size_t kReadChunk = 256 * 1024;

// Reads errno, so it has to run before another call can change it.
std::string SystemText(const char *what) {
    return std::string("The rows of a streamed result cannot be ") + what + ": " +
           std::strerror(errno);
}

}  // namespace

FrameSpool::~FrameSpool() {
    if (fd_ >= 0) ::close(fd_);
}

bool FrameSpool::Open(std::string &error) {
    const char *dir = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is passed over, as it would depend on the working directory.
    std::string base = dir && *dir == '/' ? dir : "/tmp";
    fd_ = ::open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string path = base + "/dorvak-rows-XXXXXX";
        // mkostemp fills in the X's within `path` itself, so the unlink below gets the real name.
        fd_ = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd_ >= 0) ::unlink(path.c_str());
    }
    if (fd_ < 0) {
        error = SystemText("kept");
        return false;
    }
    return true;
}

bool FrameSpool::Flush(std::string &error) {
    std::size_t done = 0;
    while (done < out_.size()) {
        ssize_t wrote = ::write(fd_, out_.data() + done, out_.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = SystemText("kept");
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    out_.clear();
    return true;
}

// Frames gather in out_ until a chunk is full, so a full disk may be reported by a later Write or
// by Rewind.
bool FrameSpool::Write(std::string_view payload, std::string &error) {
    EncodeFrame(payload, out_);
    return out_.size() < kWriteChunk || Flush(error);
}

bool FrameSpool::Rewind(std::string &error) {
    if (!Flush(error)) return false;
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error = SystemText("read back");
        return false;
    }
    out_.shrink_to_fit();
    // Holds the largest frame plus a chunk, so an unfinished frame leaves room to read.
    in_.assign(kHeaderSize + kMaxPayload + kReadChunk, '\0');
    start_ = end_ = 0;
    eof_ = false;
    return true;
}

bool FrameSpool::Next(std::string_view &payload, std::string &error) {
    error.clear();
    for (;;) {
        std::size_t consumed = 0;
        std::string_view held(in_.data() + start_, end_ - start_);
        // At a clean end read returns 0, eof_ is set, and this decodes once more with nothing
        // held: false with an empty error.
        FrameState state = DecodeFrame(held, payload, consumed);
        if (state == FrameState::kComplete) {
            start_ += consumed;
            return true;
        }
        if (state == FrameState::kTooLarge || eof_) {
            // Only whole frames were written: anything else is a damaged file.
            if (end_ != start_ || state == FrameState::kTooLarge) error = kTooLargeText;
            return false;
        }
        std::memmove(in_.data(), in_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
        ssize_t got = ::read(fd_, in_.data() + end_, in_.size() - end_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = SystemText("read back");
            return false;
        }
        if (got == 0) eof_ = true;
        end_ += static_cast<std::size_t>(got);
    }
}

}  // namespace msql::wire
