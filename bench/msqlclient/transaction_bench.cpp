// transaction_bench.cpp - what a transaction buys a batch load: ROWS
// single-row INSERTs with bound values, each committed by itself
// (autocommit, what a script gets without BEGIN), next to the same INSERTs
// inside one transaction ended by msqlCommit, in one run on one database.
//
// Usage: transaction_bench [ROWS]   (default 10000)
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/msql.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const char *what) {
    std::fprintf(stderr, "transaction_bench: %s: %s\n", what, msqlGetErrMsg(nullptr));
    std::exit(1);
}

void Must(int sock, const char *text) {
    if (msqlQuery(sock, text) < 0) Die(text);
}

// Inserts rows first .. first + rows - 1 into t; the seconds it took.
double Insert(int sock, long first, long rows) {
    static const char kText[] = "INSERT INTO t VALUES (?, ?)";
    auto start = Clock::now();
    for (long i = first; i < first + rows; ++i) {
        std::string id = std::to_string(i), name = "name " + id;
        const char *values[] = {id.c_str(), name.c_str()};
        const size_t lengths[] = {id.size(), name.size()};
        if (msqlQueryParams(sock, kText, sizeof kText - 1, 2, values, lengths) != 1) Die(kText);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 10000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: transaction_bench [ROWS]\n");
        return 2;
    }
    char directory[] = "/tmp/transaction_bench-XXXXXX";
    if (!mkdtemp(directory)) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("MSQL_DATA_DIR", directory, 1);
    std::string error;
    if (!msql::CreateDatabase("bench", error)) {
        std::fprintf(stderr, "transaction_bench: %s\n", error.c_str());
        return 1;
    }
    int sock = msqlConnect(nullptr);
    if (sock < 0 || msqlSelectDB(sock, "bench") < 0) Die("connect");
    Must(sock, "CREATE TABLE t (id INT, name TEXT)");

    double autocommit = Insert(sock, 0, rows);
    Must(sock, "BEGIN");
    double transaction = Insert(sock, rows, rows);
    auto start = Clock::now();
    if (msqlCommit(sock) != 0) Die("commit");
    double commit = std::chrono::duration<double>(Clock::now() - start).count();
    transaction += commit;
    msqlClose(sock);
    std::filesystem::remove_all(directory);

    std::printf("%ld INSERTs with bound values, WAL, synchronous=NORMAL\n", rows);
    std::printf("  %-34s %9.3f s %10.0f rows/s\n", "each committed by itself", autocommit,
                rows / autocommit);
    std::printf("  %-34s %9.3f s %10.0f rows/s  (commit %.3f s)\n", "in one transaction",
                transaction, rows / transaction, commit);
    std::printf("  one transaction is %.1f times as fast\n", autocommit / transaction);
    return 0;
}
