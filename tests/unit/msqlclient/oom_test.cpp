// oom_test.cpp - every allocation of a client session failing in turn: the
// session must end with "out of memory" as the error, never crash or report
// something else. Needs a build with DORVAK_FAULT_INJECTION.
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "replay.h"
#include "test_support.h"

namespace msqltest {
namespace {

using OutOfMemoryTest = ClientTest;

#ifdef DORVAK_FAULT_INJECTION
// Exit code of the probe with the n-th allocation failing (0: none), on the
// embedded engine or, given a host, on that server.
int Probe(long n, const char *host = nullptr) {
    pid_t child = fork();
    if (child == 0) {
        setenv("DORVAK_FAIL_ALLOC", std::to_string(n).c_str(), 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        execl(OOM_PROBE_PATH, OOM_PROBE_PATH, host, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

TEST_F(OutOfMemoryTest, EveryFailedAllocationIsReported) {
#ifndef DORVAK_FAULT_INJECTION
    GTEST_SKIP() << "needs a build with DORVAK_FAULT_INJECTION";
#else
    Create("probe");
    ASSERT_EQ(Probe(0), 0);
    long n = 1;
    for (; n < 5000; ++n) {
        int status = Probe(n);
        if (status == 0) break;  // past the session's last allocation
        ASSERT_EQ(status, 3) << "allocation " << n;
    }
    EXPECT_GT(n, 10);
    EXPECT_LT(n, 5000);
#endif
}

TEST(ServerOutOfMemoryTest, EveryFailedAllocationIsReported) {
#ifndef DORVAK_FAULT_INJECTION
    GTEST_SKIP() << "needs a build with DORVAK_FAULT_INJECTION";
#else
    Replay replay;  // answers every query with 3 rows, to any number of connections
    ASSERT_TRUE(replay.Start({"--rows", "3"}));
    const char *host = replay.Host().c_str();
    ASSERT_EQ(Probe(0, host), 0);
    long n = 1;
    for (; n < 5000; ++n) {
        int status = Probe(n, host);
        if (status == 0) break;  // past the session's last allocation
        ASSERT_EQ(status, 3) << "allocation " << n;
    }
    EXPECT_GT(n, 10);
    EXPECT_LT(n, 5000);
#endif
}

}  // namespace
}  // namespace msqltest
