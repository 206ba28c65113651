// wire_bench.cpp - figures for reading results over the mSQL protocol: a
// SELECT of ROWS x 4 columns answered by the replay server on a UNIX socket
// and over TCP (msqlQuery reads and parses the whole reply, then every row
// is fetched), next to the embedded engine producing the same rows from its
// database; rows/s and bytes/s of each (bytes: of the values' text; for the
// wire also of the frames received), and the size of the stored result
// against its text.
//
// Then the package's side: SQLCOMMAND of the same rows into a stem, run by
// the launcher and timed inside its script, beside the C-level read of the
// same transport, and plain REXX (regina) assigning the same values to the
// same variables, which is what the interpreter's variables cost before
// any database work. mSQL sends a result's rows before the descriptions of
// its fields, so the names of the variables are known only once the whole
// reply is in: a fill cannot start before the reading ends, and costs what
// it costs on top of it.
//
// Usage: wire_bench [ROWS]   (default 100000)
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// Starts the replay server answering every query with `rows` rows, on the
// UNIX socket `where` or, for "tcp", on a free TCP port; its pid, and in
// `line` what it printed once listening (the port, or "ready").
pid_t StartServer(const std::string &where, long rows, std::string &line) {
    int ready[2];
    if (pipe(ready) != 0) Die("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(ready[1], 1);
        close(ready[0]);
        std::string count = std::to_string(rows);
        bool tcp = where == "tcp";
        execl(PYTHON3_PATH, PYTHON3_PATH, REPLAY_SERVER, tcp ? "--tcp" : "--unix",
              tcp ? "0" : where.c_str(), "--rows", count.c_str(), "--idle", "60",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char text[16];
    ssize_t got = read(ready[0], text, sizeof text - 1);
    close(ready[0]);
    if (got <= 0) Die("the replay server did not start");
    line.assign(text, static_cast<std::size_t>(got));
    line.erase(line.find_last_not_of("\n") + 1);
    return pid;
}

// The least "FIGURE seconds" the command printed, or a negative number
// when it printed none, printed anything else or failed.
double BestFigure(const std::string &command) {
    FILE *out = popen(command.c_str(), "r");
    if (!out) return -1;
    double best = -1;
    bool odd = false;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        double seconds = 0;
        if (std::sscanf(line, "FIGURE %lf", &seconds) != 1) {
            std::fprintf(stderr, "wire_bench: %s", line);
            odd = true;
        } else if (best < 0 || seconds < best) {
            best = seconds;
        }
    }
    return pclose(out) == 0 && !odd ? best : -1;
}

std::string Quoted(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted += '\'';
}

// A REXX script at `path` that runs `body` kRepeats times, printing the
// seconds of each as "FIGURE seconds" (`before` runs first, untimed).
void WriteScript(const std::string &path, const std::string &before, const std::string &body) {
    std::ofstream script(path);
    script << before << "do round = 1 to " << kRepeats << "\n  drop q.\n  call time 'R'\n"
           << body << "  say 'FIGURE' time('E')\nend\n";
    if (!script) Die(std::string("cannot write ").append(path));
}

// Runs the script at `path` with `program`: its best figure.
double RunScript(const char *program, const std::string &path) {
    return BestFigure(Quoted(program).append(" ").append(Quoted(path)));
}

// SQLCOMMAND of the bench's rows from `host` into stem Q., in the launcher:
// its best time inside the script.
double TimeSqlCommand(const std::string &dir, const std::string &host, long rows) {
    std::string path = dir + "/sqlcommand.rexx";
    std::ostringstream connect, body;
    connect << "if sqlconnect('B', , , 'bench', " << Quoted(host)
            << ") <> 0 then do; say 'cannot connect' sqlca.sqlerrm; exit 1; end\n";
    body << "  if sqlcommand('Q', 'select id, name, price, day from bench') <> 0 | q.id.0 <> "
         << rows << " then say 'select failed' sqlca.sqlerrm\n";
    WriteScript(path, connect.str(), body.str());
    return RunScript(DORVAK_LAUNCHER, path);
}

// Plain REXX assigning the values the replay server sends to the variables
// SQLCOMMAND sets; -1 without a regina program.
double TimePlainRexx(const std::string &dir, long rows) {
#ifdef REGINA_PROGRAM
    std::string path = dir + "/plain.rexx";
    std::ostringstream body;
    body << "  do i = 0 to " << rows - 1 << "\n    q.ID.i = i\n"
         << "    q.NAME.i = 'name' right(i, 6, 0)\n    q.PRICE.i = i // 1000 || '.25'\n"
         << "    q.DAY.i = '2024-12-' || right(i // 28 + 1, 2, 0)\n  end\n";
    for (const char *column : {"ID", "NAME", "PRICE", "DAY"})
        body << "  q." << column << ".0 = " << rows << "\n";
    WriteScript(path, "", body.str());
    return RunScript(REGINA_PROGRAM, path);
#else
    (void)dir;
    (void)rows;
    return -1;
#endif
}

void PrintFill(const char *what, double fill, const Run &read) {
    if (fill < 0) {
        std::printf("  %-14s SQLCOMMAND failed\n", what);
        return;
    }
    std::printf("  %-14s SQLCOMMAND %8.4f s   C-level read %8.4f s   %6.2fx\n", what, fill,
                read.seconds, fill / read.seconds);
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
    std::string ready, port;
    pid_t server = StartServer(socketPath, rows, ready);
    pid_t tcpServer = StartServer("tcp", rows, port);
    setenv("MSQL_TCP_PORT", port.c_str(), 1);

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
    int tcp = msqlConnect("127.0.0.1");
    if (tcp < 0 || msqlSelectDB(tcp, "bench") < 0) Die("replay server over TCP");

    std::printf("%ld rows x 4 columns, best of %d\n", rows, kRepeats);
    const std::string select = "select id, name, price, day from bench";
    Run embedded = TimeSelect(local, "SELECT id, name, price, day FROM bench");
    Run wire = TimeSelect(remote, select);
    Run wireTcp = TimeSelect(tcp, select);
    Print("embedded engine (SQLite)", embedded, false);
    Print("mSQL protocol, UNIX socket", wire, true);
    Print("mSQL protocol, TCP", wireTcp, true);
    std::printf("%-38s time ratio %.2f (below 1: the wire is faster)\n", "",
                wire.seconds / embedded.seconds);
    msqlClose(tcp);
    msqlClose(remote);
    msqlClose(local);

    std::printf("into a stem (SQLCOMMAND timed in the script) beside the C-level read:\n");
    PrintFill("UNIX socket", TimeSqlCommand(dir, socketPath, rows), wire);
    PrintFill("TCP", TimeSqlCommand(dir, "127.0.0.1", rows), wireTcp);
    double plain = TimePlainRexx(dir, rows);
    if (plain >= 0)
        std::printf(
            "  %-14s the same values assigned by plain REXX %8.4f s (%.2fx the UNIX "
            "socket's read)\n",
            "regina", plain, plain / wire.seconds);

    kill(server, SIGTERM);
    kill(tcpServer, SIGTERM);
    waitpid(server, nullptr, 0);
    waitpid(tcpServer, nullptr, 0);
    std::filesystem::remove_all(dir);
    return 0;
}
