// address_secrets_test.cpp - no password of a server address reaches a
// message, however the address is spelt and whatever is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "msqlclient/address_secrets.h"
#include "msqlclient/msql.h"

namespace msql {
namespace {

struct AddressCase {
    const char *host;
    const char *shown;
};

TEST(AddressSecrets, EveryPasswordIsReplaced) {
    const AddressCase cases[] = {
        {"postgresql://guard:Secret@127.0.0.1:5432/db", "postgresql://guard:***@127.0.0.1:5432/db"},
        {"postgresql://guard:Se%zzcret@127.0.0.1", "postgresql://guard:***@127.0.0.1"},
        {"postgres://a:b:c@h", "postgres://a:***@h"},
        {"postgresql://u:p@w@h/db", "postgresql://u:***@h/db"},
        {"postgresql://h/db?password=x&user=u", "postgresql://h/db?password=***&user=u"},
        {"postgresql://h/db?sslmode=disable&password=x", "postgresql://h/db?sslmode=disable&password=***"},
        {"postgresql://guard@h", "postgresql://guard@h"},
        {"postgresql://h:5432", "postgresql://h:5432"},
        {"dbhost:4333", "dbhost:4333"},
        {"/var/run/msqld.sock", "/var/run/msqld.sock"},
    };
    for (const AddressCase &c : cases) EXPECT_EQ(ShownAddress(c.host), c.shown) << c.host;
}

TEST(AddressSecrets, AMessageQuotingAPartOfTheAddressHidesThePassword) {
    const char *host = "postgresql://guard:Se%zzcret@127.0.0.1";
    EXPECT_EQ(HideAddressSecrets("invalid percent-encoded token: \"Se%zzcret\"", host),
              "invalid percent-encoded token: \"***\"");
    EXPECT_EQ(HideAddressSecrets("x*x", "postgresql://u:*@h"), "x***x");  // ends
}

TEST(AddressSecrets, AFailedConnectShowsNoPassword) {
    const char *host = "postgresql://guard:Se%zzcret@127.0.0.1:1";
    EXPECT_EQ(msqlAuthConnect(host, nullptr, nullptr), -1);
    std::string message = msqlGetErrMsg(nullptr);
    EXPECT_EQ(message.find("zzcret"), std::string::npos) << message;
}

}  // namespace
}  // namespace msql
