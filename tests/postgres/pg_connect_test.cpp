// Connecting to a PostgreSQL server: the forms of its address, the user
// and password of the call, what a failure says, and what it never says.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/postgres/pg_test_support.h"

namespace {

using pgtest::Error;
using pgtest::ServerDir;
using pgtest::SocketUri;
using pgtest::TcpUri;

// The port at the end of an address.
std::string PortOf(const std::string &uri) { return uri.substr(uri.rfind(':') + 1); }

// Connects to `uri` as `user` with `password`, selects `database` and
// tells the connection's server: "" when it fails (with the error set).
std::string ReachAs(const std::string &uri, const char *user, const char *password,
                    const char *database = "postgres") {
    int sock = msqlAuthConnect(uri.c_str(), user, password);
    if (sock < 0) return "";
    std::string reached;
    if (msqlSelectDB(sock, database) == 0 && msqlQuery(sock, "select current_user") == 1) {
        auto rows = pgtest::StoredRows();
        reached = rows.empty() ? "?" : rows[0];
    }
    msqlClose(sock);
    return reached;
}

TEST(PgConnect, TheEngineTellsWhatItIs) {
    int sock = pgtest::ConnectSuperuser();
    ASSERT_GE(sock, 0) << Error();
    m_engine_info info{};
    ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
    EXPECT_STREQ(info.name, "PostgreSQL");
    EXPECT_EQ(std::string(info.version).substr(0, 2), "15") << info.version;
    EXPECT_STREQ(info.hostInfo, "Localhost via UNIX socket");
    EXPECT_EQ(info.protoInfo, 3);
    EXPECT_EQ(info.transactions, 1);
    EXPECT_EQ(info.placemarkers, 1);
    EXPECT_STREQ(msqlGetServerInfo(), info.version);
    msqlClose(sock);

    sock = msqlAuthConnect(TcpUri().c_str(), "guard", "sesame");
    ASSERT_GE(sock, 0) << Error();
    ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
    EXPECT_STREQ(info.hostInfo, "127.0.0.1 via TCP/IP");
    msqlClose(sock);
}

TEST(PgConnect, EveryFormOfTheAddressReachesTheServer) {
    std::string socketDir = SocketUri().substr(std::string("postgresql://").size());
    socketDir = socketDir.substr(0, socketDir.rfind(':'));
    std::string port = PortOf(SocketUri());
    const std::string forms[] = {
        SocketUri(),
        "postgres://" + SocketUri().substr(std::string("postgresql://").size()),
        "postgresql:///postgres?host=" + socketDir + "&port=" + port,
        SocketUri() + "/postgres",
    };
    for (const std::string &uri : forms)
        EXPECT_EQ(ReachAs(uri, "dorvak", nullptr), "dorvak") << uri;
    EXPECT_EQ(ReachAs(TcpUri(), "guard", "sesame"), "guard") << Error();
}

TEST(PgConnect, UserAndPasswordComeFromTheCallElseFromLibpq) {
    // The URI's user loses against the call's.
    std::string withUser = "postgresql://dorvak@" + SocketUri().substr(13);
    EXPECT_EQ(ReachAs(withUser, "guard", "sesame"), "guard") << Error();
    // Without them libpq reads PGUSER and PGPASSWORD.
    setenv("PGUSER", "guard", 1);
    setenv("PGPASSWORD", "sesame", 1);
    EXPECT_EQ(ReachAs(SocketUri(), nullptr, nullptr), "guard") << Error();
    // And where the server is, from PGHOST and PGPORT.
    setenv("PGHOST", ServerDir().c_str(), 1);
    setenv("PGPORT", PortOf(SocketUri()).c_str(), 1);
    EXPECT_EQ(ReachAs("postgresql://", nullptr, nullptr), "guard") << Error();
    unsetenv("PGHOST");
    unsetenv("PGPORT");
    unsetenv("PGUSER");
    unsetenv("PGPASSWORD");
}

TEST(PgConnect, AWrongPasswordFailsWithTheServersMessageAndIsNeverShown) {
    EXPECT_EQ(msqlAuthConnect(SocketUri().c_str(), "guard", "Wrong-Secret-42"), -1);
    std::string message = msqlGetErrMsg(nullptr);
    EXPECT_NE(message.find("password authentication failed for user \"guard\""), std::string::npos)
        << message;
    EXPECT_EQ(message.find("Wrong-Secret-42"), std::string::npos);

    // Nor a password written into the address, when libpq cannot read it.
    std::string bad = "postgresql://guard:Wrong-Secret-42@localhost:99999999/x?nosuch=1";
    EXPECT_EQ(msqlAuthConnect(bad.c_str(), nullptr, nullptr), -1);
    message = msqlGetErrMsg(nullptr);
    EXPECT_EQ(message.find("Wrong-Secret-42"), std::string::npos) << message;
    EXPECT_EQ(message.rfind("Bad PostgreSQL address: ", 0), 0u) << message;

    // A password in a readable address is refused before it is used: the
    // address shows in traces.
    const std::string withPassword[] = {
        "postgresql://guard:sesame@" + TcpUri().substr(13),
        TcpUri() + "/postgres?user=guard&password=sesame",
    };
    for (const std::string &uri : withPassword) {
        EXPECT_EQ(msqlAuthConnect(uri.c_str(), nullptr, nullptr), -1) << uri;
        EXPECT_STREQ(msqlGetErrMsg(nullptr),
                     "A password cannot be given in a PostgreSQL address: pass it to the connect "
                     "call, in PGPASSWORD or in ~/.pgpass");
    }
}

TEST(PgConnect, AnUnknownDatabaseIsRefusedWithItsSqlState) {
    int sock = pgtest::ConnectSuperuser();
    ASSERT_GE(sock, 0);
    EXPECT_EQ(msqlSelectDB(sock, "no_such_db"), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "Unknown database \"no_such_db\"");
    EXPECT_STREQ(msqlGetErrState(), "3D000");
    EXPECT_EQ(msqlQuery(sock, "select 1"), -1);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "No database selected");
    EXPECT_EQ(msqlSelectDB(sock, "postgres"), 0) << Error();
    EXPECT_EQ(msqlQuery(sock, "select 1"), 1);
    msqlClose(sock);
}

TEST(PgConnect, TheDatabaseTheUriNamesIsSelected) {
    int sock = msqlAuthConnect((SocketUri() + "/postgres").c_str(), "dorvak", nullptr);
    ASSERT_GE(sock, 0) << Error();
    EXPECT_EQ(msqlQuery(sock, "select current_database()"), 1) << Error();
    EXPECT_EQ(pgtest::StoredRows(), std::vector<std::string>{"postgres"});
    msqlClose(sock);
    EXPECT_EQ(msqlAuthConnect((SocketUri() + "/no_such_db").c_str(), "dorvak", nullptr), -1);
    EXPECT_NE(std::string(msqlGetErrMsg(nullptr)).find("database \"no_such_db\" does not exist"),
              std::string::npos)
        << msqlGetErrMsg(nullptr);
}

TEST(PgConnect, NoServerThereFailsAtOnce) {
    std::string dir = ServerDir() + "/empty-" + std::to_string(getpid());
    std::string uri = "postgresql:///x?host=" + dir;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlAuthConnect(uri.c_str(), "dorvak", nullptr), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_NE(std::string(msqlGetErrMsg(nullptr)).find("No such file or directory"),
              std::string::npos)
        << msqlGetErrMsg(nullptr);
}

// A listener that accepts and says nothing, as a hung server would.
class SilentServer {
public:
    SilentServer() : dir_(ServerDir() + "/silent-" + std::to_string(getpid())) {
        EXPECT_EQ(system(("mkdir -p " + dir_).c_str()), 0);
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_ = dir_ + "/.s.PGSQL.5432";
        EXPECT_LT(path_.size(), sizeof address.sun_path);
        path_.copy(address.sun_path, path_.size());
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
    }
    ~SilentServer() {
        close(listener_);
        unlink(path_.c_str());
        rmdir(dir_.c_str());
    }
    std::string Uri(int connectTimeout) const {
        return "postgresql:///x?host=" + dir_ +
               "&connect_timeout=" + std::to_string(connectTimeout);
    }

private:
    std::string dir_, path_;
    int listener_ = -1;
};

TEST(PgConnect, AServerThatNeverAnswersCostsTheConnectTimeout) {
    SilentServer server;
    std::string uri = server.Uri(2);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlAuthConnect(uri.c_str(), "dorvak", nullptr), -1);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1500));
    EXPECT_LT(took, std::chrono::seconds(6));
    EXPECT_NE(std::string(msqlGetErrMsg(nullptr)).find("timeout"), std::string::npos)
        << msqlGetErrMsg(nullptr);
}

TEST(PgConnect, AnInterruptEndsTheConnectAtOnce) {
    SilentServer server;
    std::string uri = server.Uri(30);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        msqlInterrupt();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(msqlAuthConnect(uri.c_str(), "dorvak", nullptr), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "interrupted");
    stopper.join();
}

}  // namespace
