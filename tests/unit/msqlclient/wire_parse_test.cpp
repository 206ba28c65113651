// wire_parse_test.cpp - the pieces of the mSQL protocol client on their own:
// frames, statuses, rows and field packets, and where a host's server is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "msqlclient/msql/server_address.h"
#include "msqlclient/msql/frame.h"
#include "msqlclient/msql/reply.h"

namespace msql::wire {
namespace {

using namespace std::string_literals;
using Cells = std::vector<std::optional<std::string>>;

// The cells of the one row `packet` of `fields` values, or the error.
std::optional<Cells> Row(std::string_view packet, int fields, std::string *error = nullptr) {
    // The packet goes through the same builder and fetch calls that a real result uses, so this
    // checks what a caller would get from the row, not just the parser's return value.
    ResultBuilder builder;
    std::string problem;
    if (!ParseRow(packet, fields, builder, problem)) {
        if (error) *error = problem;
        return std::nullopt;
    }
    // The FieldSpecs are blank, since the cells depend only on how many fields there are. The
    // result lives until the end of this function, so the cells are copied out as strings.
    ResultPtr result(builder.Finish(std::vector<FieldSpec>(static_cast<std::size_t>(fields))));
    m_row row = msqlFetchRow(result.get());
    // Lengths come from the library and not from a terminating zero, because a value may hold a
    // zero byte itself. They belong to the row just fetched, so this call follows msqlFetchRow.
    const size_t *lengths = msqlFetchLengths(result.get());
    Cells cells;
    // A null cell pointer becomes nullopt, which keeps NULL apart from an empty string.
    for (int i = 0; i < fields; ++i)
        cells.push_back(row[i] ? std::optional<std::string>(std::string(row[i], lengths[i]))
                               : std::nullopt);
    return cells;
}

TEST(WireFrame, DecodesWholeFramesOnly) {
    std::string bytes;
    // EncodeFrame appends, so both frames end up back to back in one buffer, as they would in a
    // stream.
    EncodeFrame("0:24:4.2\n", bytes);
    EncodeFrame("", bytes);
    std::string_view payload;
    std::size_t used = 0;
    ASSERT_EQ(DecodeFrame(bytes, payload, used), FrameState::kComplete);
    EXPECT_EQ(payload, "0:24:4.2\n");
    // Four bytes of length and nine of payload make 13.
    EXPECT_EQ(used, 13u);
    // The view is built from the old `used` before the call overwrites it. What is left is a frame
    // with an empty payload, which is complete and not a sign of missing data.
    ASSERT_EQ(DecodeFrame(std::string_view(bytes).substr(used), payload, used),
              FrameState::kComplete);
    EXPECT_EQ(payload, "");
    // Twelve bytes hold the whole length but one payload byte too few.
    EXPECT_EQ(DecodeFrame(std::string_view(bytes).substr(0, 12), payload, used),
              FrameState::kNeedMore);
    // The length is little-endian: 01 00 02 00 is 0x20001, or 131073, one more than the 131072
    // accepted below. It is refused from the length alone, before any payload is there. The s
    // suffix keeps the zero bytes in the literal.
    EXPECT_EQ(DecodeFrame("\x01\x00\x02\x00"s, payload, used), FrameState::kTooLarge);
    EXPECT_EQ(DecodeFrame("\x00\x00\x02\x00"s + std::string(131072, 'x'), payload, used),
              FrameState::kComplete);
}

TEST(WireReply, StatusReadsAsAtoiDoes) {
    EXPECT_EQ(ParseStatus("-100:\n").code, -100);
    EXPECT_EQ(ParseStatus("12:rest").rest, "rest");
    // Text without leading digits gives 0, as does a real "0:", so the code alone does not tell a
    // status from other text.
    EXPECT_EQ(ParseStatus("x:1").code, 0);
    // The missing colon is reported on its own, because the code 0 would look valid.
    EXPECT_FALSE(ParseStatus("0\n").hasColon);
    EXPECT_EQ(ErrorText("Error creating database : x exists!\n"),
              "Error creating database : x exists!");
    // One trailing newline is dropped, not all of them.
    EXPECT_EQ(ErrorText("two\n\n"), "two\n");
}

TEST(WireReply, RowValues) {
    // Read from the left: 1:0 is "0", -2: is NULL twice, a colon with no digits is a value of
    // length zero, and 3:abc is "abc". The newline ends the row.
    EXPECT_EQ(Row("1:0-2:-2::3:abc\n", 5), (Cells{"0", std::nullopt, std::nullopt, "", "abc"}));
    // Values are taken by length, so a zero byte, a newline or a colon inside one does not end it:
    // the second value is the two bytes after "2:".
    EXPECT_EQ(Row("3:a\0b2:\n:\n"s, 2), (Cells{"a\0b"s, "\n:"}));
    EXPECT_EQ(Row("3:abc", 1), (Cells{"abc"}));  // a missing final newline is tolerated
}

TEST(WireReply, MalformedRowsAreRefused) {
    struct Case {
        std::string packet;
        int fields;
        const char *error;
    };
    // A length too large for an integer must give the "runs past the end" error and not wrap to a
    // small number. In "1:a1:b" the second value stands where a row of one field may have only its
    // final newline.
    const Case cases[] = {
        {"x:abc\n", 1, "no length where a value's length stands"},
        {"5:ab\n", 1, "a value's length runs past the end of the packet"},
        {"99999999999999999999999:a\n", 1, "a value's length runs past the end of the packet"},
        {"1:a\n", 2, "a row with fewer values than the result has fields"},
        {"1:a1:b\n", 1, "a row with more values than the result has fields"},
        {"-3:\n", 1, "a negative length other than NULL's -2"},
        {"3abc\n", 1, "no colon after a value's length"},
        {"", 1, "a row with fewer values than the result has fields"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(Row(c.packet, c.fields, &error), std::nullopt) << c.packet;
        // The expected text goes through BadPacket too, so the table holds just the reason and not
        // the wording around it.
        EXPECT_EQ(error, BadPacket(c.error)) << c.packet;
    }
}

TEST(WireReply, FieldPackets) {
    FieldSpec field;
    std::string error;
    // Six values in the same length:value form as a row: table, name, type, length, then Y or N
    // for not null, and Y for unique. Here 1:4 gives length 4 and 1:Y sets NOT_NULL_FLAG.
    ASSERT_TRUE(ParseFieldPacket("3:emp2:id1:11:41:Y1: ", field, error));
    EXPECT_EQ(field.table, "emp");
    EXPECT_EQ(field.name, "id");
    EXPECT_EQ(field.type, 1);
    EXPECT_EQ(field.length, 4);
    EXPECT_EQ(field.flags, NOT_NULL_FLAG);
    ASSERT_TRUE(ParseFieldPacket("3:emp6:emp_id3:2531:01:N1:Y", field, error));
    EXPECT_EQ(field.flags, UNIQUE_FLAG);
    // Older servers: fewer parts, a trailing newline.
    ASSERT_TRUE(ParseFieldPacket(":1:x1:6\n", field, error));
    // `field` is used again from the packet before, so the empty table name shows that old
    // contents are overwritten.
    EXPECT_EQ(field.table, "");
    EXPECT_EQ(field.type, 6);
    EXPECT_EQ(field.length, 0);
    // Table, name and type are the least a packet may have; here the type is missing, and in the
    // next line it is not a number.
    EXPECT_FALSE(ParseFieldPacket("3:emp2:id", field, error));
    EXPECT_FALSE(ParseFieldPacket("3:emp2:id1:x", field, error));
}

TEST(WireReply, QueryReplies) {
    // Frames a whole reply written as payloads with '|' between them, then reads it from memory. A
    // payload in these cases therefore cannot contain '|'.
    auto read = [](std::string_view payloads, long long &count, ResultPtr &result) {
        std::string bytes, error;
        std::size_t at = 0;
        while (at < payloads.size()) {
            std::size_t end = payloads.find('|', at);
            if (end == std::string_view::npos) end = payloads.size();
            EncodeFrame(payloads.substr(at, end - at), bytes);
            // Steps over the separator; after the last payload `at` lies past the end, which stops
            // the loop.
            at = end + 1;
        }
        BufferFrameSource source(bytes);
        return ReadQueryReply(source, count, result, error);
    };
    long long count = 0;
    ResultPtr result;
    // A lone count with no field number is the reply to a statement without rows, so no result is
    // made.
    EXPECT_EQ(read("7:\n", count, result), Outcome::kDone);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(result, nullptr);
    // "1:1:" announces one field. Two rows follow up to -100, then one field packet up to a second
    // -100. The count is that of the rows, 2.
    EXPECT_EQ(read("1:1:\n|1:a\n|1:b\n|-100:\n|1:t1:c1:21:11:N1: |-100:\n", count, result),
              Outcome::kDone);
    EXPECT_EQ(count, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumFields(result.get()), 1);
    EXPECT_EQ(read("-1:Unknown table \"x\"", count, result), Outcome::kRefused);
    // The error arrives after a row was already read; that row must not surface as a partial
    // result.
    EXPECT_EQ(read("1:1:\n|1:a\n|-1:scan failed", count, result), Outcome::kRefused);
    EXPECT_EQ(result, nullptr);
    // Truncated, or fields that do not match the rows: broken, nothing stored.
    EXPECT_EQ(read("1:1:\n|1:a\n", count, result), Outcome::kBroken);
    // Two fields are announced but one is described.
    EXPECT_EQ(read("1:2:\n|-100:\n|1:t1:c1:21:11:N1: |-100:\n", count, result), Outcome::kBroken);
    EXPECT_EQ(read("hello", count, result), Outcome::kBroken);
    EXPECT_EQ(result, nullptr);
}

class ServerAddressTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a variable left set would change the
    // addresses the next test resolves.
    void TearDown() override {
        for (const char *name : {"MSQL_TCP_PORT", "MSQL_UNIX_PORT", "MSQL_CONF", "CONF_FILE"})
            unsetenv(name);
    }
    // A failure is recorded here and the default address returned, so the caller's own checks
    // still run.
    ServerAddress Resolve(std::string_view host, const ServerConfig &config = {}) {
        ServerAddress address;
        std::string error;
        EXPECT_TRUE(ResolveServerAddress(host, config, address, error)) << error;
        return address;
    }
};

TEST_F(ServerAddressTest, HostForms) {
    // With an empty configuration and no port variables set, the built-in socket path and port
    // 1114 apply.
    ServerAddress local = Resolve("localhost");
    EXPECT_TRUE(local.isUnix);
    EXPECT_EQ(local.path, "/opt/msql/msqld.sock");
    EXPECT_EQ(Resolve("/run/msql.sock").path, "/run/msql.sock");
    ServerAddress tcp = Resolve("db.example.org");
    EXPECT_FALSE(tcp.isUnix);
    EXPECT_EQ(tcp.host, "db.example.org");
    EXPECT_EQ(tcp.port, 1114);
    EXPECT_EQ(Resolve("10.0.0.1:4333").port, 4333);
    EXPECT_EQ(Resolve("10.0.0.1:4333").host, "10.0.0.1");
    // More than one colon without brackets is read as a bare IPv6 address, so a port after one
    // needs the bracketed form.
    EXPECT_EQ(Resolve("::1").host, "::1");
    EXPECT_EQ(Resolve("[::1]:4333").host, "::1");
    EXPECT_EQ(Resolve("[::1]:4333").port, 4333);
    ServerAddress address;
    std::string error;
    // An empty port, zero, one above 65535, digits followed by a letter, and text after the
    // bracket that is not a port.
    for (const char *bad : {"host:", "host:0", "host:70000", "host:12x", "[::1]x"})
        EXPECT_FALSE(ResolveServerAddress(bad, {}, address, error)) << bad;
}

TEST_F(ServerAddressTest, EnvironmentThenFileThenDefault) {
    ServerConfig config = ParseServerConfig(
        "# comment\n[system]\nTCP_Port = 1\n[general]\nInst_Dir = /usr/local/msql\n"
        "TCP_Port = 4000\nUNIX_Port = %I/run/msql.sock\n");
    EXPECT_EQ(config.tcpPort, "4000");
    EXPECT_EQ(Resolve("db", config).port, 4000);
    EXPECT_EQ(Resolve("localhost", config).path, "/usr/local/msql/run/msql.sock");
    setenv("MSQL_TCP_PORT", "5000", 1);
    setenv("MSQL_UNIX_PORT", "/tmp/m.sock", 1);
    // The environment wins over the file, and a port written in the host wins over both.
    EXPECT_EQ(Resolve("db", config).port, 5000);
    EXPECT_EQ(Resolve("db:6000", config).port, 6000);
    EXPECT_EQ(Resolve("localhost", config).path, "/tmp/m.sock");
}

TEST_F(ServerAddressTest, ConfigurationFileNamedByTheEnvironment) {
    // An array and not a pointer to a literal, because mkstemp writes the final name over the X's.
    char path[] = "/tmp/msql-conf-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text = "[general]\nTCP_Port=4111\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    setenv("CONF_FILE", path, 1);
    EXPECT_EQ(LoadServerConfig().tcpPort, "4111");
    setenv("MSQL_CONF", "/nonexistent/msql.conf", 1);  // MSQL_CONF comes first
    // The file CONF_FILE names is still there, so the empty port shows that a missing MSQL_CONF
    // file does not fall back to it.
    EXPECT_EQ(LoadServerConfig().tcpPort, "");
    unlink(path);
}

// What is not a regular file of a configuration's size is not read: a FIFO
// would block for good, /dev/zero would fill memory.
TEST_F(ServerAddressTest, OnlyASmallRegularFileIsRead) {
    char dir[] = "/tmp/msql-conf-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string fifo = std::string(dir) + "/fifo", big = std::string(dir) + "/big";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // The valid setting comes first, so an empty port proves the file was refused for its size
        // and not read up to the limit.
        std::string text = "[general]\nTCP_Port=4222\n" + std::string(kMaxConfigBytes, '#');
        int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    // A FIFO without a writer, an endless device, a file over the limit and a directory.
    for (const std::string &path : {fifo, std::string("/dev/zero"), big, std::string(dir)}) {
        setenv("MSQL_CONF", path.c_str(), 1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadServerConfig().tcpPort, "") << path;
        // This is reached once the load returns; a load that blocked for good would hang the test
        // here instead of failing it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
    }
    // rmdir needs an empty directory, so the files go first.
    unlink(fifo.c_str());
    unlink(big.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace msql::wire
