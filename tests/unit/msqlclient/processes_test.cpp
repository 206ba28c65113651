// processes_test.cpp - what other processes see: every statement that
// returned survives a SIGKILL of its process, two processes write one
// database at once, and a locked database is waited on for a bounded time.
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "test_support.h"

namespace msqltest {
namespace {

using Clock = std::chrono::steady_clock;

class ProcessesTest : public ClientTest {
protected:
    // Creates `name` with table t (k INT, who INT), with no connection left
    // open, so that children start from a clean state.
    void Prepare(const std::string &name) {
        int sock = Open(name);
        Exec(sock, "CREATE TABLE t (k INT, who INT)");
        msqlClose(sock);
        // The connection was closed by hand above, so the fixture's own list is emptied as well.
        connections_.clear();
    }

    // Waits for the child and gives its exit code, or 128 plus the signal number when a signal
    // ended it, so SIGKILL reads as 137. A failing waitpid gives -1.
    static int ExitStatus(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(ProcessesTest, KilledWriterLosesNoReportedStatement) {
    Prepare("durable");
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit only, so the test framework and fixture copied by fork
        // are not torn down in it. Unless a call fails, it inserts until it is killed.
        close(keys[0]);
        int sock = msqlConnect(nullptr);
        if (msqlSelectDB(sock, "durable") != 0) _exit(2);
        for (int k = 0;; ++k) {
            std::string insert = "INSERT INTO t VALUES (" + std::to_string(k) + ", 1)";
            if (msqlQuery(sock, insert.c_str()) != 1) _exit(3);
            dprintf(keys[1], "%d\n", k);  // only once the statement has returned
        }
    }
    // The parent's copy of the write end has to go, otherwise the reads below would never meet end
    // of file once the child is dead.
    close(keys[1]);
    FILE *reported = fdopen(keys[0], "r");
    ASSERT_NE(reported, nullptr);
    std::vector<int> seen;
    int k;
    while (seen.size() < 500 && std::fscanf(reported, "%d", &k) == 1) seen.push_back(k);
    // The child is still inserting here. Keys left in the pipe at its death are read afterwards,
    // since they were reported too and must be found in the table.
    kill(child, SIGKILL);
    EXPECT_EQ(ExitStatus(child), 128 + SIGKILL);
    while (std::fscanf(reported, "%d", &k) == 1) seen.push_back(k);
    std::fclose(reported);
    ASSERT_GE(seen.size(), 500u);

    int sock = Open("durable");
    std::set<std::string> stored;
    for (const Row &row : Rows(sock, "SELECT k FROM t")) stored.insert(*row[0]);
    // Only reported keys are looked up. The table may hold one more, if the kill fell between the
    // return of the insert and the dprintf.
    for (int key : seen) ASSERT_TRUE(stored.count(std::to_string(key))) << "lost key " << key;
    EXPECT_EQ(Scalar(sock, "PRAGMA integrity_check"), "ok");
}

TEST_F(ProcessesTest, TwoProcessesWriteAtOnce) {
    Prepare("together");
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    constexpr int kRows = 400;
    std::vector<pid_t> children;
    for (int who = 1; who <= 2; ++who) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The read below gives 0 only when no copy of the write end is left open, so each
            // child closes its own first. Both then start together when the parent closes the last
            // one.
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(2);  // released when the parent closes
            int sock = msqlConnect(nullptr);
            if (msqlSelectDB(sock, "together") != 0) _exit(3);
            for (int k = 0; k < kRows; ++k) {
                std::string insert =
                    "INSERT INTO t VALUES (" + std::to_string(k) + ", " + std::to_string(who) + ")";
                // The other process may hold the write lock at this moment, and the insert must
                // still succeed. Every 50th round, at k = 0, 50 and so on up to 350, a read is
                // mixed in.
                if (msqlQuery(sock, insert.c_str()) != 1) _exit(4);
                if (k % 50 == 0 && msqlQuery(sock, "SELECT count(*) FROM t") != 1) _exit(5);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) EXPECT_EQ(ExitStatus(child), 0);
    int sock = Open("together");
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), std::to_string(2 * kRows));
    EXPECT_EQ(Scalar(sock, "SELECT count(DISTINCT who) FROM t"), "2");
}

// A child that takes the write lock of `path` and holds it until its
// release pipe is closed or `holdMs` passed.
pid_t LockInChild(const std::string &path, int holdMs, int &releaseFd) {
    // `locked` carries one byte to the parent once the lock is held. Nothing is written to
    // `release`: closing it is the message.
    int locked[2], release[2];
    if (pipe(locked) != 0 || pipe(release) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(locked[0]);
        close(release[1]);
        sqlite3 *db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
        // BEGIN IMMEDIATE takes the write lock at once. The row is committed later, so callers
        // count it in the table.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (-1, 0)", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            _exit(3);
        if (write(locked[1], "x", 1) != 1) _exit(4);
        if (holdMs > 0)
            usleep(static_cast<useconds_t>(holdMs) * 1000);
        else {
            char ignored;
            (void)!read(release[0], &ignored, 1);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    // With this copy closed, a child that exits before it has the lock gives the parent end of
    // file instead of a read that blocks forever.
    close(locked[1]);
    close(release[0]);
    char signal;
    if (child < 0 || read(locked[0], &signal, 1) != 1) child = -1;
    close(locked[0]);
    // The caller has to close this descriptor; with `holdMs` 0 the child keeps the lock until
    // then.
    releaseFd = release[1];
    return child;
}

TEST_F(ProcessesTest, LockedDatabaseIsWaitedFor) {
    Prepare("waiting");
    int release = -1;
    pid_t child = LockInChild(DataDir() + "/waiting.db", 1000, release);
    ASSERT_GT(child, 0);
    int sock = Open("waiting");
    auto started = Clock::now();
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (1, 1)"), 1);
    // The 1000 ms of the lock began before the clock did, so only half of them are required.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(500));
    close(release);
    EXPECT_EQ(ExitStatus(child), 0);
    // One row comes from the lock holder and one from this test.
    EXPECT_EQ(Scalar(sock, "SELECT count(*) FROM t"), "2");
}

TEST_F(ProcessesTest, WaitForLockedDatabaseIsBounded) {
    Prepare("stuck");
    int release = -1;
    pid_t child = LockInChild(DataDir() + "/stuck.db", 0, release);
    ASSERT_GT(child, 0);
    int sock = Open("stuck");
    auto started = Clock::now();
    Outcome outcome = Query(sock, "INSERT INTO t VALUES (1, 1)");
    auto waited = Clock::now() - started;
    // Lets the child commit and exit, which the wait for its exit status below depends on.
    close(release);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.error, "Database \"stuck\" is locked by another process (waited 5 seconds)");
    // The bounds lie around the 5 seconds of the message, with wide room above for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_EQ(ExitStatus(child), 0);
    // Usable again once the other process let go.
    EXPECT_EQ(Exec(sock, "INSERT INTO t VALUES (2, 1)"), 1);
}

}  // namespace
}  // namespace msqltest
