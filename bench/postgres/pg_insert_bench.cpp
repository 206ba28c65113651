// pg_insert_bench.cpp - INSERTs with bind values through the client
// library: COUNT rows into table INS in one transaction, each statement
// sent with msqlQueryParams. Prints "FIGURE bound seconds".
//
// Usage: pg_insert_bench HOST DATABASE COUNT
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: pg_insert_bench HOST DATABASE COUNT\n");
        return 2;
    }
    int count = std::atoi(argv[3]);
    int sock = msqlConnect(argv[1]);
    if (sock < 0 || msqlSelectDB(sock, argv[2]) < 0) return Fail("connect");
    if (msqlQuery(sock, "truncate ins") < 0) return Fail("truncate");
    const char *text = "insert into ins values (?, ?)";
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
    std::printf("FIGURE bound %.3f\n", took.count());
    msqlClose(sock);
    return 0;
}
