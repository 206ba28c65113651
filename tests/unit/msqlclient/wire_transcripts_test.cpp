// wire_transcripts_test.cpp - every recorded conversation with a real mSQL
// server, made again through the C functions against the replay server:
// each request must go out byte for byte as recorded, and each reply must
// read as the recording says the server's own client read it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/msql.h"
#include "replay.h"

namespace msqltest {
namespace {

using Words = std::vector<std::string>;

// Turns pairs of hex digits into bytes, so "4142" gives "AB". A lone "." stands for empty text,
// since an empty word would be hard to see in a tab-separated line. A last digit without a partner
// is ignored, and std::stoi throws on a pair that is not hex.
std::string Unhex(const std::string &hex) {
    if (hex == ".") return "";
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

// Cuts a line at its tabs. Two tabs in a row give an empty word between them, while an empty line
// gives no words at all, which callers must check before looking at the first.
Words Split(const std::string &line) {
    Words words;
    std::stringstream in(line);
    for (std::string word; std::getline(in, word, '\t');) words.push_back(word);
    return words;
}

// One call and the lines that say what it gave.
struct Step {
    // The function's name comes first, followed by its arguments in hex.
    Words call;
    // Lines in the order the script printed them. The first word tells the kind: ERROR, COUNT,
    // ROWS or FIELDS about the outcome, ROW and FIELD for the details.
    std::vector<Words> expected;
};

// Has a Python script turn the transcript into lines, where a CALL line opens a step and the lines
// after it belong to that step. If the script cannot be started the list is empty, which the test
// treats as a failure.
std::vector<Step> StepsOf(const std::string &transcript) {
    std::string command =
        std::string(PYTHON3_PATH) + " " + REPLAY_DIR + "/transcript_calls.py " + transcript;
    std::vector<Step> steps;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return steps;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        Words words = Split(line);
        // An empty line has no first word to look at below.
        if (words.empty()) continue;
        if (words[0] == "CALL")
            steps.push_back({Words(words.begin() + 1, words.end()), {}});
        else if (!steps.empty())
            steps.back().expected.push_back(words);
    }
    pclose(pipe);
    return steps;
}

// Argument i of the call, decoded. The function's name is at 0, so arguments count from 1, and a
// missing one reads as empty text.
std::string Arg(const Step &step, std::size_t i) {
    return i < step.call.size() ? Unhex(step.call[i]) : "";
}

// The rows of `result` as the recording writes them, "-" for NULL.
std::vector<Words> RowsOf(m_result *result) {
    std::vector<Words> rows;
    int fields = msqlNumFields(result);
    while (m_row row = msqlFetchRow(result)) {
        // Fetched again for every row, as the lengths describe the row fetched last.
        const size_t *lengths = msqlFetchLengths(result);
        Words cells{"ROW"};
        for (int i = 0; i < fields; ++i) {
            if (!row[i]) {
                cells.push_back("-");
                continue;
            }
            std::string hex;
            // Two hex digits and the closing NUL of snprintf.
            char two[3];
            for (size_t k = 0; k < lengths[i]; ++k) {
                // Without the cast a byte such as 0xe9 could be a negative char, which would be
                // widened to ffffffe9 and come out as "ff".
                std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(row[i][k]));
                hex += two;
            }
            // An empty value is written "." so that it differs from the "-" of NULL.
            cells.push_back(hex.empty() ? "." : hex);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Compares the FIELD lines from index first on with the fields of the result, in order. Lines of
// other kinds are skipped, so ROW lines may stand among them. It moves the result's field cursor
// and so works once for a result.
void ExpectFields(m_result *result, const std::vector<Words> &expected, std::size_t first) {
    std::size_t count = 0;
    for (std::size_t i = first; i < expected.size(); ++i) {
        if (expected[i][0] != "FIELD") continue;
        const Words &want = expected[i];
        m_field *field = msqlFetchField(result);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->table, Unhex(want[1]));
        EXPECT_EQ(field->name, Unhex(want[2]));
        EXPECT_EQ(field->type, std::stoi(want[3]));
        EXPECT_EQ(field->length, std::stoi(want[4]));
        // The two flags are recorded as hex text like the names, so "59" decodes to "Y" and sets
        // the flag; other text leaves it clear.
        int flags =
            (Unhex(want[5]) == "Y" ? NOT_NULL_FLAG : 0) | (Unhex(want[6]) == "Y" ? UNIQUE_FLAG : 0);
        EXPECT_EQ(field->flags, flags) << field->name;
        ++count;
    }
    // The loop would not notice fields that the result has beyond the recorded ones, so the
    // numbers are compared too.
    EXPECT_EQ(static_cast<int>(count), msqlNumFields(result));
}

// Fetches the result to its end, so it can be used once for a result. Comparing whole lists also
// catches missing and extra rows and a wrong order.
void ExpectRows(m_result *result, const std::vector<Words> &expected) {
    std::vector<Words> want;
    for (const Words &line : expected)
        if (line[0] == "ROW") want.push_back(line);
    EXPECT_EQ(RowsOf(result), want);
}

// Checks the outcome of a call that gave `code` (0 or -1, or msqlQuery's).
void ExpectOutcome(const Step &step, int code) {
    // A recorded error needs both the -1 and the server's message, word for word. Otherwise any
    // code but -1 will do here, and callers check exact counts themselves.
    if (!step.expected.empty() && step.expected[0][0] == "ERROR") {
        EXPECT_EQ(code, -1);
        EXPECT_EQ(msqlGetErrMsg(nullptr), Unhex(step.expected[0][1]));
        return;
    }
    EXPECT_NE(code, -1) << msqlGetErrMsg(nullptr);
}

// For the calls that return a result or null. Null is turned into -1 so that ExpectOutcome can
// judge it. The result is freed here, so the caller must not use it afterwards.
void ExpectResult(const Step &step, m_result *result) {
    ExpectOutcome(step, result ? 0 : -1);
    if (result) {
        ExpectRows(result, step.expected);
        if (!step.expected.empty() && step.expected[0][0] == "FIELDS")
            ExpectFields(result, step.expected, 0);
        else
            EXPECT_EQ(msqlNumFields(result), 1);
        msqlFreeResult(result);
    }
}

// Makes one recorded call on the open connection and checks what it gives. The steps share the
// socket and must run in the recorded order, because the replay server compares the requests with
// the recording as they come.
void RunStep(int sock, const Step &step) {
    const std::string &name = step.call[0];
    SCOPED_TRACE(name + "(" + Arg(step, 1) + ")");
    if (name == "msqlSelectDB") {
        ExpectOutcome(step, msqlSelectDB(sock, Arg(step, 1).c_str()));
    } else if (name == "msqlCreateDB") {
        ExpectOutcome(step, msqlCreateDB(sock, Arg(step, 1).c_str()));
    } else if (name == "msqlDropDB") {
        ExpectOutcome(step, msqlDropDB(sock, Arg(step, 1).c_str()));
    } else if (name == "msqlCopyDB") {
        ExpectOutcome(step, msqlCopyDB(sock, Arg(step, 1).c_str(), Arg(step, 2).c_str()));
    } else if (name == "msqlMoveDB") {
        ExpectOutcome(step, msqlMoveDB(sock, Arg(step, 1).c_str(), Arg(step, 2).c_str()));
    } else if (name == "msqlReloadAcls") {
        ExpectOutcome(step, msqlReloadAcls(sock));
    } else if (name == "msqlShutdown") {
        ExpectOutcome(step, msqlShutdown(sock));
        msqlClose(sock);  // the server is gone: nothing more is sent
    } else if (name == "msqlQuery") {
        std::string text = Arg(step, 1);
        int code = msqlQuery(sock, text.c_str());
        // Taken straight after the query, before another call can replace the stored result. It is
        // fetched even when an error is expected, so that nothing is left over for the next step.
        m_result *result = msqlStoreResult();
        ExpectOutcome(step, code);
        if (!step.expected.empty() && step.expected[0][0] == "COUNT") {
            EXPECT_EQ(code, std::stoi(step.expected[0][1]));
            // A statement that only changes rows gives a count and must leave no result behind.
            EXPECT_EQ(result, nullptr);
        }
        if (!step.expected.empty() && step.expected[0][0] == "ROWS") {
            EXPECT_EQ(code, std::stoi(step.expected[0][1]));
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(msqlNumRows(result), code);
            ExpectRows(result, step.expected);
            ExpectFields(result, step.expected, 1);
        }
        msqlFreeResult(result);
    } else if (name == "msqlListDBs") {
        ExpectResult(step, msqlListDBs(sock));
    } else if (name == "msqlListTables") {
        ExpectResult(step, msqlListTables(sock));
    } else if (name == "msqlListFields") {
        ExpectResult(step, msqlListFields(sock, Arg(step, 1).c_str()));
    } else if (name == "msqlListIndex") {
        ExpectResult(step, msqlListIndex(sock, Arg(step, 1).c_str(), Arg(step, 2).c_str()));
    } else if (name == "msqlGetSequenceInfo") {
        m_seq *sequence = msqlGetSequenceInfo(sock, Arg(step, 1).c_str());
        ExpectOutcome(step, sequence ? 0 : -1);
        if (sequence && !step.expected.empty()) {
            // The recording gives the step first and the current value second.
            EXPECT_EQ(sequence->step, std::stoi(step.expected[0][1]));
            EXPECT_EQ(sequence->value, std::stoi(step.expected[0][2]));
        }
        // The sequence is a plain allocation that belongs to the caller, unlike a result, which
        // has its own free function.
        std::free(sequence);
    } else if (name == "msqlClose") {
        msqlClose(sock);
    } else {
        // A call that this chain does not know must fail the test, or a new kind of recording
        // would pass unchecked.
        ADD_FAILURE() << "no such call " << name;
    }
}

// The recorded conversations, and those written by hand (made/) for what
// the recordings lack, such as a value holding a NUL byte.
std::vector<std::string> Transcripts() {
    std::vector<std::string> names;
    for (const char *dir : {"transcripts", "made"})
        for (const auto &entry :
             std::filesystem::directory_iterator(std::string(REPLAY_DIR) + "/" + dir))
            if (entry.path().extension() == ".txt")
                names.push_back(std::string(dir) + "/" + entry.path().stem().string());
    // Directory order is unspecified. Sorting keeps the order of the tests the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

class TranscriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, RequestsAndRepliesAsRecorded) {
    std::string path = std::string(REPLAY_DIR) + "/" + GetParam() + ".txt";
    std::vector<Step> steps = StepsOf(path);
    // With no steps the loop below would check nothing and the test could pass on a broken script.
    ASSERT_FALSE(steps.empty());
    std::ifstream file(path);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The recording says how it was made, and the replay listens in the same way. The newline in
    // the search text ties the match to the start of a line.
    bool tcp = text.find("\n# endpoint: tcp:") != std::string::npos;
    Replay replay;
    // The server has to be up before connecting, and Host is asked for only after that.
    ASSERT_TRUE(replay.Start({"--library-calls", path}, tcp));
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    ASSERT_GE(sock, 1) << msqlGetErrMsg(nullptr);
    m_engine_info info{};
    ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
    EXPECT_STREQ(info.name, "mSQL");
    EXPECT_STREQ(info.version, "4.2");
    EXPECT_STREQ(info.hostInfo, tcp ? "127.0.0.1 via TCP/IP" : "Localhost via UNIX socket");
    EXPECT_EQ(info.protoInfo, 24);
    EXPECT_EQ(info.placemarkers, 0);
    for (const Step &step : steps) RunStep(sock, step);
    // Finish gives the replay server's own verdict on the requests, which the checks of the
    // replies cannot see.
    EXPECT_EQ(replay.Finish(), 0) << "a request differed from the recorded one";
}

INSTANTIATE_TEST_SUITE_P(Recorded, TranscriptTest, ::testing::ValuesIn(Transcripts()),
                         [](const auto &info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "made/a-b" becomes "made_a_b". Names must still differ after this,
                             // as test names have to be unique.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace msqltest
