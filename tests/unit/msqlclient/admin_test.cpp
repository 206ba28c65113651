// admin_test.cpp - msqladmin, run as the built program: its commands, its
// question before dropping, and its failures.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay.h"
#include "test_support.h"

namespace msqltest {
namespace {

// Runs the built msqladmin as a child process and checks its exit status, its output and the files
// it leaves in the data directory. Admin does the running and returns a Ran once the child has
// ended. Several tests also hold a connection through the client library in this process, to see
// what the program does to a database in use. The ServerAdmin test gives it a Replay server to
// talk to instead of local files.
struct Ran {
    int status;  // exit code, or -1 when it did not exit normally
    std::string out, err;
};

std::string Slurp(const std::string &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs msqladmin with `args`, feeding `input` to its standard input.
Ran Admin(const std::vector<std::string> &args, const std::string &input = "") {
    // Output goes to files instead of pipes, so a child that writes a lot cannot block on a full
    // pipe while the parent is waiting for it to exit.
    std::string out = (std::filesystem::temp_directory_path() / "msqladmin-out-XXXXXX").string();
    std::string err = (std::filesystem::temp_directory_path() / "msqladmin-err-XXXXXX").string();
    // mkstemp replaces the six X characters in the string itself, so `out` afterwards holds the
    // real name for Slurp and unlink.
    int outFd = mkstemp(out.data());
    int errFd = mkstemp(err.data());
    int in[2];
    if (outFd < 0 || errFd < 0 || pipe(in) != 0) return {-1, "", "cannot set up"};
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        // As long as the child held this write end, msqladmin could never see end of file on its
        // own standard input.
        close(in[1]);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(MSQLADMIN_PATH));
        // The pointers refer to the strings in `args`, which stay alive until execv replaces the
        // process.
        for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        execv(MSQLADMIN_PATH, argv.data());
        // Reached only when execv fails. _exit ends the copy of the test program without running
        // its exit handlers or flushing its duplicated buffers.
        _exit(127);
    }
    close(in[0]);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    // With the last write end closed, the child reads end of file after the input. An empty
    // `input` thus means no answer at all, not an empty line.
    close(in[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(outFd);
    close(errFd);
    // The files are read only after waitpid, when the child has written everything. A child killed
    // by a signal gives -1, which no expected status matches.
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    unlink(out.c_str());
    unlink(err.c_str());
    return ran;
}

using AdminTest = ClientTest;

TEST_F(AdminTest, CreateListDrop) {
    // Created out of alphabetical order, so the listing below shows that the names are sorted.
    for (const char *name : {"beta", "alpha", "gamma"}) {
        Ran created = Admin({"create", name});
        EXPECT_EQ(created.status, 0) << created.err;
        EXPECT_EQ(created.out, "Database \"" + std::string(name) + "\" created.\n");
    }
    EXPECT_EQ(Admin({"list"}).out, "alpha\nbeta\ngamma\n");
    Ran dropped = Admin({"-f", "drop", "beta"});
    EXPECT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_EQ(dropped.out, "Database \"beta\" dropped\n");
    Ran listed = Admin({"list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "alpha\ngamma\n");
}

TEST_F(AdminTest, AnUnreachableHostIsShownWithoutItsPassword) {
    for (const char *host :
         {"postgresql://guard:Secret@127.0.0.1:1/db", "postgresql://guard:Se%zzcret@127.0.0.1:1"}) {
        Ran ran = Admin({"-h", host, "list"});
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err.find("cret"), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("127.0.0.1:1"), std::string::npos) << ran.err;
    }
}

TEST_F(AdminTest, CreatedDatabaseIsAPlainWalFile) {
    ASSERT_EQ(Admin({"create", "plain"}).status, 0);
    int sock = Open("plain");
    EXPECT_EQ(Exec(sock, "CREATE TABLE t (a INT)"), 1);
    sqlite3 *db = nullptr;
    // Opened with SQLite directly, past the client library, to show that the file is an ordinary
    // database. WAL mode is recorded in the file, so another connection sees it.
    ASSERT_EQ(
        sqlite3_open_v2((DataDir() + "/plain.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "wal");
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(AdminTest, DropAsksFirst) {
    struct Case {
        const char *answer;
        bool drops;
    };
    // Only a single y drops the database, in either case and with blanks around it. "yes" does not
    // count, and neither does an empty line or the end of input.
    const Case cases[] = {
        {"y\n", true}, {"Y\n", true}, {" y \n", true},  {"n\n", false},     {"N\n", false},
        {"\n", false}, {"", false},   {"yes\n", false}, {"maybe\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(Admin({"create", "victim"}).status, 0);
        Ran ran = Admin({"drop", "victim"}, c.answer);
        const std::string question = "Do you really want to drop the \"victim\" database?  [Y/N] ";
        EXPECT_EQ(ran.out.substr(0, question.size()), question);
        bool gone = !std::filesystem::exists(DataDir() + "/victim.db");
        EXPECT_EQ(gone, c.drops);
        EXPECT_EQ(ran.status, c.drops ? 0 : 1);
        // The question ends without a line break, so the outcome follows directly after it in the
        // output.
        EXPECT_EQ(ran.out.substr(question.size()),
                  c.drops ? "Database \"victim\" dropped\n" : "Database \"victim\" not dropped.\n");
        // After a refusal the database is still there, and the next round's create would fail on
        // it.
        if (!gone) {
            ASSERT_EQ(Admin({"-f", "drop", "victim"}).status, 0);
        }
    }
}

TEST_F(AdminTest, DropRemovesCompanionFiles) {
    int sock = Open("busy");
    Exec(sock, "CREATE TABLE t (a INT)");
    Exec(sock, "INSERT INTO t VALUES (1)");
    std::string file = DataDir() + "/busy.db";
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));  // kept while a connection is open
    ASSERT_TRUE(std::filesystem::exists(file + "-shm"));
    // With -f the drop goes through although `sock` has the database open, and the companion files
    // must go with it.
    EXPECT_EQ(Admin({"-f", "drop", "busy"}).status, 0);
    for (const char *suffix : {"", "-wal", "-shm", "-lock"})
        EXPECT_FALSE(std::filesystem::exists(file + suffix)) << suffix;
    // The open connection must notice the drop; otherwise its writes would go into a file that no
    // longer has a name.
    EXPECT_EQ(msqlQuery(sock, "INSERT INTO t VALUES (2)"), -1);
    EXPECT_EQ(ErrorText(), "Database \"busy\" was dropped");
    EXPECT_EQ(msqlSelectDB(sock, "busy"), -1);
    EXPECT_EQ(ErrorText(), "Unknown database \"busy\"");
}

TEST_F(AdminTest, DropWithoutForceRefusesADatabaseInUse) {
    int sock = Open("busy");
    // Answering yes does not stand in for -f: the drop is still refused while a connection is
    // open.
    Ran ran = Admin({"drop", "busy"}, "y\n");
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Database \"busy\" is in use: a connection has it open"),
              std::string::npos)
        << ran.err;
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "/busy.db"));
    Exec(sock, "CREATE TABLE t (a INT)");  // the connection goes on working
    msqlClose(sock);
    // The same command succeeds once the connection is closed, so only the open connection stood
    // in its way.
    EXPECT_EQ(Admin({"drop", "busy"}, "y\n").status, 0);
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/busy.db-lock"));
}

TEST_F(AdminTest, Failures) {
    ASSERT_EQ(Admin({"create", "exists"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *error;  // a part of standard error
    };
    // Status 2 means the command line was wrong and comes with the usage text; status 1 means that
    // a well-formed command failed. The name of 256 characters is one over the limit.
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"-x", "list"}, 2, "unknown option -x"},
        {{"create"}, 2, "command \"create\" needs a database name"},
        {{"drop"}, 2, "command \"drop\" needs a database name"},
        {{"list", "extra"}, 2, "too many arguments for \"list\""},
        {{"create", "a", "b"}, 2, "too many arguments"},
        {{"create", "exists"}, 1, "Database \"exists\" already exists"},
        {{"create", "../escape"}, 1, "Invalid database name \"../escape\""},
        {{"create", ""}, 1, "Database name is empty"},
        {{"create", std::string(256, 'x')}, 1, "longer than 255 characters"},
        {{"drop", "nosuch"}, 1, "Unknown database \"nosuch\""},
        {{"-f", "drop", "bad/name"}, 1, "Invalid database name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        Ran ran = Admin(c.args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_NE(ran.err.find(c.error), std::string::npos) << ran.err;
        // Errors belong on standard error alone, so standard output must stay empty.
        EXPECT_EQ(ran.out, "");
        if (c.status == 2) {
            EXPECT_NE(ran.err.find("Usage: msqladmin"), std::string::npos);
        }
    }
    // The name "../escape" would have put its file beside the data directory, so that is where to
    // look for it.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(DataDir()).parent_path() / "escape.db"));
}

TEST_F(AdminTest, VersionAndHelp) {
    Ran version = Admin({"version"});
    EXPECT_EQ(version.status, 0);
    // The expected SQLite version is the one this test program itself is linked with.
    EXPECT_NE(version.out.find(std::string("SQLite ") + sqlite3_libversion()), std::string::npos);
    EXPECT_NE(version.out.find("mSQL client"), std::string::npos);
    Ran help = Admin({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: msqladmin"), std::string::npos);
}

// Only create makes the data directory, and only its last component: a
// missing parent is far more likely a mistyped MSQL_DATA_DIR.
TEST_F(AdminTest, HonoursDataDirectoryAndMakesItsLastComponent) {
    // Two levels are missing here, "nested" and "deeper", so creating the last component alone is
    // not enough.
    std::string nested = DataDir() + "/nested/deeper";
    // The child inherits the environment through execv, so this setting reaches msqladmin.
    setenv("MSQL_DATA_DIR", nested.c_str(), 1);
    EXPECT_EQ(Admin({"list"}).out, "");  // not there yet: no databases
    Ran refused = Admin({"create", "inner"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "msqladmin: Cannot create the data directory " + nested +
                               ": its parent directory does not exist\n");
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/nested"));
    for (const char *command : {"list", "tables", "drop"}) {
        std::vector<std::string> args{command};
        // "tables" and "drop" are given a database name so that they get past the check of their
        // arguments.
        if (std::string(command) != "list") args.push_back("inner");
        // How these commands end is not checked, only that none of them creates the directory.
        Admin(args, "y\n");
        EXPECT_FALSE(std::filesystem::exists(DataDir() + "/nested")) << command;
    }
    // Now just the last component is missing, which create is allowed to make.
    std::filesystem::create_directory(DataDir() + "/nested");
    EXPECT_EQ(Admin({"create", "inner"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(nested + "/inner.db"));
    EXPECT_EQ(Admin({"list"}).out, "inner\n");
    setenv("MSQL_DATA_DIR", DataDir().c_str(), 1);
    // The database under "nested/deeper" does not appear, so the listing does not descend into
    // subdirectories.
    EXPECT_EQ(Admin({"list"}).out, "");
}

// The default data directory is made with its missing parents (a new
// account has no ~/.local/share yet), and it and its databases are their
// owner's alone; XDG_DATA_HOME's own missing parents are made too.
TEST_F(AdminTest, MakesTheDefaultDataDirectoryForItsOwnerOnly) {
    struct Case {
        const char *xdg;       // XDG_DATA_HOME under the fake home, or null
        const char *expected;  // the data directory under the fake home
    };
    const char *userHome = std::getenv("HOME");
    std::string savedHome = userHome ? userHome : "";
    for (const Case &c :
         {Case{nullptr, "/.local/share/msql"}, Case{"/data/home", "/data/home/msql"}}) {
        std::string home = DataDir() + "/home" + (c.xdg ? "-xdg" : "");
        ASSERT_TRUE(std::filesystem::create_directory(home));
        unsetenv("MSQL_DATA_DIR");
        setenv("HOME", home.c_str(), 1);
        if (c.xdg) {
            setenv("XDG_DATA_HOME", (home + c.xdg).c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        Ran created = Admin({"create", "first"});
        EXPECT_EQ(created.status, 0) << created.err;
        std::string directory = home + c.expected;
        namespace fs = std::filesystem;
        EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all) << directory;
        EXPECT_EQ(fs::status(directory + "/first.db").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Admin({"list"}).out, "first\n");
    }
    unsetenv("XDG_DATA_HOME");
    if (userHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    setenv("MSQL_DATA_DIR", DataDir().c_str(), 1);
}

TEST_F(AdminTest, HostIsParsedAndSaidToBeUnreachable) {
    // The host may be a separate argument, may be attached to -h, and may come after the command.
    for (std::vector<std::string> args : {std::vector<std::string>{"-h", "db.example", "list"},
                                          std::vector<std::string>{"-hdb.example", "list"},
                                          std::vector<std::string>{"list", "-h", "db.example"}}) {
        Ran ran = Admin(args);
        EXPECT_EQ(ran.status, 1);
        // Position 0 means the message starts this way; what follows it is left open.
        EXPECT_EQ(ran.err.find("msqladmin: host \"db.example\" is not reachable"), 0u) << ran.err;
    }
    Ran missing = Admin({"list", "-h"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("option -h needs a host name"), std::string::npos);
    Ran version = Admin({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "msqladmin " + std::string(MSQLCLIENT_TEST_VERSION) + "\n");
}

// msqladmin -h: each command against the replay server, which checks that
// every request goes out as an mSQL server expects it.
TEST(ServerAdmin, CommandsReachTheServer) {
    struct Case {
        std::vector<std::string> args;
        const char *transcript;
        int status;
        const char *out;
        const char *err;
    };
    // In the second case the server's own error text is passed on behind the program's prefix,
    // with status 1 and nothing on standard output.
    const Case cases[] = {
        {{"create", "wire"}, "made/admin-create", 0, "Database \"wire\" created.\n", ""},
        {{"create", "wire"},
         "made/admin-create-exists",
         1,
         "",
         "msqladmin: Error creating database : wire exists!\n"},
        {{"-f", "drop", "wire"}, "made/admin-drop", 0, "Database \"wire\" dropped\n", ""},
        {{"list"}, "18-list-dbs", 0, "wire\n", ""},
        {{"reload"}, "made/admin-reload", 0, "Access control lists reloaded.\n", ""},
        {{"shutdown"}, "made/admin-shutdown", 0, "Server shut down.\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.transcript);
        // Each case has its own server, since a transcript covers one exchange.
        Replay replay;
        ASSERT_TRUE(replay.Start({"--library-calls", c.transcript}));
        std::vector<std::string> args{"-h", replay.Host()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Ran ran = Admin(args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err, c.err);
        // Checked after the program has exited, since right output alone would not show that the
        // requests were as expected.
        EXPECT_EQ(replay.Finish(), 0);
    }
    // A host given as a path is taken for a local socket, as the wording "local mSQL server" in
    // the message shows.
    Ran gone = Admin({"-h", "/nonexistent/msqld.sock", "list"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.err,
              "msqladmin: host \"/nonexistent/msqld.sock\" is not reachable: "
              "Can't connect to local mSQL server\n");
}

// dump and load with -h: the catalogue calls and the select that make a
// dump, and the statements of a load sent one by one; the first one the
// server refuses stops the load, with its line and the count applied.
TEST(ServerAdmin, DumpAndLoadReachTheServer) {
    const std::string body = R"(#--------------------------------------------------------


#
# Table structure for table 'emp'
#
CREATE TABLE emp (
  id INT NOT NULL,
  name CHAR(20),
  dept CHAR(10),
  salary MONEY,
  hired DATE
) \g
CREATE UNIQUE  INDEX emp_id ON emp (
	id
) \g

#
# Dumping data for table 'emp'
#

INSERT INTO emp  VALUES (1,'Alice','eng',1000.50,'03-Mar-2001')\g
INSERT INTO emp  VALUES (2,'bob','eng',900.00,'15-Jul-1999')\g
INSERT INTO emp  VALUES (3,'Carol','ops',NULL,NULL)\g
INSERT INTO emp  VALUES (4,'dave','ops',750.25,'01-Jan-2010')\g
INSERT INTO emp  VALUES (5,'O\'Neil',NULL,NULL,NULL)\g
)";
    std::string dumped;
    {
        Replay replay;
        ASSERT_TRUE(replay.Start({"made/dump-emp"}));
        Ran ran = Admin({"-q", "-h", replay.Host(), "dump", "wire", "emp"});
        EXPECT_EQ(ran.status, 0) << ran.err;
        dumped = "#\n# mSQL Dump\n#\n# Host: " + replay.Host() + "    Database: wire\n" + body;
        EXPECT_EQ(ran.out, dumped);
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(replay.Finish(), 0);
    }
    {
        Replay replay;
        ASSERT_TRUE(replay.Start({"made/load-emp"}));
        Ran ran = Admin({"-h", replay.Host(), "load", "wire"}, dumped);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err.find("Loaded 1 table, 5 rows in "), 0u) << ran.err;
        EXPECT_EQ(replay.Finish(), 0);
    }
    {
        std::string duplicate = dumped;
        duplicate.replace(duplicate.find("VALUES (2,"), 10, "VALUES (1,");
        Replay replay;
        ASSERT_TRUE(replay.Start({"made/load-emp-fails"}));
        Ran ran = Admin({"-h", replay.Host(), "load", "wire"}, duplicate);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err,
                  "msqladmin: load into \"wire\" failed at line 27: Non unique value for unique "
                  "index; 3 statements applied before it\n");
        EXPECT_EQ(replay.Finish(), 0);
    }
}

}  // namespace
}  // namespace msqltest
