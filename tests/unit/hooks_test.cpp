// The hooks the package support is handed by the layers above: its start and
// end run them, a start that fails leaves no package behind, an end that
// fails keeps it, and the function table walked is the one handed over.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rxpack/function_table.h"
#include "rxpack/hooks.h"
#include "rxpack/package.h"

namespace {

// Installs counting hooks and checks when the package support runs them and how it treats their
// results. The hooks are plain function pointers without state of their own, so the counters and
// the results they return are globals. SetUp clears these and installs the hooks; TearDown ends a
// package that is still up and installs empty hooks, so that no test affects the next.
int g_starts = 0, g_ends = 0;
int g_startResult = 0, g_endResult = 0;

int CountStart() {
    ++g_starts;
    return g_startResult;
}
int CountEnd() {
    ++g_ends;
    return g_endResult;
}

// The row of nulls ends the table: a walk visits the two named entries and stops there.
const FunctionTableEntry kEntries[] = {
    {"XCONNECT", nullptr, "XConnect", 1},
    {"XLOADFUNCS", nullptr, "XLoadFuncs", 0},
    {nullptr, nullptr, nullptr, 0},
};
const FunctionTable kTable = {"xpack", "xpack 1.0", kEntries};
const PackageHooks kHooks = {CountStart, CountEnd, nullptr, &kTable};
const PackageHooks kNone = {nullptr, nullptr, nullptr, nullptr};

class HooksTest : public testing::Test {
protected:
    void SetUp() override {
        g_starts = g_ends = g_startResult = g_endResult = 0;
        SetPackageHooks(kHooks);
    }
    void TearDown() override {
        g_endResult = 0;
        if (PackageRecord() != nullptr) PackageShutdown("xpack", false);
        SetPackageHooks(kNone);
    }
};

TEST_F(HooksTest, StartAndEndRunTheHooks) {
    ASSERT_EQ(PackageStartup(nullptr), 0);
    EXPECT_TRUE(PackageReady());
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(PackageShutdown("xpack", false), 0);
    EXPECT_EQ(g_ends, 1);
    EXPECT_FALSE(PackageReady());
}

TEST_F(HooksTest, AFailedStartLeavesNoPackage) {
    g_startResult = -10;
    EXPECT_EQ(PackageStartup(nullptr), -10);
    EXPECT_EQ(PackageRecord(), nullptr);
}

TEST_F(HooksTest, AFailedEndKeepsThePackage) {
    ASSERT_EQ(PackageStartup(nullptr), 0);
    g_endResult = 3;
    EXPECT_EQ(PackageShutdown("xpack", false), 3);
    EXPECT_TRUE(PackageReady());
}

TEST_F(HooksTest, TheTableWalkedIsTheOneHandedOver) {
    std::vector<std::string> names;
    ForEachFunction(
        [&names](const FunctionTableEntry &entry) { names.push_back(entry.ExternalName); });
    EXPECT_EQ(names, (std::vector<std::string>{"XCONNECT", "XLOADFUNCS"}));
    EXPECT_STREQ(PackageHooksInUse().functions->VersionText, "xpack 1.0");
}

TEST_F(HooksTest, WithoutHooksThereIsNothingToStartOrWalk) {
    SetPackageHooks(kNone);
    ASSERT_EQ(PackageStartup(nullptr), 0);
    // SetUp had installed CountStart, so a count of 0 shows that the second SetPackageHooks
    // replaced it.
    EXPECT_EQ(g_starts, 0);
    int visited = 0;
    ForEachFunction([&visited](const FunctionTableEntry &) { ++visited; });
    EXPECT_EQ(visited, 0);
}

}  // namespace
