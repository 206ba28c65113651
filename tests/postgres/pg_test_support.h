// pg_test_support.h - what the PostgreSQL engine's tests share: the test
// server's addresses and a fixture giving each test a fresh database.
#ifndef TESTS_POSTGRES_PG_TEST_SUPPORT_H
#define TESTS_POSTGRES_PG_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msqlclient/admin.h"
#include "msqlclient/msql.h"

namespace pgtest {

// The directory of the server pg_server.py started ($DORVAK_PG_DIR).
std::string ServerDir();
// Its address over the UNIX socket and over TCP on 127.0.0.1.
std::string SocketUri();
std::string TcpUri();

// A connection as the superuser; -1 on failure.
int ConnectSuperuser();

// The last error, as text for a failed expectation.
std::string Error();

// The rows of the pending result, each value in its text ("NULL" for
// NULL), values joined by '|'.
std::vector<std::string> StoredRows();

// Each test runs in database g_<test name>, made afresh and dropped after;
// `sock` is connected to it as the superuser.
class PgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `query` on `sock`, expecting success; its return value.
    int Run(const std::string &query);
    // The rows of `query`'s result, as StoredRows gives them.
    std::vector<std::string> Rows(const std::string &query);

    std::string database_;
    int admin_ = -1;
    int sock = -1;
};

}  // namespace pgtest

#endif
