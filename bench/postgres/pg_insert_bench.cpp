// pg_insert_bench.cpp - INSERTs with bind values through the client
// library: COUNT rows into the emptied table INS in one transaction, each
// statement sent with msqlQueryParams, best of ROUNDS runs (default 1).
// Prints "FIGURE bound seconds".
//
// Usage: pg_insert_bench HOST DATABASE COUNT [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "msqlclient/msql.h"

namespace {

int Fail(const char *what) {
    std::printf("CHECK %s: %s\n", what, msqlGetErrMsg(nullptr));
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: pg_insert_bench HOST DATABASE COUNT [ROUNDS]\n");
        return 2;
    }
    int count = std::atoi(argv[3]);
    int rounds = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
    int sock = msqlConnect(argv[1]);
    if (sock < 0 || msqlSelectDB(sock, argv[2]) < 0) return Fail("connect");
    const char *text = "insert into ins values (?, ?)";
    std::chrono::duration<double> best{};
    for (int round = 0; round < rounds; ++round) {
        if (msqlQuery(sock, "truncate ins") < 0) return Fail("truncate");
        auto start = std::chrono::steady_clock::now();
        if (msqlQuery(sock, "begin") < 0) return Fail("begin");
        for (int i = 1; i <= count; ++i) {
            std::string id = std::to_string(i), name = "name " + id;
            const char *values[] = {id.c_str(), name.c_str()};
            size_t lengths[] = {id.size(), name.size()};
            if (msqlQueryParams(sock, text, std::strlen(text), 2, values, lengths) != 1)
                return Fail("insert");
        }
        if (msqlCommit(sock) < 0) return Fail("commit");
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (round == 0 || took < best) best = took;
    }
    std::printf("FIGURE bound %.3f\n", best.count());
    msqlClose(sock);
    return 0;
}
