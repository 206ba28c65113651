// reply.h - reading the replies of an mSQL server: the greeting, the
// status of a payload, rows of length-prefixed values, field packets, and
// whole replies (a query's, a list's) read from a FrameSource.
//
// Nothing here trusts a length the server sent: every value is checked to
// lie inside its frame before it is read, and a malformed reply ends in
// Outcome::kBroken (the caller then drops the connection, whose state is no
// longer known) and never in a partly filled result.
#ifndef MSQLCLIENT_MSQL_REPLY_H
#define MSQLCLIENT_MSQL_REPLY_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/result_set.h"
#include "msqlclient/msql/frame.h"

namespace msql::wire {

// The protocol this client speaks, and the older one it also accepts.
constexpr int kProtocol = 24;
constexpr int kOldProtocol = 23;

// Statuses with a meaning of their own.
constexpr long long kErrorStatus = -1;
constexpr long long kEndOfList = -100;

// How a reply ended.
enum class Outcome {
    kDone,     // read whole and well formed
    kRefused,  // the server answered `-1:message`; the connection stays usable
    kBroken,   // the peer went away or sent what cannot be read: drop the connection
};

// A payload `STATUS:REST`, STATUS read as C's atoi() reads it (optional sign,
// digits; anything else reads 0). `rest` is what follows the first colon,
// empty when there is none (then hasColon is false).
struct Status {
    long long code = 0;
    std::string_view rest;
    bool hasColon = false;
};
Status ParseStatus(std::string_view payload);

// The message of an error payload's rest, without one trailing newline.
std::string ErrorText(std::string_view rest);

// The greeting `0:<protocol>:<version>\n`. kRefused with the server's message
// (a full server's "Too many connections"), kBroken with mSQL's texts for a
// payload without a colon or a protocol other than 24 and 23.
struct Greeting {
    int protocol = 0;
    std::string version;
};
Outcome ParseGreeting(std::string_view payload, Greeting &greeting, std::string &error);

// Appends the `fieldCount` values of the row packet `payload` to `builder`
// and ends the row. False with the reason when the packet is malformed (or
// memory ran out).
bool ParseRow(std::string_view payload, int fieldCount, ResultBuilder &builder, std::string &error);

// Reads a field packet: table, name, type, length, not-null and unique, each
// length-prefixed. Only the first three must be there (older servers send
// less); a missing length reads 0.
bool ParseFieldPacket(std::string_view payload, FieldSpec &field, std::string &error);

// The reply to a QUERY: for a statement without a result, the number the
// server reports in `count` and no result; for a SELECT, the number of rows
// and the whole result.
Outcome ReadQueryReply(FrameSource &source, long long &count, ResultPtr &result,
                       std::string &error);

// ReadQueryReply with each row's payload handed to `row` as it arrives,
// with the number of fields the reply announced, instead of stored (a false from it breaks the
// reply, `row` having set the error). For a SELECT, `fields` gets the field descriptions read after
// the rows; for a statement without a result it stays empty.
Outcome ReadQueryReplyRows(FrameSource &source, long long &count, std::vector<FieldSpec> &fields,
                           const std::function<bool(std::string_view, int)> &row,
                           std::string &error);

// A list of names (DB_LIST, TABLE_LIST, INDEX_LIST) up to its end marker,
// as a result of one CHAR field `fieldName` of table "mSQL Catalog".
Outcome ReadNameList(FrameSource &source, const char *fieldName, ResultPtr &result,
                     std::string &error);

// The field packets of FIELD_LIST up to the end marker, as a result without
// rows.
Outcome ReadFieldList(FrameSource &source, ResultPtr &result, std::string &error);

// A reply that is only a status: kDone for any status but -1 (`-100:` for
// the admin commands, `1:` for INIT_DB); `rest` gets what followed the colon.
Outcome ReadStatusReply(FrameSource &source, std::string &rest, std::string &error);

// The reply to SEQ_INFO, `1:<step>:<value>`.
Outcome ReadSequenceReply(FrameSource &source, int &step, int &value, std::string &error);

// The text of a malformed reply: mSQL's own, then what was wrong.
std::string BadPacket(std::string_view what);

}  // namespace msql::wire

#endif
