// What belongs to a connection handle: the result of its last query until
// it is stored, and the message of its last failure; and what the seam
// tells of an engine through a handle (its placemarkers, a forced drop).
#include <cstring>
#include <string>

#include "msqlclient/admin.h"
#include "test_support.h"

namespace msqltest {
namespace {

using HandleStateTest = ClientTest;

TEST_F(HandleStateTest, EachConnectionKeepsItsPendingResult) {
    int first = Open("one");
    int second = Open("two");
    ASSERT_EQ(msqlQuery(first, "SELECT 1 UNION SELECT 2"), 2) << ErrorText();
    ASSERT_EQ(msqlQuery(second, "SELECT 'x'"), 1) << ErrorText();
    // Queried in either order, each handle hands out its own result once.
    m_result *ofFirst = msqlConnStoreResult(first);
    m_result *ofSecond = msqlConnStoreResult(second);
    ASSERT_NE(ofFirst, nullptr);
    ASSERT_NE(ofSecond, nullptr);
    EXPECT_EQ(msqlNumRows(ofFirst), 2);
    EXPECT_EQ(msqlNumRows(ofSecond), 1);
    EXPECT_EQ(msqlConnStoreResult(first), nullptr);
    EXPECT_EQ(msqlStoreResult(), nullptr);  // the last queried, taken already
    msqlFreeResult(ofFirst);
    msqlFreeResult(ofSecond);
    EXPECT_EQ(msqlConnStoreResult(-1), nullptr);
}

TEST_F(HandleStateTest, TheCallWithoutAHandleTakesTheLastQueried) {
    int first = Open("one");
    int second = Open("two");
    ASSERT_EQ(msqlQuery(first, "SELECT 1"), 1) << ErrorText();
    ASSERT_EQ(msqlQuery(second, "SELECT 1 UNION SELECT 2"), 2) << ErrorText();
    m_result *last = msqlStoreResult();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(msqlNumRows(last), 2);
    msqlFreeResult(last);
    m_result *earlier = msqlConnStoreResult(first);
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(msqlNumRows(earlier), 1);
    msqlFreeResult(earlier);
}

TEST_F(HandleStateTest, EachConnectionKeepsItsLastError) {
    int failing = Open("one");
    int working = Open("two");
    ASSERT_LT(msqlQuery(failing, "SELECT * FROM missing"), 0);
    const std::string failure = msqlConnErrMsg(failing);
    EXPECT_NE(failure, "");
    EXPECT_EQ(failure, ErrorText());
    ASSERT_EQ(msqlQuery(working, "SELECT 1"), 1) << ErrorText();
    msqlFreeResult(msqlStoreResult());
    // The thread's last call succeeded; the failing connection still says why.
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(msqlConnErrMsg(failing), failure);
    EXPECT_STREQ(msqlConnErrMsg(working), "");
    ASSERT_EQ(msqlQuery(failing, "SELECT 1"), 1);
    msqlFreeResult(msqlStoreResult());
    EXPECT_STREQ(msqlConnErrMsg(failing), "");
    EXPECT_STREQ(msqlConnErrMsg(-1), "Bad connection handle");
    EXPECT_STREQ(msqlConnErrState(-1), "");
}

TEST_F(HandleStateTest, PlacemarkersAreCountedThroughTheHandle) {
    int sock = Open();
    struct Case {
        const char *text;
        int count;
        const char *named;  // null: none
    };
    const Case cases[] = {
        {"SELECT 1", 0, nullptr},
        {"SELECT ?, '?', ? -- ?", 2, nullptr},
        {"SELECT ? WHERE k = :key", 1, ":key"},
        {"SELECT ?12", 0, "?12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const char *named = "unset";
        std::size_t length = 99;
        EXPECT_EQ(msqlCountPlacemarkers(sock, c.text, std::strlen(c.text), &named, &length),
                  c.count);
        if (c.named) {
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(std::string(named, length), c.named);
        } else {
            EXPECT_EQ(named, nullptr);
            EXPECT_EQ(length, 0u);
        }
    }
    EXPECT_EQ(msqlCountPlacemarkers(-1, "?", 1, nullptr, nullptr), -1);
}

TEST_F(HandleStateTest, AForcedDropRemovesADatabaseInUse) {
    int user = Open("busy");
    int admin = msqlConnect(nullptr);
    ASSERT_GE(admin, 0) << ErrorText();
    connections_.push_back(admin);
    m_engine_info info{};
    ASSERT_EQ(msqlGetEngineInfo(admin, &info), 0);
    EXPECT_EQ(info.forcedDrop, 1);
    EXPECT_LT(msqlDropDB(admin, "busy"), 0);  // refused while `user` has it open
    EXPECT_EQ(msqlForceDropDB(admin, "busy"), 0) << ErrorText();
    EXPECT_LT(msqlSelectDB(admin, "busy"), 0);
    (void)user;
}

}  // namespace
}  // namespace msqltest
