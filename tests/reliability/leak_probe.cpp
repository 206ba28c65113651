// leak_probe - a stand-in for package code, for tools/ci/leaks.sh to prove
// that its suppressions hide only the libraries' one-time state.
//
//   leak_probe MODE URI
//
// connects to the PostgreSQL server at URI as the role "guard" (its password
// exchange initialises libcrypto, whose one-time state stays until exit), then
// by MODE keeps one block of its own until exit: "none" keeps nothing,
// "pgresult" a PGresult never cleared, "malloc" a block of the package's
// allocator never freed. Under valgrind, only "none" may end with no block
// reported.
#include <libpq-fe.h>

#include <cstdio>
#include <cstring>

#include "support/memory.h"

// Reachable from here until exit: what the leak stage must report.
static void *volatile g_kept;

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: leak_probe none|pgresult|malloc URI\n");
        return 2;
    }
    const char *mode = argv[1];
    // As the package connects: GSSAPI encryption off unless asked for.
    const char *keys[] = {"dbname", "user", "password", "connect_timeout", "gssencmode", nullptr};
    const char *values[] = {argv[2], "guard", "sesame", "10", "disable", nullptr};
    PGconn *conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "leak_probe: %s", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    PGresult *result = PQexec(conn, "select 1");
    if (std::strcmp(mode, "pgresult") == 0) {
        g_kept = result;
    } else {
        PQclear(result);
    }
    if (std::strcmp(mode, "malloc") == 0) g_kept = MemAlloc(64);
    PQfinish(conn);
    return 0;
}
