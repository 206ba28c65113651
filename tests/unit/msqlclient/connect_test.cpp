// connect_test.cpp - connecting, selecting databases, handles and the texts
// of their errors.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "test_support.h"

namespace msqltest {
namespace {

using ConnectTest = ClientTest;

TEST_F(ConnectTest, EmbeddedEngineForNullOrEmptyHost) {
    int a = msqlConnect(nullptr);
    int b = msqlConnect("");
    int c = msqlUserConnect(nullptr, "someone");
    EXPECT_GE(a, 1);
    EXPECT_GE(b, 1);
    EXPECT_GE(c, 1);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_STREQ(msqlGetErrMsg(nullptr), "");
    // A closed handle is handed out again, as file descriptors are.
    msqlClose(b);
    EXPECT_EQ(msqlConnect(nullptr), b);
    msqlClose(a);
    msqlClose(b);
    msqlClose(c);
}

TEST_F(ConnectTest, GivenHostReachesForAServer) {
    // A host means an mSQL server, never the embedded engine; none is there.
    setenv("MSQL_UNIX_PORT", "/nonexistent/msqld.sock", 1);
    EXPECT_EQ(msqlUserConnect("localhost", "me"), -1);
    EXPECT_EQ(ErrorText(), "Can't connect to local mSQL server");
    unsetenv("MSQL_UNIX_PORT");
}

TEST_F(ConnectTest, SelectsExistingDatabaseOnly) {
    Create("present");
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    EXPECT_EQ(msqlSelectDB(sock, "present"), 0);
    EXPECT_EQ(msqlSelectDB(sock, "absent"), -1);
    EXPECT_EQ(ErrorText(), "Unknown database \"absent\"");
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/absent.db"));
    // A failed select leaves no database selected.
    EXPECT_EQ(Query(sock, "SELECT 1").error, "No database selected");
}

TEST_F(ConnectTest, QueryBeforeSelect) {
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    Outcome outcome = Query(sock, "SELECT 1");
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.error, "No database selected");
}

TEST_F(ConnectTest, RefusesBadNames) {
    // A database beside the data directory must stay out of reach.
    std::string outside = std::filesystem::path(DataDir()).parent_path().string() + "/" +
                          std::filesystem::path(DataDir()).filename().string() + "-outside.db";
    { std::ofstream file(outside); }
    std::string escaping =
        "../" + std::filesystem::path(DataDir()).filename().string() + "-outside";

    struct Case {
        std::string name;
        const char *error;  // a part of the message
    };
    const Case cases[] = {
        {"", "Database name is empty"},
        {"a/b", "Invalid database name \"a/b\""},
        {"..", "Invalid database name \"..\""},
        {escaping, "only letters, digits, '_' and '-' are allowed"},
        {"/etc/passwd", "Invalid database name"},
        {"a b", "Invalid database name"},
        {" test", "Invalid database name"},
        {"test\n", "Invalid database name"},
        {"name.db", "Invalid database name"},
        {"caf\xc3\xa9", "Invalid database name"},
        {"*", "Invalid database name"},
        {std::string(256, 'a'), "Database name is longer than 255 characters"},
    };
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(msqlSelectDB(sock, c.name.c_str()), -1);
        EXPECT_NE(ErrorText().find(c.error), std::string::npos) << ErrorText();
    }
    EXPECT_EQ(msqlSelectDB(sock, nullptr), -1);
    EXPECT_EQ(ErrorText(), "No database name given");
    std::filesystem::remove(outside);
}

TEST_F(ConnectTest, AcceptsEveryNameCharacterAndLongNames) {
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    for (std::string name : {std::string("a"), std::string("Az_09-x"), std::string(244, 'n')}) {
        SCOPED_TRACE(name);
        Create(name);
        EXPECT_EQ(msqlSelectDB(sock, name.c_str()), 0) << ErrorText();
        EXPECT_EQ(Exec(sock, "CREATE TABLE t (a INT)"), 1);
    }
    // Valid, but too long for its files to fit a file name.
    for (std::size_t length : {245u, 255u}) {
        std::string name(length, 'n');
        EXPECT_EQ(msqlSelectDB(sock, name.c_str()), -1);
        EXPECT_EQ(ErrorText(), "Unknown database \"" + name + "\"");
        std::string error;
        EXPECT_FALSE(msql::CreateDatabase(name, error));
        EXPECT_EQ(error,
                  "Database name is too long to be stored: at most 244 characters, so that "
                  "NAME.db-journal fits the 255-byte limit of a file name");
    }
}

// "Unknown database" is said of a database that does not exist only; any
// other reason it cannot be opened is told as the system tells it.
TEST_F(ConnectTest, FailuresToOpenTellTheirCause) {
    Create("big");
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);

    // Out of file descriptors, but for two: enough for the database file and
    // its -wal, not for its -shm (and enough for the pipe UBSan opens to
    // check a pointer).
    std::vector<int> held;
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    for (int spare = 0; spare < 2 && !held.empty(); ++spare) {
        close(held.back());
        held.pop_back();
    }
    int selected = msqlSelectDB(sock, "big");
    std::string error = ErrorText();
    for (int fd : held) close(fd);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(error, "Cannot open database \"big\": Too many open files");
    EXPECT_EQ(msqlSelectDB(sock, "big"), 0) << ErrorText();

    // A path too long for the system.
    std::string deep = DataDir() + "/" + std::string(5000, 'd');
    setenv("MSQL_DATA_DIR", deep.c_str(), 1);
    EXPECT_EQ(msqlSelectDB(sock, "big"), -1);
    EXPECT_EQ(ErrorText(), "Cannot use the data directory " + deep + ": File name too long");

    // A data directory that is a file, a database that is a directory.
    std::string file = DataDir() + "/plain";
    std::ofstream(file) << "x";
    setenv("MSQL_DATA_DIR", file.c_str(), 1);
    EXPECT_EQ(msqlSelectDB(sock, "big"), -1);
    EXPECT_EQ(ErrorText(), "The data directory " + file + " is not a directory");
    setenv("MSQL_DATA_DIR", DataDir().c_str(), 1);
    std::filesystem::create_directory(DataDir() + "/folder.db");
    EXPECT_EQ(msqlSelectDB(sock, "folder"), -1);
    EXPECT_EQ(ErrorText(), "Cannot open database \"folder\": not a regular file");

    // A data directory that does not exist holds no database.
    std::string missing = DataDir() + "/missing";
    setenv("MSQL_DATA_DIR", missing.c_str(), 1);
    EXPECT_EQ(msqlSelectDB(sock, "big"), -1);
    EXPECT_EQ(ErrorText(), "Unknown database \"big\"");
    setenv("MSQL_DATA_DIR", DataDir().c_str(), 1);
}

TEST_F(ConnectTest, BadHandles) {
    for (int sock : {0, -1, 7, 1000000}) {
        SCOPED_TRACE(sock);
        EXPECT_EQ(msqlSelectDB(sock, "test"), -1);
        EXPECT_EQ(ErrorText(), "Bad connection handle " + std::to_string(sock));
        EXPECT_EQ(msqlQuery(sock, "SELECT 1"), -1);
        EXPECT_EQ(ErrorText(), "Bad connection handle " + std::to_string(sock));
        msqlClose(sock);  // ignored
    }
    int sock = Open();
    msqlClose(sock);
    msqlClose(sock);  // twice is harmless
    EXPECT_EQ(msqlQuery(sock, "SELECT 1"), -1);
    EXPECT_EQ(ErrorText(), "Bad connection handle " + std::to_string(sock));
}

TEST_F(ConnectTest, SelectAgainChecksAgain) {
    int sock = Open("first");
    Create("second");
    Exec(sock, "CREATE TABLE only_in_first (a INT)");
    EXPECT_EQ(msqlSelectDB(sock, "second"), 0);
    EXPECT_EQ(Query(sock, "SELECT * FROM only_in_first").error, "Unknown table \"only_in_first\"");
    EXPECT_EQ(msqlSelectDB(sock, "first"), 0);
    EXPECT_EQ(Exec(sock, "SELECT * FROM only_in_first"), 0);

    std::string error;
    ASSERT_TRUE(msql::DropDatabase("first", error)) << error;
    EXPECT_EQ(msqlSelectDB(sock, "first"), -1);
    EXPECT_EQ(ErrorText(), "Unknown database \"first\"");
}

TEST_F(ConnectTest, FileThatIsNoDatabase) {
    {
        std::ofstream file(DataDir() + "/junk.db");
        file << std::string(8192, 'x');
    }
    int sock = msqlConnect(nullptr);
    connections_.push_back(sock);
    EXPECT_EQ(msqlSelectDB(sock, "junk"), -1);
    EXPECT_EQ(ErrorText(), "Cannot open database \"junk\": file is not a database");
}

TEST_F(ConnectTest, ErrorTextLastsUntilNextCall) {
    int sock = Open();
    EXPECT_EQ(msqlQuery(sock, "SELECT * FROM nowhere"), -1);
    EXPECT_EQ(ErrorText(), "Unknown table \"nowhere\"");
    EXPECT_EQ(ErrorText(), "Unknown table \"nowhere\"");  // reading does not clear it
    EXPECT_EQ(Exec(sock, "SELECT 1"), 1);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(ConnectTest, ServerInfoNamesTheEngine) {
    std::string info = msqlGetServerInfo();
    EXPECT_EQ(info, std::string("SQLite ") + sqlite3_libversion());
    EXPECT_LT(info.size(), 52u);
    Open();
    EXPECT_EQ(std::string(msqlGetServerInfo()), info);
}

TEST_F(ConnectTest, EachConnectionKnowsItsEngine) {
    int first = Open();
    int second = Open("other");
    for (int sock : {first, second}) {
        m_engine_info info{};
        ASSERT_EQ(msqlGetEngineInfo(sock, &info), 0);
        EXPECT_STREQ(info.name, "mSQL");
        EXPECT_EQ(std::string(info.version), std::string("SQLite ") + sqlite3_libversion());
        EXPECT_EQ(info.protoInfo, 0);
    }
    m_engine_info info{};
    EXPECT_EQ(msqlGetEngineInfo(999, &info), -1);
    EXPECT_EQ(msqlGetProtoInfo(), 0);
}

TEST_F(ConnectTest, LastErrorBelongsToItsThread) {
    int sock = Open();
    EXPECT_EQ(msqlQuery(sock, "SELECT * FROM nowhere"), -1);
    std::string other = "unset";
    std::thread([&] {
        other = ErrorText();
        EXPECT_EQ(Exec(sock, "SELECT 1"), 1);
    }).join();
    EXPECT_EQ(other, "");
    EXPECT_EQ(ErrorText(),
              "Unknown table \"nowhere\"");  // the other thread's success cleared only its own
}

}  // namespace
}  // namespace msqltest

namespace msqltest {
namespace {

// A data directory whose path leaves no room for a database file's name is
// said to be so, not taken for a database that is not there.
TEST_F(ConnectTest, ADataDirectoryTooLongSaysSo) {
    std::string dir = DataDir();
    while (dir.size() < 4090 - 201) {
        dir += '/';
        dir.append(200, 'd');
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0) << dir;
    }
    dir += '/';
    dir.append(4090 - dir.size(), 'e');
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    setenv("MSQL_DATA_DIR", dir.c_str(), 1);
    int sock = msqlConnect(nullptr);
    ASSERT_GE(sock, 1);
    EXPECT_EQ(msqlSelectDB(sock, "big"), -1);
    EXPECT_NE(std::string(msqlGetErrMsg(nullptr)).find("File name too long"), std::string::npos)
        << msqlGetErrMsg(nullptr);
    msqlClose(sock);
    setenv("MSQL_DATA_DIR", DataDir().c_str(), 1);
}

}  // namespace
}  // namespace msqltest
