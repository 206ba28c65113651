// pg_test_support.cpp - the test server and the per-test database.
#include "tests/postgres/pg_test_support.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace pgtest {
namespace {

// Provides the server's addresses, read from files in the directory that DORVAK_PG_DIR names, the
// rendering of a pending result as text lines, and the fixture's work around each test. SetUp
// creates the test's database over `admin_` and then connects `sock` to it; TearDown closes
// `sock`, ends the sessions left there and drops the database. A file that cannot be read yields
// an empty address instead of an error.
std::string ReadLine(const std::string &path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::string ServerDir() {
    const char *dir = std::getenv("DORVAK_PG_DIR");
    return dir ? dir : "";
}

std::string SocketUri() { return ReadLine(ServerDir() + "/uri"); }
std::string TcpUri() { return ReadLine(ServerDir() + "/tcp_uri"); }

int ConnectSuperuser() { return msqlAuthConnect(SocketUri().c_str(), "dorvak", nullptr); }

std::string Error() { return std::string(msqlGetErrMsg(nullptr)) + " [" + msqlGetErrState() + "]"; }

std::vector<std::string> StoredRows() {
    std::vector<std::string> rows;
    m_result *result = msqlStoreResult();
    if (!result) return rows;
    int fields = msqlNumFields(result);
    while (m_row row = msqlFetchRow(result)) {
        const size_t *lengths = msqlFetchLengths(result);
        std::string line;
        for (int i = 0; i < fields; ++i) {
            if (i) line += '|';
            // The fetched length decides how much is copied, so NUL bytes would not cut a value
            // short. The text 'NULL' and a real NULL look alike in the output.
            line += row[i] ? std::string(row[i], lengths[i]) : "NULL";
        }
        rows.push_back(line);
    }
    msqlFreeResult(result);
    return rows;
}

void PgTest::SetUp() {
    ASSERT_FALSE(ServerDir().empty()) << "DORVAK_PG_DIR is not set";
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    database_ = std::string("g_") + test->test_suite_name() + "_" + test->name();
    // "g_PgQuery_TransactionsAreReal" becomes "g_pgquery_transactionsarereal". The cast matters
    // because isalnum is undefined for negative char values.
    for (char &c : database_)
        c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    admin_ = ConnectSuperuser();
    ASSERT_GE(admin_, 0) << Error();
    ASSERT_EQ(msqlSelectDB(admin_, "postgres"), 0) << Error();
    // Clears what an interrupted run may have left; failure is the normal case and is ignored.
    msqlDropDB(admin_, database_.c_str());
    ASSERT_EQ(msqlCreateDB(admin_, database_.c_str()), 0) << Error();
    sock = ConnectSuperuser();
    ASSERT_GE(sock, 0) << Error();
    ASSERT_EQ(msqlSelectDB(sock, database_.c_str()), 0) << Error();
}

void PgTest::TearDown() {
    if (sock >= 0) msqlClose(sock);
    if (admin_ >= 0) {
        // A statement the client gave up on may still run there.
        const char *name = database_.c_str();
        size_t length = database_.size();
        const char *text =
            "select pg_terminate_backend(pid) from pg_stat_activity "
            "where datname = ?";
        msqlQueryParams(admin_, text, std::strlen(text), 1, &name, &length);
        // PostgreSQL refuses to drop a database that has sessions, so they are ended first.
        // `admin_` is connected to "postgres" and therefore does not end itself.
        msqlDropDB(admin_, database_.c_str());
        msqlClose(admin_);
    }
}

int PgTest::Run(const std::string &query) {
    int rc = msqlQuery(sock, query.c_str());
    EXPECT_GE(rc, 0) << query << ": " << Error();
    return rc;
}

std::vector<std::string> PgTest::Rows(const std::string &query) {
    Run(query);
    return StoredRows();
}

}  // namespace pgtest
