// wire_bench.cpp - figures for reading results over the mSQL protocol: a
// SELECT of ROWS x 4 columns answered by the replay server on a UNIX socket
// (msqlQuery reads and parses the whole reply, then every row is fetched),
// next to the embedded engine producing the same rows from its database;
// rows/s and bytes/s of each (bytes: of the values' text; for the wire also
// of the frames received), and the size of the stored result against its
// text.
//
// Usage: wire_bench [ROWS]   (default 100000)
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/msql.h"
#include "msqlclient/result_set.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 5;  // best of these

[[noreturn]] void Die(const std::string &what) {
    std::fprintf(stderr, "wire_bench: %s: %s\n", what.c_str(), msqlGetErrMsg(nullptr));
    std::exit(1);
}

void Must(int sock, const std::string &text) {
    if (msqlQuery(sock, text.c_str()) < 0) Die(text.substr(0, 60));
}

// What one timed SELECT gave.
struct Run {
    double seconds = 1e30;
    std::size_t rows = 0;
    std::size_t textBytes = 0;
    std::size_t storedBytes = 0;
    std::size_t frameBytes = 0;  // the reply as the server sent it, framing included
};

std::size_t Digits(std::size_t n) {
    std::size_t count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// The best of kRepeats runs of `text` on `sock`, every value fetched.
Run TimeSelect(int sock, const std::string &text) {
    Run best;
    for (int i = 0; i < kRepeats; ++i) {
        Clock::time_point start = Clock::now();
        int rows = msqlQuery(sock, text.c_str());
        if (rows < 0) Die(text);
        m_result *result = msqlStoreResult();
        if (!result) Die("no result");
        std::size_t frames = 0, fields = static_cast<std::size_t>(msqlNumFields(result));
        while (m_row row = msqlFetchRow(result)) {
            const size_t *lengths = msqlFetchLengths(result);
            frames += 4 + 1;  // header, the row's newline
            for (std::size_t f = 0; f < fields; ++f)
                frames += row[f] ? Digits(lengths[f]) + 1 + lengths[f] : 3;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds < best.seconds) {
            best.seconds = seconds;
            best.rows = static_cast<std::size_t>(rows);
            best.textBytes = result->textBytes;
            best.storedBytes = result->storedBytes;
            best.frameBytes = frames;
        }
        msqlFreeResult(result);
    }
    return best;
}

void Print(const char *what, const Run &run, bool wire) {
    std::printf("%-38s %10.0f rows/s %8.1f MB/s of values", what, run.rows / run.seconds,
                run.textBytes / run.seconds / 1e6);
    if (wire) std::printf(" %8.1f MB/s of frames", run.frameBytes / run.seconds / 1e6);
    std::printf("   stored %.2f x text\n",
                static_cast<double>(run.storedBytes) / static_cast<double>(run.textBytes));
}

// Starts the replay server answering every query with `rows` rows; its pid.
pid_t StartServer(const std::string &socketPath, long rows) {
    int ready[2];
    if (pipe(ready) != 0) Die("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(ready[1], 1);
        close(ready[0]);
        std::string count = std::to_string(rows);
        execl(PYTHON3_PATH, PYTHON3_PATH, REPLAY_SERVER, "--unix", socketPath.c_str(), "--rows",
              count.c_str(), "--idle", "60", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char line[16];
    if (read(ready[0], line, sizeof line) <= 0) Die("the replay server did not start");
    close(ready[0]);
    return pid;
}

}  // namespace

int main(int argc, char **argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: wire_bench [ROWS]\n");
        return 2;
    }
    char pattern[] = "/tmp/wire-bench-XXXXXX";
    if (!mkdtemp(pattern)) Die("mkdtemp");
    std::string dir = pattern;
    std::string socketPath = dir + "/msqld.sock";
    pid_t server = StartServer(socketPath, rows);

    // The embedded engine with the same rows the replay server sends.
    setenv("MSQL_DATA_DIR", (dir + "/data").c_str(), 1);
    std::string error;
    if (!msql::CreateDatabase("bench", error)) Die(error);
    int local = msqlConnect(nullptr);
    if (local < 0 || msqlSelectDB(local, "bench") < 0) Die("embedded engine");
    Must(local, "CREATE TABLE bench (id INT, name CHAR(20), price REAL, day CHAR(10))");
    for (long first = 0; first < rows; first += 500) {
        std::string insert = "INSERT INTO bench VALUES ";
        for (long i = first; i < std::min(rows, first + 500); ++i) {
            char values[96];
            std::snprintf(values, sizeof values, "%s(%ld, 'name %06ld', %ld.25, '2024-12-%02ld')",
                          i > first ? ", " : "", i, i, i % 1000, i % 28 + 1);
            insert += values;
        }
        Must(local, insert);
    }

    int remote = msqlConnect(socketPath.c_str());
    if (remote < 0 || msqlSelectDB(remote, "bench") < 0) Die("replay server");

    std::printf("%ld rows x 4 columns, best of %d\n", rows, kRepeats);
    Run embedded = TimeSelect(local, "SELECT id, name, price, day FROM bench");
    Run wire = TimeSelect(remote, "select id, name, price, day from bench");
    Print("embedded engine (SQLite)", embedded, false);
    Print("mSQL protocol, UNIX socket", wire, true);
    std::printf("%-38s time ratio %.2f (below 1: the wire is faster)\n", "",
                wire.seconds / embedded.seconds);

    msqlClose(remote);
    msqlClose(local);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::filesystem::remove_all(dir);
    return 0;
}
