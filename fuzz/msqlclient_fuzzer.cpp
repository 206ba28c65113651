// msqlclient_fuzzer.cpp - the client library fed arbitrary database names
// and statement texts. The input, split at its NUL bytes, is a database
// name for msqlSelectDB followed by up to eight statements, which run on a
// fresh copy of a small database in a temporary MSQL_DATA_DIR. Every call
// must answer: a result set whose rows and fields can all be read, a row
// count, or a failure with a message. ATTACH and VACUUM INTO run too: the
// engine refuses every file they could name, however it is spelt.
// Statements that could run without end (recursive WITH) are skipped, as
// are the engine's blob and printf functions that make gigabytes out of a
// few bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"
#include "msqlclient/msql.h"

namespace {
std::string g_directory;  // the data directory
std::string g_template;   // the bytes of the fresh database file

void Check(bool right) {
    if (!right) std::abort();
}

bool Skipped(std::string text) {
    for (char &c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const char *word : {"with", "blob", "printf", "format", "replace"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

void FreshDatabase() {
    for (const char *suffix : {".db-wal", ".db-shm"})
        unlink((g_directory + "/fz" + suffix).c_str());
    std::ofstream(g_directory + "/fz.db", std::ios::binary | std::ios::trunc) << g_template;
}

void ReadWhole(m_result *result, int count) {
    int fields = msqlNumFields(result);
    Check(fields >= 0 && msqlNumRows(result) == count);
    int rows = 0;
    while (m_row row = msqlFetchRow(result)) {
        ++rows;
        for (int i = 0; i < fields; ++i)
            if (row[i] != nullptr) Check(std::strlen(row[i]) < (1u << 30));
    }
    Check(rows == count && msqlFetchRow(result) == nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        msqlFieldSeek(result, 0);
        int seen = 0;
        while (m_field *field = msqlFetchField(result)) {
            Check(field->name != nullptr && field->table != nullptr);
            Check(field->type >= INT_TYPE && field->type <= IPV6_TYPE);
            ++seen;
        }
        Check(seen == fields);
    }
    msqlFreeResult(result);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dorvak-fuzz-XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr);
    g_directory = pattern;
    setenv("MSQL_DATA_DIR", pattern.c_str(), 1);
    std::string error;
    Check(msql::CreateDatabase("fz", error));
    int sock = msqlConnect(nullptr);
    Check(sock >= 0 && msqlSelectDB(sock, "fz") == 0);
    for (const char *setup :
         {"CREATE TABLE t (k INT NOT NULL UNIQUE, v TEXT, r REAL, m MONEY, d DATE)",
          "INSERT INTO t VALUES (1, 'one', 1.5, 2.25, '2-Jan-2000'), (2, NULL, NULL, NULL, NULL)",
          "CREATE TABLE u (a CHAR(10), b UINT)", "INSERT INTO u VALUES ('x', 3)"})
        Check(msqlQuery(sock, setup) >= 0);
    msqlClose(sock);
    std::ifstream file(g_directory + "/fz.db", std::ios::binary);
    g_template.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    Check(!g_template.empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (parts.size() == 9) break;
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    FreshDatabase();
    int sock = msqlConnect(nullptr);
    Check(sock >= 0);
    if (msqlSelectDB(sock, parts[0].c_str()) != 0) {
        Check(*msqlGetErrMsg(nullptr) != '\0');
        Check(msqlSelectDB(sock, "fz") == 0);
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (Skipped(parts[i])) continue;
        int count = msqlQuery(sock, parts[i].c_str());
        m_result *result = msqlStoreResult();
        if (count < 0) {
            Check(result == nullptr && *msqlGetErrMsg(nullptr) != '\0');
        } else {
            Check(*msqlGetErrMsg(nullptr) == '\0');
            if (result != nullptr) ReadWhole(result, count);
        }
    }
    msqlClose(sock);
    return 0;
}
