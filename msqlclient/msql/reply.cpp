// reply.cpp - parsing what an mSQL server sends.
#include "msqlclient/msql/reply.h"

#include <climits>
#include <cstring>
#include <new>

namespace msql::wire {
namespace {

// Turns the payloads of a FrameSource into statuses, rows, field descriptions and finished
// results. The reply readers take their payloads through NextPayload, which separates a failed
// source and a server error from data, and lists loop in EachUntilEnd until the end marker. In a
// SELECT's reply the rows come before the field packets, so rows gather in a ResultBuilder first
// and Finished joins them with the fields. Payloads are views that the next read invalidates, so
// whatever is needed later must be taken out before reading on.
constexpr std::string_view kBadPacket = "Bad packet received from server";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `at` as a number no larger than `limit`; false when
// there are none or the number is larger.
bool ReadNumber(std::string_view text, std::size_t &at, std::size_t limit, std::size_t &number) {
    std::size_t start = at;
    number = 0;
    while (at < text.size() && IsDigit(text[at])) {
        number = number * 10 + static_cast<std::size_t>(text[at] - '0');
        // Checking after every digit stops the number soon after it passes the limit, however many
        // digits follow. `at` then still stands on the offending digit, which NextValue uses to
        // choose its error text.
        if (number > limit) return false;
        ++at;
    }
    return at > start;
}

// The next `<len>:<bytes>` value of `packet` at `at`: NULL for `-2:`, the
// empty string for `:` without digits.
bool NextValue(std::string_view packet, std::size_t &at, std::string_view &value, bool &isNull,
               std::string &error) {
    isNull = false;
    std::size_t length = 0;
    if (at < packet.size() && packet[at] == '-') {
        // compare() clamps to the bytes left, so a packet ending in "-" or "-2" is a mismatch and
        // not a read past the end.
        if (packet.compare(at, 3, "-2:") != 0) {
            error = BadPacket("a negative length other than NULL's -2");
            return false;
        }
        at += 3;
        isNull = true;
        value = {};
        return true;
    }
    // A colon right away skips ReadNumber, which would fail without digits, and leaves the length
    // 0. The limit here is the whole packet's size; the exact check against the remaining bytes
    // follows the colon.
    if (at < packet.size() && packet[at] != ':' && !ReadNumber(packet, at, packet.size(), length)) {
        // Standing on a digit means ReadNumber gave up because of the limit: in "99:ab", 9 already
        // exceeds the packet's 5 bytes. Otherwise there was no digit at all.
        error = BadPacket(at < packet.size() && IsDigit(packet[at])
                              ? "a value's length runs past the end of the packet"
                              : "no length where a value's length stands");
        return false;
    }
    if (at >= packet.size() || packet[at] != ':') {
        error = BadPacket("no colon after a value's length");
        return false;
    }
    ++at;
    // `at` is at most packet.size() here, so the subtraction cannot wrap. For "4:abc" the length 4
    // passed the first limit of 5, but only 3 bytes remain and the value is refused.
    if (length > packet.size() - at) {
        error = BadPacket("a value's length runs past the end of the packet");
        return false;
    }
    value = packet.substr(at, length);
    at += length;
    return true;
}

// True for an end marker or the end of the packet.
bool AtPacketEnd(std::string_view packet, std::size_t at) {
    // A newline counts as the end only as the very last byte; anywhere else it is left for
    // NextValue to reject.
    return at == packet.size() || (at + 1 == packet.size() && packet[at] == '\n');
}

// Accepts an optional minus and digits, with nothing before or after, within -INT_MAX to INT_MAX.
// An empty text or a lone "-" fails in ReadNumber, and `number` is left untouched on failure.
bool ToInt(std::string_view text, int &number) {
    std::size_t at = 0, value = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    if (!ReadNumber(text, at, INT_MAX, value) || at != text.size()) return false;
    number = negative ? -static_cast<int>(value) : static_cast<int>(value);
    return true;
}

Outcome Broken(std::string &error, std::string_view what) {
    error = BadPacket(what);
    return Outcome::kBroken;
}

// Takes the next payload; a status -1 ends the reply as kRefused.
Outcome NextPayload(FrameSource &source, std::string_view &payload, Status &status,
                    std::string &error) {
    if (!source.Next(payload, error)) return Outcome::kBroken;
    status = ParseStatus(payload);
    // A -1 without a colon is not taken for a server error; it passes as kDone and the caller's
    // own parsing has to reject it.
    if (status.code == kErrorStatus && status.hasColon) {
        error = ErrorText(status.rest);
        return Outcome::kRefused;
    }
    return Outcome::kDone;
}

// Rows cannot be mistaken for this marker or for an error: a row starts with a value's length,
// whose only negative form is NULL's -2.
bool IsEnd(const Status &status) { return status.code == kEndOfList && status.hasColon; }

// A reply whose payload only carries a status.
Outcome NextStatus(FrameSource &source, Status &status, std::string &error) {
    std::string_view payload;
    return NextPayload(source, payload, status, error);
}

// Hands every payload before the end marker to `take`; a false from it
// breaks the reply (`take` has set the error).
template <typename Take>
Outcome EachUntilEnd(FrameSource &source, std::string &error, Take take) {
    for (;;) {
        std::string_view payload;
        Status status;
        // Errors are looked for in every payload, so a server message arriving in the middle of a
        // list still ends it as kRefused.
        if (Outcome got = NextPayload(source, payload, status, error); got != Outcome::kDone)
            return got;
        if (IsEnd(status)) return Outcome::kDone;
        if (!take(payload)) return Outcome::kBroken;
    }
}

// Field packets up to the end marker.
Outcome ReadFields(FrameSource &source, std::vector<FieldSpec> &fields, std::string &error) {
    return EachUntilEnd(source, error, [&](std::string_view payload) {
        FieldSpec field;
        if (!ParseFieldPacket(payload, field, error)) return false;
        fields.push_back(std::move(field));
        return true;
    });
}

// Rows of `fieldCount` values up to the end marker.
Outcome ReadRows(FrameSource &source, int fieldCount, ResultBuilder &builder, std::string &error) {
    return EachUntilEnd(source, error, [&](std::string_view payload) {
        return ParseRow(payload, fieldCount, builder, error);
    });
}

Outcome Finished(ResultBuilder &builder, const std::vector<FieldSpec> &fields, ResultPtr &result) {
    result.reset(builder.Finish(fields));
    // A null from Finish is treated as exhausted memory and leaves as an exception, so callers see
    // kDone or no return at all.
    if (!result) throw std::bad_alloc();
    return Outcome::kDone;
}

}  // namespace

std::string BadPacket(std::string_view what) {
    std::string text(kBadPacket);
    text += ": ";
    text += what;
    return text;
}

Status ParseStatus(std::string_view payload) {
    Status status;
    std::size_t at = 0;
    bool negative = false;
    if (at < payload.size() && (payload[at] == '-' || payload[at] == '+'))
        negative = payload[at++] == '-';
    long long value = 0;
    while (at < payload.size() && IsDigit(payload[at])) {
        // Once another digit could overflow, further digits are skipped but still consumed. The
        // value then stays at 922337203685477580 or more, far above INT_MAX, so a range check
        // still catches it.
        if (value < LLONG_MAX / 10) value = value * 10 + (payload[at] - '0');
        ++at;
    }
    status.code = negative ? -value : value;
    // The colon is searched from the start and not from where the digits stopped, so "12x:abc"
    // gives code 12 and rest "abc".
    std::size_t colon = payload.find(':');
    if (colon != std::string_view::npos) {
        status.hasColon = true;
        status.rest = payload.substr(colon + 1);
    }
    return status;
}

// The result is a separate string, so a message outlives the frame it came in.
std::string ErrorText(std::string_view rest) {
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    return std::string(rest);
}

Outcome ParseGreeting(std::string_view payload, Greeting &greeting, std::string &error) {
    Status status = ParseStatus(payload);
    if (!status.hasColon) {
        error = kBadPacket;
        return Outcome::kBroken;
    }
    if (status.code == kErrorStatus) {
        error = ErrorText(status.rest);
        return Outcome::kRefused;
    }
    // The rest is itself a status: "0:24:abc\n" leaves "24:abc\n", which reads as protocol 24 with
    // rest "abc\n", and the version becomes "abc".
    Status protocol = ParseStatus(status.rest);
    greeting.protocol = static_cast<int>(protocol.code);
    if (protocol.code != kProtocol && protocol.code != kOldProtocol) {
        error = "Protocol mismatch. Server Version = " + std::to_string(protocol.code) +
                " Client Version = " + std::to_string(kProtocol);
        return Outcome::kBroken;
    }
    greeting.version = protocol.hasColon ? ErrorText(protocol.rest) : std::string();
    return Outcome::kDone;
}

// On failure, values already appended stay in the builder without EndRow, so the caller must
// abandon the builder, as ReadQueryReply and ReadNameList do by returning.
bool ParseRow(std::string_view payload, int fieldCount, ResultBuilder &builder,
              std::string &error) {
    std::size_t at = 0;
    for (int i = 0; i < fieldCount; ++i) {
        if (AtPacketEnd(payload, at)) {
            error = BadPacket("a row with fewer values than the result has fields");
            return false;
        }
        std::string_view value;
        bool isNull = false;
        if (!NextValue(payload, at, value, isNull, error)) return false;
        bool stored =
            isNull ? builder.AppendNull() : builder.AppendValue(value.data(), value.size());
        if (!stored) throw std::bad_alloc();
    }
    // With two fields, "2:ab-2:\n" gives "ab" and NULL, leaving `at` on the final newline, which
    // is accepted. Bytes beyond that mean surplus values.
    if (!AtPacketEnd(payload, at)) {
        error = BadPacket("a row with more values than the result has fields");
        return false;
    }
    builder.EndRow();
    return true;
}

bool ParseFieldPacket(std::string_view payload, FieldSpec &field, std::string &error) {
    std::string_view parts[6];
    int count = 0;
    std::size_t at = 0;
    // Stops after six values, and anything behind them is ignored. `isNull` is not looked at, so a
    // NULL part reads as empty. "3:emp2:id1:11:41:Y1:Y" gives table emp, name id, type 1, length 4
    // and both flags.
    while (count < 6 && !AtPacketEnd(payload, at)) {
        bool isNull = false;
        if (!NextValue(payload, at, parts[count], isNull, error)) return false;
        ++count;
    }
    if (count < 3 || !ToInt(parts[2], field.type)) {
        error = BadPacket("a field packet without a type");
        return false;
    }
    field.table.assign(parts[0]);
    field.name.assign(parts[1]);
    field.length = 0;
    // An absent or empty length keeps the 0 set above; only a text that is present and not a
    // number breaks the packet.
    if (count > 3 && !parts[3].empty() && !ToInt(parts[3], field.length)) {
        error = BadPacket("a field length that is not a number");
        return false;
    }
    field.flags = 0;
    if (count > 4 && parts[4] == "Y") field.flags |= NOT_NULL_FLAG;
    if (count > 5 && parts[5] == "Y") field.flags |= UNIQUE_FLAG;
    return true;
}

Outcome ReadQueryReplyRows(FrameSource &source, long long &count, std::vector<FieldSpec> &fields,
                           const std::function<bool(std::string_view, int)> &row,
                           std::string &error) {
    count = 0;
    fields.clear();
    std::string_view payload;
    Status status;
    if (Outcome got = NextPayload(source, payload, status, error); got != Outcome::kDone)
        return got;
    if (!status.hasColon || status.code < 0) return Broken(error, "not a query's reply");
    // Nothing after the first colon means a statement without a result: "3:\n" sets `count` to 3.
    // "1:2:\n" instead announces rows of two fields.
    if (status.rest.empty() || status.rest == "\n") {
        // ParseStatus reads a long long: a count no int holds is named as sent.
        if (status.code > INT_MAX)
            return Broken(error, "a count out of range (" +
                                     std::string(payload.substr(0, payload.find(':'))) + ")");
        count = status.code;
        return Outcome::kDone;
    }
    std::size_t at = 0, fieldCount = 0;
    // The number of fields must be taken out now, since status.rest points into a payload that the
    // next read invalidates. The kMaxPayload limit also keeps the later cast to int in range.
    if (!ReadNumber(status.rest, at, kMaxPayload, fieldCount) || fieldCount == 0 ||
        at >= status.rest.size() || status.rest[at] != ':')
        return Broken(error, "not a query's reply");

    if (Outcome got = EachUntilEnd(source, error,
                                   [&](std::string_view rowPayload) {
                                       return row(rowPayload, static_cast<int>(fieldCount));
                                   });
        got != Outcome::kDone)
        return got;
    // The field packets form a second list with its own end marker, so they can be read only after
    // the rows' marker has been consumed.
    if (Outcome got = ReadFields(source, fields, error); got != Outcome::kDone) return got;
    if (fields.size() != fieldCount)
        return Broken(error, "a result whose field packets do not match its rows");
    return Outcome::kDone;
}

Outcome ReadQueryReply(FrameSource &source, long long &count, ResultPtr &result,
                       std::string &error) {
    result.reset();
    ResultBuilder builder;
    std::vector<FieldSpec> fields;
    Outcome got = ReadQueryReplyRows(
        source, count, fields,
        [&](std::string_view payload, int fieldCount) {
            return ParseRow(payload, fieldCount, builder, error);
        },
        error);
    // Empty `fields` after kDone identifies a statement without a result, because a SELECT must
    // announce at least one field and deliver exactly that many. `count` then keeps the server's
    // number.
    if (got != Outcome::kDone || fields.empty()) return got;
    Finished(builder, fields, result);
    // For a SELECT, ReadQueryReplyRows leaves `count` at 0, so the number of stored rows is filled
    // in here.
    count = static_cast<long long>(result->rowCount);
    return Outcome::kDone;
}

Outcome ReadNameList(FrameSource &source, const char *fieldName, ResultPtr &result,
                     std::string &error) {
    result.reset();
    ResultBuilder builder;
    // There is no opening status: the first payload is already a name or the end marker. An empty
    // list therefore still gives a result, with no rows.
    if (Outcome got = ReadRows(source, 1, builder, error); got != Outcome::kDone) return got;
    std::vector<FieldSpec> fields{{fieldName, "mSQL Catalog", CHAR_TYPE, 35, 0}};
    return Finished(builder, fields, result);
}

Outcome ReadFieldList(FrameSource &source, ResultPtr &result, std::string &error) {
    result.reset();
    std::vector<FieldSpec> fields;
    if (Outcome got = ReadFields(source, fields, error); got != Outcome::kDone) return got;
    // This builder never receives a row; it only lets Finished produce a result that carries the
    // fields.
    ResultBuilder builder;
    return Finished(builder, fields, result);
}

Outcome ReadStatusReply(FrameSource &source, std::string &rest, std::string &error) {
    Status status;
    if (Outcome got = NextStatus(source, status, error); got != Outcome::kDone) return got;
    if (!status.hasColon) return Broken(error, "a reply without a status");
    // Copies the text out of the frame, including a trailing newline if one was sent. The status
    // code itself is not passed on.
    rest.assign(status.rest);
    return Outcome::kDone;
}

Outcome ReadSequenceReply(FrameSource &source, int &step, int &value, std::string &error) {
    std::string rest;
    if (Outcome got = ReadStatusReply(source, rest, error); got != Outcome::kDone) return got;
    std::size_t colon = rest.find(':');
    std::string_view text(rest);
    // For "1:5:12\n" the rest is "5:12\n", giving step 5 and value 12. ErrorText serves to drop
    // the newline, which ToInt would refuse. `step` may already be set when the value turns out
    // malformed.
    if (colon == std::string::npos || !ToInt(text.substr(0, colon), step) ||
        !ToInt(ErrorText(text.substr(colon + 1)), value))
        return Broken(error, "not a sequence's reply");
    return Outcome::kDone;
}

}  // namespace msql::wire
