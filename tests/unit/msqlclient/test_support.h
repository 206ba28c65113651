// test_support.h - what the client library tests share: a fixture with its
// own data directory, and helpers that run queries and collect their rows.
#ifndef TESTS_UNIT_MSQLCLIENT_TEST_SUPPORT_H
#define TESTS_UNIT_MSQLCLIENT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "msqlclient/msql.h"

namespace msqltest {

using Value = std::optional<std::string>;  // nullopt is SQL NULL
using Row = std::vector<Value>;

// The return value of msqlQuery and, when it failed, the error text.
struct Outcome {
    int code;
    std::string error;
};

// Gives each test an empty data directory of its own in MSQL_DATA_DIR, and
// closes the connections it opened through Open().
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates database `name` (unless it exists) and returns a connection
    // with it selected.
    int Open(const std::string &name = "test");

    // Creates database `name`; fails the test on error.
    void Create(const std::string &name);

    const std::string &DataDir() const { return dataDir_; }

    std::vector<int> connections_;

private:
    std::string dataDir_;
};

Outcome Query(int sock, const char *text);
inline Outcome Query(int sock, const std::string &text) { return Query(sock, text.c_str()); }

// Runs `text`, expecting success, and returns msqlQuery's value.
int Exec(int sock, const std::string &text);

// Runs `text`, expecting rows, and returns them all.
std::vector<Row> Rows(int sock, const std::string &text);

// The one value of a query that yields one row of one column.
Value Scalar(int sock, const std::string &text);

std::string ErrorText();

}  // namespace msqltest

#endif
