// test_support.cpp - the shared fixture and query helpers.
#include "test_support.h"

#include <stdlib.h>

#include <filesystem>

#include "msqlclient/admin.h"
#include "msqlclient/sqlite/store.h"

namespace msqltest {

// Gives each test a temporary data directory, named in MSQL_DATA_DIR before the test body
// connects, and wraps the msql calls so that a failure is recorded with its error text. Open()
// adds its sockets to connections_, which TearDown closes before it deletes the directory. The row
// helpers run a statement and then call msqlStoreResult, which takes no socket, so no other query
// may come between the two.
void ClientTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "msqltest-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir_ = pattern;
    setenv("MSQL_DATA_DIR", dataDir_.c_str(), 1);
}

void ClientTest::TearDown() {
    // A test that closes such a socket itself must also clear connections_, or it is closed twice.
    for (int sock : connections_) msqlClose(sock);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void ClientTest::Create(const std::string &name) {
    std::string error;
    ASSERT_TRUE(msql::CreateDatabase(name, error)) << error;
}

int ClientTest::Open(const std::string &name) {
    std::string error;
    if (!msql::DatabaseExists(name, error)) {
        EXPECT_TRUE(msql::CreateDatabase(name, error)) << error;
    }
    int sock = msqlConnect(nullptr);
    EXPECT_GE(sock, 1) << ErrorText();
    connections_.push_back(sock);
    EXPECT_EQ(msqlSelectDB(sock, name.c_str()), 0) << ErrorText();
    return sock;
}

Outcome Query(int sock, const char *text) {
    int code = msqlQuery(sock, text);
    return {code, code < 0 ? ErrorText() : std::string()};
}

int Exec(int sock, const std::string &text) {
    int code = msqlQuery(sock, text.c_str());
    EXPECT_GE(code, 0) << text << ": " << ErrorText();
    return code;
}

std::vector<Row> Rows(int sock, const std::string &text) {
    std::vector<Row> rows;
    int code = msqlQuery(sock, text.c_str());
    EXPECT_GE(code, 0) << text << ": " << ErrorText();
    m_result *result = msqlStoreResult();
    EXPECT_NE(result, nullptr) << text;
    if (!result) return rows;
    int fields = msqlNumFields(result);
    while (m_row row = msqlFetchRow(result)) {
        // Lengths belong to the row just fetched, and let a value with an embedded NUL be copied
        // whole.
        const size_t *lengths = msqlFetchLengths(result);
        Row values;
        for (int i = 0; i < fields; ++i)
            values.push_back(row[i] ? Value(std::string(row[i], lengths[i])) : std::nullopt);
        rows.push_back(std::move(values));
    }
    // For a SELECT, msqlQuery returns the number of rows, which must match the rows fetched.
    EXPECT_EQ(static_cast<int>(rows.size()), code);
    msqlFreeResult(result);
    return rows;
}

Value Scalar(int sock, const std::string &text) {
    std::vector<Row> rows = Rows(sock, text);
    // Checked before indexing; the recorded failure tells this nullopt from a real NULL.
    if (rows.size() != 1 || rows[0].size() != 1) {
        ADD_FAILURE() << text << " gave " << rows.size() << " rows";
        return std::nullopt;
    }
    return rows[0][0];
}

std::string ErrorText() { return msqlGetErrMsg(nullptr); }

}  // namespace msqltest
