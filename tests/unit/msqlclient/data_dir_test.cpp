// data_dir_test.cpp - where the data directory is found.
#include <stdlib.h>

#include "msqlclient/sqlite/data_dir.h"
#include "test_support.h"

namespace msqltest {
namespace {

// Sets or clears a variable for the life of the object.
class EnvironmentValue {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. A null value
    // unsets the variable, while "" sets it to empty. The name is kept as a pointer and must
    // outlive the object.
    EnvironmentValue(const char *name, const char *value) : name_(name) {
        if (const char *old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was not set before is removed again, not left empty.
    ~EnvironmentValue() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    std::optional<std::string> old_;
};

TEST(DataDirectory, ResolutionOrder) {
    struct Case {
        const char *dataDir, *xdg, *home;
        const char *expected;
    };
    // The first variable that is neither unset nor empty decides: with "" and "/x" the result is
    // /x/msql. MSQL_DATA_DIR is taken as it stands, the others get a suffix.
    const Case cases[] = {
        {"/d/msql", "/x", "/h", "/d/msql"},
        {nullptr, "/x", "/h", "/x/msql"},
        {"", "/x", "/h", "/x/msql"},
        {nullptr, nullptr, "/h", "/h/.local/share/msql"},
        {nullptr, "", "/h", "/h/.local/share/msql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // All three are set or cleared in each case, so the caller's environment has no say. They
        // need names: a temporary would restore the old value at once.
        EnvironmentValue dataDir("MSQL_DATA_DIR", c.dataDir);
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentValue home("HOME", c.home);
        std::string directory, error;
        ASSERT_TRUE(msql::ResolveDataDirectory(directory, error)) << error;
        EXPECT_EQ(directory, c.expected);
    }
}

TEST(DataDirectory, DatabaseFileIsNameDotDb) {
    EXPECT_EQ(msql::DatabaseFile("/d", "shop"), "/d/shop.db");
    EXPECT_EQ(msql::DatabaseFile("/d/", "shop"), "/d/shop.db");
}

TEST(DataDirectory, NulInNameIsRefused) {
    // The explicit length keeps the NUL inside the name; as a C string it would end at "a", which
    // is valid. A value returned means refusal.
    EXPECT_TRUE(msql::CheckDatabaseName(std::string_view("a\0b", 3)).has_value());
    EXPECT_FALSE(msql::CheckDatabaseName("a-b_C9").has_value());
}

}  // namespace
}  // namespace msqltest
