// wire_faults_test.cpp - what a connection to an mSQL server does when the
// server misbehaves, is not there, or is given what it cannot take: a clear
// error, a bounded wait, a connection marked dead, nothing half-stored, and
// other connections untouched.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/msql.h"
#include "replay.h"

namespace msqltest {
namespace {

// Plays recorded sessions to the client through Replay, a server whose options choose the fault,
// and checks the return value, the exact error text and the time taken. The timeouts come from
// environment variables, so each test sets them before it connects. A failed conversation must
// leave no stored result, and a later call on that socket must fail without another wait. Where a
// correct exchange is itself the claim, the test also requires Finish() to return 0; after a
// deliberate fault that value is ignored.
constexpr const char *kSelect = "select * from alltypes";

std::string Error() { return msqlGetErrMsg(nullptr); }

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Connects as root to `replay` and selects the database of the recordings.
int OpenWire(const Replay &replay) {
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    EXPECT_GE(sock, 1) << Error();
    EXPECT_EQ(msqlSelectDB(sock, "wire"), 0) << Error();
    return sock;
}

class WireFaultTest : public ::testing::Test {
protected:
    // Half a second keeps the stalled cases short, and the error expected for "stall" quotes this
    // very value. Tests that need a longer wait overwrite it in their body, which runs after
    // SetUp; TearDown removes whichever value is there.
    void SetUp() override { setenv("MSQL_READ_TIMEOUT", "0.5", 1); }
    void TearDown() override { unsetenv("MSQL_READ_TIMEOUT"); }
};

struct Fault {
    const char *kind;
    const char *error;  // what msqlQuery reports
};

class ReplyFaultTest : public WireFaultTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ReplyFaultTest, FailsClearlyAndMarksTheConnectionDead) {
    Replay replay;
    ASSERT_TRUE(replay.Start({"--fault", GetParam().kind, "08-select-all-types-nulls"}));
    int sock = OpenWire(replay);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlQuery(sock, kSelect), -1);
    EXPECT_EQ(Error(), GetParam().error);
    // Ten times the read timeout: room for a slow machine, yet a wait without a limit still fails.
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_EQ(msqlStoreResult(), nullptr);  // nothing half-stored
    // The state of the conversation is unknown: every later call fails at once.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlQuery(sock, kSelect), -1);
    EXPECT_EQ(Error(), "mSQL server has gone away");
    EXPECT_EQ(msqlListTables(sock), nullptr);
    EXPECT_EQ(Error(), "mSQL server has gone away");
    // Must stay below the 0.5 second read timeout: if either of the two calls waited for the
    // server again, it would use up at least that long and fail here.
    EXPECT_LT(SecondsSince(start), 0.2);
    msqlClose(sock);
    replay.Finish();
}

// The lambda at the end names each test after its kind, so kinds must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReplyFaultTest,
    ::testing::Values(
        Fault{"close", "mSQL server has gone away"}, Fault{"half", "mSQL server has gone away"},
        Fault{"stall", "mSQL server did not answer within 0.5 seconds (MSQL_READ_TIMEOUT)"},
        Fault{"huge", "Packet too large"},
        Fault{"garbage",
              "Bad packet received from server: no length where a value's length stands"},
        Fault{"fewer",
              "Bad packet received from server: a row with fewer values than the "
              "result has fields"},
        Fault{"overrun",
              "Bad packet received from server: a value's length runs past the end of the packet"}),
    [](const auto &info) { return std::string(info.param.kind); });

struct GreetingCase {
    const char *greeting;
    const char *error;  // "" = connects
};

class GreetingTest : public WireFaultTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(GreetingTest, ChecksTheGreeting) {
    Replay replay;
    ASSERT_TRUE(replay.Start({"--greeting", GetParam().greeting, "01-connect-greeting-unix"}));
    int sock = msqlUserConnect(replay.Host().c_str(), "root");
    // An empty error string selects the branch in which the greeting is accepted.
    if (*GetParam().error) {
        EXPECT_EQ(sock, -1);
        EXPECT_EQ(Error(), GetParam().error);
    } else {
        ASSERT_GE(sock, 1) << Error();
        m_engine_info info{};
        // Both values come from the greeting "0:23:2.0.11". They are read per socket here and then
        // through the calls without a socket, which must agree with it after this connect.
        ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
        EXPECT_EQ(info.protoInfo, 23);
        EXPECT_STREQ(info.version, "2.0.11");
        EXPECT_EQ(msqlGetProtoInfo(), 23);
        EXPECT_STREQ(msqlGetServerInfo(), "2.0.11");
        msqlClose(sock);
    }
    replay.Finish();
}

// The doubled backslash hands Replay a backslash and an "n", not a newline byte. In the terminal
// case only the control bytes change: ESC, BEL and the carriage return each become "?", while the
// tab and the printable "[2J" stay. Version 23 is accepted although the client calls itself 24, so
// the mismatch check is not a test for equality.
INSTANTIATE_TEST_SUITE_P(
    Greetings, GreetingTest,
    ::testing::Values(
        GreetingCase{"-1:Too many connections", "Too many connections"},
        GreetingCase{"0:99:9.9\\n", "Protocol mismatch. Server Version = 99 Client Version = 24"},
        GreetingCase{"hello", "Bad packet received from server"},
        // A terminal's escape sequence in a server's text is made harmless.
        GreetingCase{"-1:Too \x1b[2J\x07many\tconnections\r", "Too ?[2J?many\tconnections?"},
        GreetingCase{"0:23:2.0.11\\n", ""}));

TEST_F(WireFaultTest, NoServerThere) {
    EXPECT_EQ(msqlConnect("/nonexistent/msqld.sock"), -1);
    EXPECT_EQ(Error(), "Can't connect to local mSQL server");
    // For "localhost" the socket path comes from this variable, so the error is the same as for
    // the path given directly.
    setenv("MSQL_UNIX_PORT", "/nonexistent/msqld.sock", 1);
    EXPECT_EQ(msqlConnect("localhost"), -1);
    EXPECT_EQ(Error(), "Can't connect to local mSQL server");
    unsetenv("MSQL_UNIX_PORT");
    // A loopback port nobody listens on.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind() lets the system pick a free one; getsockname() then
    // writes the chosen port back into the same structure, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size);
    // The socket never listened, and is closed before the client tries its port, so the connection
    // is refused at once instead of waiting for a timeout.
    close(probe);
    std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    EXPECT_EQ(msqlConnect(host.c_str()), -1);
    EXPECT_EQ(Error(), "Can't connect to mSQL server on 127.0.0.1");
    // A name the resolver refuses without asking any server (an empty label).
    EXPECT_EQ(msqlConnect("bad..host"), -1);
    EXPECT_EQ(Error(), "Unknown mSQL Server Host (bad..host)");
    // Above 65535, the highest TCP port. This error quotes the host as it was given, port
    // included, while the refused connection above names the host alone.
    EXPECT_EQ(msqlConnect("127.0.0.1:99999"), -1);
    EXPECT_EQ(Error(), "Bad port in mSQL server host \"127.0.0.1:99999\"");
}

TEST_F(WireFaultTest, LoginNameIsTheEffectiveUsersByDefault) {
    // The effective user, not the real one: the two differ in a set-uid program, and the null user
    // name below must resolve to this one.
    passwd *me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    Replay replay;
    ASSERT_TRUE(replay.Start({"--login", me->pw_name, "01-connect-greeting-unix"}));
    int sock = msqlAuthConnect(replay.Host().c_str(), nullptr, "not sent");
    ASSERT_GE(sock, 1) << Error();
    msqlClose(sock);
    // The client cannot see which name it sent, so the proof is the replay server's own check,
    // reported through its exit value.
    EXPECT_EQ(replay.Finish(), 0) << "the login name was not " << me->pw_name;
}

TEST_F(WireFaultTest, ConnectingIsBoundedByTheConnectTimeout) {
    // Far above the connect timeout, so the two limits can be told apart: a connect that waited by
    // the read timeout would take 30 seconds and break the 5 second check below.
    setenv("MSQL_READ_TIMEOUT", "30", 1);
    setenv("MSQL_CONNECT_TIMEOUT", "0.5", 1);
    Replay replay;  // a server that accepts and never greets
    ASSERT_TRUE(replay.Start({"--fault", "stall", "--at", "1", "01-connect-greeting-unix"}));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlUserConnect(replay.Host().c_str(), "root"), -1);
    EXPECT_EQ(Error(), "mSQL server did not answer within 0.5 seconds (MSQL_CONNECT_TIMEOUT)");
    EXPECT_LT(SecondsSince(start), 5.0);
    unsetenv("MSQL_CONNECT_TIMEOUT");
    replay.Finish();
}

TEST_F(WireFaultTest, RefusedBeforeAnythingIsSent) {
    // The replay server checks every request: what is refused here must not
    // reach it, and the connection must stay usable.
    Replay replay;
    ASSERT_TRUE(replay.Start({"--library-calls", "07-insert"}));
    int sock = OpenWire(replay);
    // Exactly as long as the limit in the error text. It is still refused, so more than the
    // statement's own characters counts towards the 131072 bytes.
    std::string huge(131072, 'x');
    EXPECT_EQ(msqlQuery(sock, huge.c_str()), -1);
    EXPECT_EQ(Error(), "Request too large for the mSQL protocol (131072 bytes at most)");
    const char *value = "1";
    size_t length = 1;
    EXPECT_EQ(msqlQueryParams(sock, "insert into t values (?)", 24, 1, &value, &length), -1);
    EXPECT_EQ(Error(),
              "An mSQL server takes no bind values: the values belong in the statement text");
    EXPECT_EQ(msqlListFields(sock, "emp:x"), nullptr);
    EXPECT_EQ(Error(), "A name sent to the mSQL server may not hold a colon or a newline");
    // A newline ends a line of the protocol, so if this name were sent, "2:other" would stand as a
    // request of its own.
    EXPECT_EQ(msqlSelectDB(sock, "wire\n2:other"), -1);
    EXPECT_EQ(msqlCreateDB(sock, "a:b"), -1);
    msqlClose(sock);
    // What 07 records after INIT_DB is not played: the server sees QUIT early.
    replay.Finish();
}

TEST_F(WireFaultTest, ASnapshotOfAServerWithoutTransactionsSendsNothing) {
    // Every request is checked: the snapshot and its commit must not show.
    Replay replay;
    ASSERT_TRUE(replay.Start({"--library-calls", "09-select-empty"}));
    int sock = OpenWire(replay);
    EXPECT_EQ(msqlBeginSnapshot(sock), 0) << Error();
    // The recorded query finds no rows, so success is 0 here; the result is still stored and must
    // be freed.
    EXPECT_EQ(msqlQuery(sock, "select name from emp where id = 99"), 0) << Error();
    msqlFreeResult(msqlStoreResult());
    EXPECT_EQ(msqlCommit(sock), 0) << Error();
    msqlClose(sock);
    // Zero means that the requests matched the recording, so neither the snapshot nor the commit
    // put anything on the wire.
    EXPECT_EQ(replay.Finish(), 0);
}

TEST_F(WireFaultTest, OneDeadConnectionLeavesOthersAlone) {
    Replay broken, healthy;
    ASSERT_TRUE(broken.Start({"--fault", "close", "08-select-all-types-nulls"}));
    ASSERT_TRUE(healthy.Start({"--library-calls", "08-select-all-types-nulls"}));
    int a = OpenWire(broken);
    int b = OpenWire(healthy);
    // The broken connection fails first, and the healthy one is used only afterwards, so any
    // damage shared between them would show in the next query.
    EXPECT_EQ(msqlQuery(a, kSelect), -1);
    EXPECT_EQ(msqlQuery(b, kSelect), 3) << Error();
    // Takes no socket: it returns the result of the latest query, the one on b.
    m_result *result = msqlStoreResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(msqlNumFields(result), 20);
    msqlFreeResult(result);
    msqlClose(a);
    msqlClose(b);
    broken.Finish();
    EXPECT_EQ(healthy.Finish(), 0);
}

TEST_F(WireFaultTest, InterruptEndsAWaitAndTheConnection) {
    // Long enough that the timeout cannot end the wait first: only the interrupt, after 200
    // milliseconds, explains a return within 5 seconds.
    setenv("MSQL_READ_TIMEOUT", "20", 1);
    Replay replay;
    ASSERT_TRUE(replay.Start({"--fault", "stall", "08-select-all-types-nulls"}));
    int sock = OpenWire(replay);
    // The delay lets the main thread get into msqlQuery, which blocks there until msqlInterrupt is
    // called from this thread. Until the join, the checks must be EXPECT and not ASSERT: an early
    // return would destroy a joinable std::thread, which ends the whole program.
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        msqlInterrupt();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlQuery(sock, kSelect), -1);
    EXPECT_EQ(Error(), "interrupted");
    EXPECT_LT(SecondsSince(start), 5.0);
    // Joined before the next query, so that msqlInterrupt has returned and cannot overlap with it.
    stopper.join();
    EXPECT_EQ(msqlQuery(sock, kSelect), -1);
    EXPECT_EQ(Error(), "mSQL server has gone away");
    msqlClose(sock);
    replay.Finish();
}

// A server that keeps a call going, or keeps sending, or sends what nothing
// asked for: the call ends within its bounds, with a clear error, and the
// connection is closed. One row per fault: the server's options, the
// environment, the statement after SelectDB, the error, and the seconds
// within which the call must end.
struct BoundCase {
    const char *name;
    std::vector<std::string> server;
    std::vector<std::pair<const char *, const char *>> environment;
    const char *query;
    const char *error;
    double within;
};

class BoundTest : public WireFaultTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTest, EndsTheCallWithinItsBounds) {
    const BoundCase &bound = GetParam();
    // Set before connecting and on top of the fixture's value: "trickle" raises the read timeout
    // from 0.5 to 2 seconds, while the others keep 0.5.
    for (const auto &[name, value] : bound.environment) setenv(name, value, 1);
    Replay replay;
    ASSERT_TRUE(replay.Start(bound.server));
    int sock = OpenWire(replay);
    // Without the pause the stray frame could come in after the request was sent, when its timing
    // no longer shows that nothing asked for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // an unasked frame arrives
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlQuery(sock, bound.query), -1);
    EXPECT_EQ(Error(), bound.error);
    EXPECT_LT(SecondsSince(start), bound.within);
    EXPECT_EQ(msqlStoreResult(), nullptr);
    // A second failure, with a different text, shows that the first one closed the connection and
    // did not just abandon a call.
    EXPECT_EQ(msqlQuery(sock, bound.query), -1);
    EXPECT_EQ(Error(), "mSQL server has gone away");
    msqlClose(sock);
    for (const auto &[name, value] : bound.environment) unsetenv(name);
    replay.Finish();
}

// In "trickle" the 0.3 second gaps never reach the 2 second read timeout, so only the call timeout
// can end it. In "flood" the setting "1M" is read as 1024 * 1024 = 1048576 bytes, the number in
// the error. In "bigcount" the count is 2^32 + 1: cut to 32 bits it would become 1, a believable
// answer to an insert of one row, so the range must be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundTest,
    ::testing::Values(
        // One row every 0.3 s: each frame comes in time, the call as a whole does not.
        BoundCase{"trickle",
                  {"--fault", "trickle", "08-select-all-types-nulls"},
                  {{"MSQL_READ_TIMEOUT", "2"}, {"MSQL_CALL_TIMEOUT", "2"}},
                  kSelect,
                  "No whole answer from the mSQL server within 2 seconds (MSQL_CALL_TIMEOUT): "
                  "the connection is closed",
                  15.0},
        BoundCase{"flood",
                  {"--fault", "flood", "08-select-all-types-nulls"},
                  {{"MSQL_MAX_RESULT", "1M"}},
                  kSelect,
                  "Result too large: the mSQL server sent more than MSQL_MAX_RESULT (1048576 "
                  "bytes) for one call",
                  15.0},
        BoundCase{"unasked",
                  {"--fault", "unasked", "--at", "3", "07-insert"},
                  {},
                  "insert into alltypes (nn) values ('y')",
                  "Bad packet received from server: data that no request asked for",
                  5.0},
        BoundCase{"bigcount",
                  {"--fault", "bigcount", "--at", "4", "07-insert"},
                  {},
                  "insert into alltypes values (-7, 4000000000, -127, 32767, -9000000000, "
                  "18000000000000000000, 3.25, 'abc', 'long text', 12.34, '1-Jan-1997', "
                  "'13:45:07', '192.168.1.20', '10.0.0.0/8', '24-Dec-2024 10:11:12', "
                  "'10:11:12.345', '24-Dec-2024 10:11:12.345', '::1', '2001:db8::/32', 'x')",
                  "Bad packet received from server: a count out of range (4294967297)",
                  5.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WireFaultTest, InterruptEndsAConnectWaitingForTheGreeting) {
    // This wait is governed by the connect timeout, not the read timeout, so this is the one to
    // raise out of the way of the interrupt at 300 milliseconds.
    setenv("MSQL_CONNECT_TIMEOUT", "20", 1);
    Replay replay;  // accepts and never greets
    ASSERT_TRUE(replay.Start({"--fault", "stall", "--at", "1", "01-connect-greeting-unix"}));
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        msqlInterrupt();
    });
    auto start = std::chrono::steady_clock::now();
    // No socket exists yet, so the interrupt has to reach a connect in progress; it returns -1
    // like any failed connect, and there is nothing to close.
    EXPECT_EQ(msqlUserConnect(replay.Host().c_str(), "root"), -1);
    EXPECT_EQ(Error(), "interrupted");
    EXPECT_LT(SecondsSince(start), 5.0);
    stopper.join();
    unsetenv("MSQL_CONNECT_TIMEOUT");
    replay.Finish();
}

TEST_F(WireFaultTest, EmbeddedEngineHasNoServerToAdminister) {
    // A null host selects the embedded engine, so no Replay is needed. Both calls must fail with a
    // text of their own, not as a lost server would.
    int sock = msqlConnect(nullptr);
    ASSERT_GE(sock, 1);
    EXPECT_EQ(msqlReloadAcls(sock), -1);
    EXPECT_EQ(Error(), "mSQL cannot reload access control lists");
    EXPECT_EQ(msqlShutdown(sock), -1);
    EXPECT_EQ(Error(), "mSQL cannot shut down");
    msqlClose(sock);
}

}  // namespace
}  // namespace msqltest
