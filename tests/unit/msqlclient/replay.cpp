// replay.cpp - starting and ending the replay server.
#include "replay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace msqltest {
std::string TranscriptDir() { return std::string(REPLAY_DIR) + "/transcripts"; }

// mkdtemp writes the final name over the X's in place, so pattern has to be a writable array. If
// it fails, dir_ stays empty, and the destructor then removes nothing.
Replay::Replay() {
    char pattern[] = "/tmp/msql-replay-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
}

Replay::~Replay() {
    // pid_ is above 0 only while there is a child not yet waited for. Finish() sets it back to -1,
    // since a number already waited for may belong to another process.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool Replay::Start(const std::vector<std::string> &args, bool tcp) {
    std::string path = dir_ + "/msqld.sock";
    std::vector<std::string> words{PYTHON3_PATH, std::string(REPLAY_DIR) + "/replay_server.py"};
    if (tcp) {
        words.insert(words.end(), {"--tcp", "0"});
    } else {
        words.insert(words.end(), {"--unix", path});
    }
    words.insert(words.end(), {"--idle", "20"});
    words.insert(words.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        // The child's standard output becomes the pipe's write end, which is where Start() reads
        // the server's first line.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char *> argv;
        // These pointers borrow the text of words, which must stay unchanged until execv has taken
        // it.
        for (std::string &word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and the pipe closes with the child, so Start() returns false.
        _exit(127);
    }
    // Were the parent's copy of the write end left open, fgets would never see the end of the pipe
    // when the child dies without printing.
    close(out[1]);
    // The server prints a line once it listens: its port, or "ready".
    FILE *from = fdopen(out[0], "r");
    char line[32] = {};
    bool ready = from && std::fgets(line, sizeof line, from);
    if (from) std::fclose(from);
    if (!ready) return false;
    if (tcp) {
        // atoi gives 0 for a line that is not a number, which the return below turns into failure.
        port_ = std::atoi(line);
        host_ = "127.0.0.1:" + std::to_string(port_);
        return port_ > 0;
    }
    host_ = path;
    return true;
}

int Replay::Finish() {
    if (pid_ <= 0) return -1;
    // 1500 tries 10 ms apart give the server about 15 seconds to end by itself.
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace msqltest
