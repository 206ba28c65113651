// The passwords of connection addresses, masked for traces and cut out of
// messages, for well-formed, multi-host and malformed addresses.
#include "support/address_secrets.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char *address;
    const char *masked;
};

TEST(AddressSecrets, EveryPasswordIsMaskedAndNothingElse) {
    const MaskCase cases[] = {
        {"postgresql://db1:5432,db2:5432/?target_session_attrs=read-write",
         "postgresql://db1:5432,db2:5432/?target_session_attrs=read-write"},
        {"postgresql://clerk:s3cret@db1,db2:5433/shop",
         "postgresql://clerk:********@db1,db2:5433/shop"},
        {"postgres://clerk@db1/shop", "postgres://clerk@db1/shop"},
        {"postgresql://db1/shop?user=clerk&password=s3cret&sslmode=require",
         "postgresql://db1/shop?user=clerk&password=********&sslmode=require"},
        {"postgresql://db1/?pass%77ord=s3cret", "postgresql://db1/?pass%77ord=********"},
        // Malformed: a password holding '@', '/' or ':' unescaped.
        {"postgresql://clerk:p@ss@db1/shop", "postgresql://clerk:********@db1/shop"},
        {"postgresql://clerk:p/w:x@db1", "postgresql://clerk:********@db1"},
        {"postgresql://clerk:p%zz@db1:99999999/x?nosuch=1",
         "postgresql://clerk:********@db1:99999999/x?nosuch=1"},
        {"host=db1 password=s3cret user=clerk", "host=db1 password=******** user=clerk"},
        {"host=db1 password = 'a b\\' c' user=clerk", "host=db1 password = ******** user=clerk"},
        {"", ""},
        {"shop.example.org:1114", "shop.example.org:1114"},
        // Not addresses: statements and values are shown as they are.
        {"update users set password = 'x' where id = 1",
         "update users set password = 'x' where id = 1"},
        {"insert into links values ('http://u:p@h')", "insert into links values ('http://u:p@h')"},
    };
    for (const MaskCase &c : cases) EXPECT_EQ(MaskAddressSecrets(c.address), c.masked) << c.address;
}

TEST(AddressSecrets, MessagesLoseThePasswordAsWrittenAndDecoded) {
    EXPECT_EQ(WithoutAddressSecrets("invalid percent-encoded token: \"p%zz\"",
                                    "postgresql://clerk:p%zz@db1"),
              "invalid percent-encoded token: \"...\"");
    EXPECT_EQ(WithoutAddressSecrets("bad value \"a&b\" for x", "postgresql://db1/?password=a%26b"),
              "bad value \"...\" for x");
    EXPECT_EQ(
        WithoutAddressSecrets("invalid integer value \"Sesame\" for connection option \"port\"",
                              "postgresql://clerk:Sesame/77@db1/shop"),
        "invalid integer value \"...\" for connection option \"port\"");
    // A password that is part of its own replacement ends.
    EXPECT_EQ(WithoutAddressSecrets("x.y", "postgresql://u:.@h"), "x...y");
}

}  // namespace
