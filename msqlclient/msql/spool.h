// spool.h - frames kept in a temporary file while a reply is read, and
// read back from it one at a time.
//
// An mSQL server sends a query's rows before the descriptions of its
// fields, and the rows cannot be handed out before the fields are known. A
// streamed result therefore takes the reply's row frames off the
// connection as they arrive into a spool: an unlinked file of the
// user's only (in $TMPDIR, else /tmp), gone with the result, so the rows
// take disk rather than memory and are decoded as they are fetched.
#ifndef MSQLCLIENT_MSQL_SPOOL_H
#define MSQLCLIENT_MSQL_SPOOL_H

#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msql/frame.h"

namespace msql::wire {

class FrameSpool final : public FrameSource {
public:
    FrameSpool() = default;
    ~FrameSpool() override;
    FrameSpool(const FrameSpool &) = delete;
    FrameSpool &operator=(const FrameSpool &) = delete;

    // Makes the file; false with the reason.
    bool Open(std::string &error);
    // Appends a frame holding `payload`; false with the reason (a full disk).
    bool Write(std::string_view payload, std::string &error);
    // Ends the writing: reading starts at the first frame.
    bool Rewind(std::string &error);
    // The next frame written (FrameSource); false at the end, with `error`
    // empty, or when the file cannot be read, with the reason.
    bool Next(std::string_view &payload, std::string &error) override;

private:
    bool Flush(std::string &error);

    int fd_ = -1;
    std::string out_;        // frames not written yet
    std::vector<char> in_;   // bytes read and not handed out
    std::size_t start_ = 0;  // first unread byte of in_
    std::size_t end_ = 0;
    bool eof_ = false;
};

}  // namespace msql::wire

#endif
