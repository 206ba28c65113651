// oom_probe.cpp - a short client session for the out-of-memory test. Run
// with DORVAK_FAIL_ALLOC=n in a fault-injection build, it goes through the
// C interface until a call fails, then exits 3 when that failure was
// reported as "out of memory" (anything else exits 4); 0 when every call
// succeeded. It allocates nothing itself, so each injected failure lands in
// the library. MSQL_DATA_DIR must name a directory holding database "probe".
// With a host argument the session runs against an mSQL server instead (the
// replay server answering every query with 3 rows of 4 columns), and a
// query failing for want of memory is run once more: it must then give the
// whole result or "mSQL server has gone away", never the rest of the
// reply it was cut off from (exit 6).
#include <cstdio>
#include <cstring>

#include "msqlclient/msql.h"

namespace {

int Failed(const char *step) {
    const char *error = msqlGetErrMsg(nullptr);
    std::printf("%s: %s\n", step, error);
    return std::strcmp(error, "out of memory") == 0 ? 3 : 4;
}

// Runs `text`, which the server answers with 3 rows of 4 columns, and reads
// them all; false when it fails.
bool ThreeRows(int sock, const char *text) {
    if (msqlQuery(sock, text) != 3) return false;
    m_result *result = msqlStoreResult();
    if (!result) return false;
    int rows = 0;
    while (msqlFetchRow(result)) ++rows;
    bool whole = rows == 3 && msqlNumFields(result) == 4;
    msqlFreeResult(result);
    return whole;
}

int ServerSession(const char *host) {
    int sock = msqlUserConnect(host, "root");
    if (sock < 0) return Failed("connect");
    if (msqlSelectDB(sock, "bench") < 0) return Failed("select");
    const char *text = "select id, name, price, day from bench";
    if (!ThreeRows(sock, text)) {
        if (std::strcmp(msqlGetErrMsg(nullptr), "out of memory") != 0) return Failed("query");
        if (!ThreeRows(sock, text) &&
            std::strcmp(msqlGetErrMsg(nullptr), "mSQL server has gone away") != 0)
            return 6;
        return 3;
    }
    m_result *names = msqlListDBs(sock);
    if (!names) return Failed("list");
    msqlFreeResult(names);
    msqlClose(sock);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1) return ServerSession(argv[1]);
    int sock = msqlConnect(nullptr);
    if (sock < 0) return Failed("connect");
    if (msqlSelectDB(sock, "probe") < 0) return Failed("select");
    if (msqlQuery(sock, "CREATE TABLE IF NOT EXISTS t (k INT NOT NULL UNIQUE, v TEXT, m MONEY)") <
        0)
        return Failed("create");
    if (msqlQuery(sock, "DELETE FROM t") < 0) return Failed("delete");
    if (msqlQuery(sock, "INSERT INTO t VALUES (1, 'one', 1.5), (2, NULL, 2), (3, 'three', NULL)") !=
        3)
        return Failed("insert");
    if (msqlQuery(sock, "SELECT k, v, m, k * 1.5 FROM t ORDER BY k") != 3)
        return Failed("select rows");
    m_result *result = msqlStoreResult();
    if (!result) return Failed("store");
    int rows = 0;
    while (m_row row = msqlFetchRow(result)) rows += row[0] != nullptr;
    int fields = 0;
    while (msqlFetchField(result)) ++fields;
    msqlFreeResult(result);
    if (rows != 3 || fields != 4) return 5;
    m_result *defined = msqlListDefinedFields(sock, "t");
    if (!defined) return Failed("defined fields");
    fields = msqlNumFields(defined);
    msqlFreeResult(defined);
    if (fields != 4) return 5;  // k, v, m and k's unique index
    if (msqlQuery(sock, "SELECT missing FROM t") >= 0) return 5;
    if (std::strcmp(msqlGetErrMsg(nullptr), "Unknown field \"t.missing\"") != 0)
        return Failed("expected error");
    msqlClose(sock);
    return 0;
}
