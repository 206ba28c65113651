// big_statement_probe.cpp - runs one statement holding a literal of SIZE
// bytes on database DATABASE and prints what it cost: the process's
// resident memory just before the call, its peak after it, and the
// seconds the call took. Run by big_statements.py.
//
//   big_statement_probe DATABASE SIZE FORM
//
// FORM is the statement with "%s" where the literal goes; the literal is
// SIZE letters 'a'. The text is made in place, at its size, so the peak
// before the call is the text itself and nothing made on the way.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "msqlclient/msql.h"

namespace {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long long StatusKb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::atoll(line.c_str() + field.size() + 1);
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: big_statement_probe DATABASE SIZE FORM\n");
        return 2;
    }
    std::size_t size = std::strtoull(argv[2], nullptr, 10);
    std::string_view form = argv[3];
    std::size_t at = form.find("%s");
    if (at == std::string_view::npos) return 2;
    int sock = msqlConnect(nullptr);
    if (sock < 0 || msqlSelectDB(sock, argv[1]) < 0) {
        std::printf("connect failed: %s\n", msqlGetErrMsg(nullptr));
        return 1;
    }
    std::string text;
    text.reserve(form.size() - 2 + size);
    text.append(form.substr(0, at)).append(size, 'a').append(form.substr(at + 2));
    long long before = StatusKb("VmRSS");
    auto started = std::chrono::steady_clock::now();
    int rc = msqlQuery(sock, text.c_str());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    long long peak = StatusKb("VmHWM");
    std::printf("rc %d before %lld peak %lld seconds %.2f error %s\n", rc, before, peak,
                took.count(), rc < 0 ? msqlGetErrMsg(nullptr) : "");
    msqlClose(sock);
    return 0;
}
