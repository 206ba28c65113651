// Settings lists: installing nodes (the first is the head, the others go
// directly behind it), exact lookup, and release with the values a node owns.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sqlcommon/settings.h"
#include "support/memory.h"

namespace {

std::vector<std::string> Walk(SQLVariable *head) {
    std::vector<std::string> names;
    for (SQLVariable *node = head; node != nullptr; node = node->next) names.push_back(node->name);
    return names;
}

// Installs the names in order into one list, as a section is installed.
SQLVariable *InstallAll(const std::vector<std::string> &names) {
    SQLVariable *head = nullptr;
    for (const std::string &name : names) {
        int rc = -1;
        SQLVariable *node =
            InstallSQLVariable(&rc, name.c_str(), head, 1, kKindInteger, 0, nullptr, 0);
        EXPECT_EQ(rc, 0);
        if (node == nullptr) break;
        if (head == nullptr) head = node;
    }
    return head;
}

TEST(InstallSQLVariable, FirstNodeCarriesItsFields) {
    int storage = 7;
    int rc = 99;
    SQLVariable *node =
        InstallSQLVariable(&rc, "ROWLIMIT", nullptr, 1, kKindInteger, 0, &storage, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(node->name, "ROWLIMIT");
    EXPECT_EQ(node->settable, 1);
    EXPECT_EQ(node->kind, kKindInteger);
    EXPECT_EQ(node->flags, 0);
    EXPECT_EQ(node->value, &storage);
    EXPECT_EQ(node->source, 0);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->previous, nullptr);
    EXPECT_EQ(ReleaseSQLVariables(node), nullptr);
}

TEST(InstallSQLVariable, KeepsSourceKindAndSettable) {
    int rc = 99;
    SQLVariable *node =
        InstallSQLVariable(&rc, "DBMSVERSION", nullptr, 0, kKindString, 0, nullptr, 9);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->settable, 0);
    EXPECT_EQ(node->kind, kKindString);
    EXPECT_EQ(node->source, 9);
    EXPECT_EQ(node->value, nullptr);
    ReleaseSQLVariables(node);
}

TEST(InstallSQLVariable, NameIsCutToThirtyCharacters) {
    const std::string longName(40, 'L');
    int rc = 99;
    SQLVariable *node =
        InstallSQLVariable(&rc, longName.c_str(), nullptr, 0, kKindBoolean, 0, nullptr, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(std::string(node->name), longName.substr(0, kSettingNameSize - 1));
    ReleaseSQLVariables(node);
}

TEST(InstallSQLVariable, LaterNodesGoDirectlyBehindTheHead) {
    SQLVariable *head = InstallAll({"FIRST", "SECOND", "THIRD", "FOURTH"});
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Walk(head), (std::vector<std::string>{"FIRST", "FOURTH", "THIRD", "SECOND"}));
    // the back links mirror the forward ones
    EXPECT_EQ(head->previous, nullptr);
    SQLVariable *last = head;
    for (SQLVariable *node = head->next; node != nullptr; node = node->next) {
        EXPECT_EQ(node->previous, last) << node->name;
        last = node;
    }
    EXPECT_STREQ(last->name, "SECOND");
    EXPECT_EQ(ReleaseSQLVariables(head), nullptr);
}

TEST(FindSQLVariable, MatchesNamesExactly) {
    SQLVariable *head = InstallAll({"DEBUG", "ROWLIMIT", "LONGLIMIT", "VERSION"});
    struct Case {
        const char *name;
        bool found;
    };
    const Case cases[] = {
        {"DEBUG", true},      {"ROWLIMIT", true},   {"LONGLIMIT", true},
        {"VERSION", true},    {"rowlimit", false},  {"ROWLIMI", false},
        {"ROWLIMITX", false}, {" ROWLIMIT", false}, {"", false},
    };
    for (const Case &c : cases) {
        SQLVariable *node = FindSQLVariable(head, c.name);
        if (c.found) {
            ASSERT_NE(node, nullptr) << c.name;
            EXPECT_STREQ(node->name, c.name);
        } else {
            EXPECT_EQ(node, nullptr) << c.name;
        }
    }
    EXPECT_EQ(FindSQLVariable(nullptr, "DEBUG"), nullptr);
    ReleaseSQLVariables(head);
}

TEST(FindSQLVariable, FirstNodeOfTheNameInWalkOrder) {
    int rc = 0;
    int one = 1, two = 2, three = 3;
    SQLVariable *head = InstallSQLVariable(&rc, "X", nullptr, 0, kKindInteger, 0, &one, 0);
    InstallSQLVariable(&rc, "X", head, 0, kKindInteger, 0, &two, 0);
    InstallSQLVariable(&rc, "X", head, 0, kKindInteger, 0, &three, 0);
    SQLVariable *found = FindSQLVariable(head, "X");
    EXPECT_EQ(found, head);
    EXPECT_EQ(found->value, &one);
    ReleaseSQLVariables(head);
}

TEST(ReleaseSQLVariables, EmptyListStaysEmpty) { EXPECT_EQ(ReleaseSQLVariables(nullptr), nullptr); }

char *HeapText(const char *text) {
    auto *copy = static_cast<char *>(MemAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Owned values of every kind go with their nodes, and values a node does not
// own stay alone (freeing the stack storage below would abort); the leak
// checker and the sanitizer see what was missed or freed twice.
TEST(ReleaseSQLVariables, FreesTheValuesNodesOwn) {
    auto *integer = static_cast<int *>(MemAlloc(sizeof(int)));
    *integer = 5;
    auto *boolean = static_cast<int *>(MemAlloc(sizeof(int)));
    *boolean = 1;

    auto *string = static_cast<RXSTRING *>(MemAlloc(sizeof(RXSTRING)));
    string->strptr = HeapText("mSQL");
    string->strlength = 4;

    const char *attributes[] = {"NAME", "TYPE", "SIZE"};
    auto *list = static_cast<RXSTRING *>(MemAlloc(4 * sizeof(RXSTRING)));
    for (int i = 0; i < 3; ++i) {
        list[i].strptr = HeapText(attributes[i]);
        list[i].strlength = std::strlen(attributes[i]);
    }
    list[3].strptr = nullptr;
    list[3].strlength = 0;

    const char *types[] = {"CHAR", "INT"};
    auto *datatypes = static_cast<DatatypeEntry *>(MemAllocZero(3 * sizeof(DatatypeEntry)));
    for (int i = 0; i < 2; ++i) {
        datatypes[i].name.strptr = HeapText(types[i]);
        datatypes[i].name.strlength = std::strlen(types[i]);
        datatypes[i].typeCode = i == 0 ? 2 : 1;
    }

    int shared = 0;
    char sharedText[8] = "";
    RXSTRING sharedString;
    sharedString.strptr = sharedText;
    sharedString.strlength = 0;

    int rc = 0;
    SQLVariable *head =
        InstallSQLVariable(&rc, "INTEGER", nullptr, 0, kKindInteger, kOwnsValue, integer, 0);
    ASSERT_NE(head, nullptr);
    InstallSQLVariable(&rc, "BOOLEAN", head, 0, kKindBoolean, kOwnsValue, boolean, 0);
    InstallSQLVariable(&rc, "STRING", head, 0, kKindString, kOwnsValue, string, 0);
    InstallSQLVariable(&rc, "STRINGLIST", head, 0, kKindStringList, kOwnsValue, list, 6);
    InstallSQLVariable(&rc, "DATATYPES", head, 0, kKindDatatypeList, kOwnsValue, datatypes, 7);
    InstallSQLVariable(&rc, "OWNEDNOTHING", head, 0, kKindStringList, kOwnsValue, nullptr, 0);
    InstallSQLVariable(&rc, "SHARED", head, 1, kKindInteger, 0, &shared, 0);
    InstallSQLVariable(&rc, "SHAREDSTRING", head, 1, kKindString, 0, &sharedString, 0);
    InstallSQLVariable(&rc, "COMPUTED", head, 0, kKindDatatypeList, 0, nullptr, 10);
    EXPECT_EQ(Walk(head).size(), 9u);
    EXPECT_EQ(ReleaseSQLVariables(head), nullptr);
}

}  // namespace
