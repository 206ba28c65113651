// wire_reply_fuzzer.cpp - the readers of mSQL server replies fed arbitrary
// bytes. The first byte chooses the reader (query, name list, field list,
// status, sequence, greeting); the rest are the frames the server would
// have sent, framing included. Every reader must end in a verdict without
// reading past its input, and a result it hands out must be whole: every
// row and field readable, every value's length inside the frame limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "msqlclient/msql.h"
#include "msqlclient/msql/frame.h"
#include "msqlclient/msql/reply.h"

namespace {

using namespace msql;
using namespace msql::wire;

void Check(bool right) {
    if (!right) std::abort();
}

void ReadWhole(m_result *result) {
    if (!result) return;
    int fields = msqlNumFields(result);
    int rows = 0;
    while (m_row row = msqlFetchRow(result)) {
        const size_t *lengths = msqlFetchLengths(result);
        for (int i = 0; i < fields; ++i) {
            Check(row[i] || lengths[i] == 0);
            Check(lengths[i] <= kMaxPayload);
            if (row[i]) Check(row[i][lengths[i]] == '\0');
        }
        ++rows;
    }
    Check(rows == msqlNumRows(result));
    for (int i = 0; i < fields; ++i) Check(msqlFetchField(result) != nullptr);
    Check(msqlFetchField(result) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    BufferFrameSource source(bytes);
    std::string error;
    ResultPtr result;
    Outcome outcome = Outcome::kDone;
    switch (data[0] % 6) {
        case 0: {
            long long count = 0;
            outcome = ReadQueryReply(source, count, result, error);
            if (outcome == Outcome::kDone && result) Check(count == msqlNumRows(result.get()));
            break;
        }
        case 1:
            outcome = ReadNameList(source, "Table", result, error);
            break;
        case 2:
            outcome = ReadFieldList(source, result, error);
            break;
        case 3: {
            std::string rest;
            outcome = ReadStatusReply(source, rest, error);
            break;
        }
        case 4: {
            int step = 0, value = 0;
            outcome = ReadSequenceReply(source, step, value, error);
            break;
        }
        default: {
            std::string_view payload;
            Greeting greeting;
            if (source.Next(payload, error)) outcome = ParseGreeting(payload, greeting, error);
            break;
        }
    }
    // A failure always says why; a success hands out a readable result.
    if (outcome != Outcome::kDone) Check(!error.empty() || outcome == Outcome::kRefused);
    if (outcome != Outcome::kDone) Check(result == nullptr);
    ReadWhole(result.get());
    return 0;
}
