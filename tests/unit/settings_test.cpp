// Settings: what a value shows as one text and as stem elements, how it takes
// a change (and refuses a bad one, unchanged), what it frees; the order of a
// list (the first node is the head, the others go directly behind it) and
// the exact lookup.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sqlcommon/errors.h"
#include "sqlcommon/settings.h"
#include "support/memory.h"
#include "tests/unit/rexx_string.h"

namespace {

// Follows only the next links, so a broken back link does not show here; the ordering test checks
// those itself. The names are copied and stay usable after the list is released.
std::vector<std::string> Walk(SQLVariable *head) {
    std::vector<std::string> names;
    for (SQLVariable *node = head; node != nullptr; node = node->next) names.push_back(node->name);
    return names;
}

// The callback copies by length and not up to a terminator, so an element with a NUL inside
// arrives whole. A value that reports no element gives an empty vector.
std::vector<std::string> Elements(const SettingValue &value) {
    std::vector<std::string> texts;
    value.ForEachElement(
        [&texts](const char *text, std::size_t length) { texts.emplace_back(text, length); });
    return texts;
}

// Installs the names in order into one list, as a section is installed.
SQLVariable *InstallAll(const std::vector<std::string> &names, int *storage) {
    // The first call gets a null head and so starts the list; each later call passes that first
    // node, which stays the head. All nodes share one storage and do not own it, so releasing the
    // list leaves the caller's variable alone.
    SQLVariable *head = nullptr;
    for (const std::string &name : names) {
        // Starts as a failure value, so the check below passes only if the install really stored
        // 0.
        int rc = -1;
        SQLVariable *node = InstallSQLVariableOrReport(
            &rc, name.c_str(), head, 1, SettingValue{kKindInteger, false, storage}, 0);
        EXPECT_EQ(rc, 0);
        // A failed install ends the loop, and the caller gets the nodes made so far, or null if
        // the first one failed.
        if (node == nullptr) break;
        if (head == nullptr) head = node;
    }
    return head;
}

// A string setting's storage as the driver keeps it: an RXSTRING over a buffer of its own.
struct StringStorage {
    // The constructor copies without a length check, so the initial text and its terminator must
    // fit in here.
    char buffer[kMaxSettableString + 2] = "";
    // Points into this very object: a copied StringStorage would still refer to the buffer of the
    // original, so build each one in place.
    RXSTRING rx{0, buffer};
    explicit StringStorage(const char *text) {
        std::strcpy(buffer, text);
        rx.strlength = std::strlen(text);
    }
    // Goes by strlength, so it shows the length a change has left behind, not the place of a
    // terminator.
    std::string Text() const { return std::string(rx.strptr, rx.strlength); }
};

TEST(SettingValue, NumbersShowAsNumbersAndUnsignedElements) {
    int storage = -5;
    const SettingValue value{kKindInteger, false, &storage};
    EXPECT_TRUE(value.IsNumber());
    EXPECT_EQ(value.Number(), -5);
    // The element text reads the same 32 bits as unsigned: 4294967296 - 5 = 4294967291, while
    // Number() above keeps the sign. The extra parentheses around the vector keep the macro from
    // splitting its arguments at commas inside braces.
    EXPECT_EQ(Elements(value), (std::vector<std::string>{"4294967291"}));
    storage = 1;
    EXPECT_EQ(Elements(SettingValue{kKindBoolean, false, &storage}),
              (std::vector<std::string>{"1"}));
}

TEST(SettingValue, StringsShowTheirCharactersNulsAndAll) {
    StringStorage storage("");
    // The constructor's strcpy would stop at the NUL, so the three bytes and their length are set
    // by hand.
    std::memcpy(storage.buffer, "a\0b", 3);
    storage.rx.strlength = 3;
    const SettingValue value{kKindString, false, &storage.rx};
    EXPECT_FALSE(value.IsNumber());
    // The expected string needs its explicit length too; built from the literal alone it would be
    // just "a".
    EXPECT_EQ(value.Text(), std::string("a\0b", 3));
    EXPECT_EQ(Elements(value), (std::vector<std::string>{std::string("a\0b", 3)}));
}

TEST(SettingValue, ListsJoinWithBlanksAndGiveAnElementEach) {
    // A SettingValue carries a pointer but no count, so the omitted string at the end is what
    // marks the end of the list. Without it a walk would run past the array.
    RXSTRING list[] = {RexxString("NAME"), RexxString("TYPE"), RexxString("SIZE"), OmittedString()};
    const SettingValue strings{kKindStringList, false, list};
    EXPECT_EQ(strings.Text(), "NAME TYPE SIZE");
    EXPECT_EQ(Elements(strings), (std::vector<std::string>{"NAME", "TYPE", "SIZE"}));

    // The list ends at an entry with an omitted name. The numbers beside the names appear neither
    // in the text nor in the elements.
    DatatypeEntry types[] = {{RexxString("CHAR"), 2}, {RexxString("INT"), 1}, {OmittedString(), 0}};
    const SettingValue datatypes{kKindDatatypeList, false, types};
    EXPECT_EQ(datatypes.Text(), "CHAR INT");
    EXPECT_EQ(Elements(datatypes), (std::vector<std::string>{"CHAR", "INT"}));
}

// The two list kinds differ when the pointer is null: both give an empty text, but a string list
// has no elements while a datatype list gives one element that says so.
TEST(SettingValue, AbsentListsReadAsNothingOrNotSupported) {
    EXPECT_EQ(SettingValue({kKindStringList, false, nullptr}).Text(), "");
    EXPECT_TRUE(Elements(SettingValue{kKindStringList, false, nullptr}).empty());
    EXPECT_EQ(SettingValue({kKindDatatypeList, false, nullptr}).Text(), "");
    EXPECT_EQ(Elements(SettingValue{kKindDatatypeList, false, nullptr}),
              (std::vector<std::string>{"*** not supported ***"}));
}

// One attempted change: the storage starts as 7 or "old", and a refused change must leave exactly
// that in after.
struct ChangeCase {
    SettingKind kind;
    std::string_view text;  // a null data(): the value omitted
    int rc;
    const char *after;  // what the value shows afterwards
};

TEST(SettingValue, ChangesOrRefusesLeavingTheValueAsItWas) {
    // The cases below keep pointers to these characters, so both strings must outlive the array.
    // They sit on either side of the limit: 30 characters are accepted, 31 are refused.
    const std::string thirty(30, 'x'), thirtyOne(31, 'x');
    const ChangeCase cases[] = {
        {kKindInteger, "42", 0, "42"},
        {kKindInteger, "", 0, "0"},
        {kKindInteger, "2147483647", 0, "2147483647"},
        {kKindInteger, "2147483648", -kErrNotInteger, "7"},  // would read back negative
        {kKindInteger, "4294967297", -kErrNotInteger, "7"},  // would wrap to 1
        {kKindInteger, "-1", -kErrNotInteger, "7"},
        {kKindInteger, " 1", -kErrNotInteger, "7"},
        {kKindBoolean, "yes", 0, "1"},
        {kKindBoolean, "OFF", 0, "0"},
        {kKindBoolean, "maybe", -kErrNotBoolean, "7"},
        {kKindString, "new text", 0, "new text"},
        {kKindString, {}, 0, ""},
        {kKindString, thirty.c_str(), 0, thirty.c_str()},
        {kKindString, thirtyOne.c_str(), -kErrIdentifierTooLong, "old"},
        {kKindString, std::string_view("nil\0x", 5), -kErrNulInText, "old"},
    };
    for (const ChangeCase &c : cases) {
        // Fresh storage for each case, so that no accepted change carries over into the next row.
        int number = 7;
        StringStorage text("old");
        // The kind decides what the untyped pointer must refer to: an RXSTRING for a string, an
        // int for integers and booleans. A mismatch would not be caught by the compiler.
        SettingValue value{
            c.kind, false,
            c.kind == kKindString ? static_cast<void *>(&text.rx) : static_cast<void *>(&number)};
        // The test is on data() and not on the length, because "" and an omitted value both have
        // length 0 and only the latter has a null pointer.
        RXSTRING given = c.text.data() ? RexxString(c.text) : OmittedString();
        std::string named = c.text.data() ? std::string(c.text) : "(omitted)";
        EXPECT_EQ(value.ChangeOrReport(given), c.rc) << named;
        // Reads the storage directly, not through the value, to prove that the change arrived
        // there. A boolean therefore shows as a number: "yes" leaves 1.
        std::string shown = c.kind == kKindString ? text.Text() : std::to_string(number);
        EXPECT_EQ(shown, c.after) << named;
    }
}

TEST(SettingValue, ListsDoNotChange) {
    RXSTRING list[] = {RexxString("NAME"), OmittedString()};
    SettingValue value{kKindStringList, false, list};
    // The call returns 0 although nothing changes, so for a list a zero result does not mean that
    // the new text was taken.
    EXPECT_EQ(value.ChangeOrReport(RexxString("OTHER")), 0);
    EXPECT_EQ(value.Text(), "NAME");
}

TEST(InstallSQLVariableOrReport, NameIsCutToThirtyCharacters) {
    const std::string longName(40, 'L');
    int rc = 99, storage = 0;
    SQLVariable *node = InstallSQLVariableOrReport(&rc, longName.c_str(), nullptr, 0,
                                                   SettingValue{kKindBoolean, false, &storage}, 0);
    ASSERT_NE(node, nullptr);
    // Forty letters go in and thirty come back, one less than kSettingNameSize, which leaves room
    // for the terminator this conversion relies on.
    EXPECT_EQ(std::string(node->name), longName.substr(0, kSettingNameSize - 1));
    ReleaseSQLVariables(node);
}

TEST(InstallSQLVariableOrReport, LaterNodesGoDirectlyBehindTheHead) {
    int storage = 0;
    SQLVariable *head = InstallAll({"FIRST", "SECOND", "THIRD", "FOURTH"}, &storage);
    ASSERT_NE(head, nullptr);
    // The chain grows as FIRST; FIRST SECOND; FIRST THIRD SECOND; FIRST FOURTH THIRD SECOND. All
    // but the head therefore stand in reverse order of installation.
    EXPECT_EQ(Walk(head), (std::vector<std::string>{"FIRST", "FOURTH", "THIRD", "SECOND"}));
    // the back links mirror the forward ones
    EXPECT_EQ(head->previous, nullptr);
    // Trails one node behind the walk, so each back link is compared with the node just left;
    // after the loop it is the tail.
    SQLVariable *last = head;
    for (SQLVariable *node = head->next; node != nullptr; node = node->next) {
        EXPECT_EQ(node->previous, last) << node->name;
        last = node;
    }
    EXPECT_STREQ(last->name, "SECOND");
    EXPECT_EQ(ReleaseSQLVariables(head), nullptr);
}

TEST(FindSQLVariable, MatchesNamesExactly) {
    int storage = 0;
    SQLVariable *head = InstallAll({"DEBUG", "ROWLIMIT", "LONGLIMIT", "VERSION"}, &storage);
    struct Case {
        const char *name;
        bool found;
    };
    // The shortened and the lengthened ROWLIMIT would expose a comparison that stops at the end of
    // the shorter name, and the one with a blank shows that names are not trimmed.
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

// Installing a name again neither replaces nor refuses: the chain holds the values 1, 3, 2, and
// the lookup stops at the head with 1.
TEST(FindSQLVariable, FirstNodeOfTheNameInWalkOrder) {
    int rc = 0;
    int one = 1, two = 2, three = 3;
    SQLVariable *head = InstallSQLVariableOrReport(&rc, "X", nullptr, 0,
                                                   SettingValue{kKindInteger, false, &one}, 0);
    InstallSQLVariableOrReport(&rc, "X", head, 0, SettingValue{kKindInteger, false, &two}, 0);
    InstallSQLVariableOrReport(&rc, "X", head, 0, SettingValue{kKindInteger, false, &three}, 0);
    SQLVariable *found = FindSQLVariable(head, "X");
    EXPECT_EQ(found, head);
    EXPECT_EQ(found->value.Number(), 1);
    ReleaseSQLVariables(head);
}

TEST(ReleaseSQLVariables, EmptyListStaysEmpty) { EXPECT_EQ(ReleaseSQLVariables(nullptr), nullptr); }

// Literals cannot be freed, so texts that a node is to own need a heap copy; whoever takes the
// pointer has to free it.
char *HeapText(const char *text) {
    auto *copy = static_cast<char *>(MemAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Owned lists go with their nodes, and values a node does not own stay alone
// (freeing the stack storage below would abort); the leak checker and the
// sanitizer see what was missed or freed twice.
TEST(ReleaseSQLVariables, FreesTheValuesNodesOwn) {
    const char *attributes[] = {"NAME", "TYPE", "SIZE"};
    // Four zeroed entries for three texts: the last stays null and ends the list. The datatype
    // list below has its spare third entry for the same reason.
    auto *list = static_cast<RXSTRING *>(MemAllocZero(4 * sizeof(RXSTRING)));
    for (int i = 0; i < 3; ++i) {
        list[i].strptr = HeapText(attributes[i]);
        list[i].strlength = std::strlen(attributes[i]);
    }
    const char *types[] = {"CHAR", "INT"};
    auto *datatypes = static_cast<DatatypeEntry *>(MemAllocZero(3 * sizeof(DatatypeEntry)));
    for (int i = 0; i < 2; ++i) {
        datatypes[i].name.strptr = HeapText(types[i]);
        datatypes[i].name.strlength = std::strlen(types[i]);
    }
    int shared = 0;
    StringStorage sharedString("");

    int rc = 0;
    SQLVariable *head = InstallSQLVariableOrReport(&rc, "STRINGLIST", nullptr, 0,
                                                   SettingValue{kKindStringList, true, list}, 6);
    ASSERT_NE(head, nullptr);
    InstallSQLVariableOrReport(&rc, "DATATYPES", head, 0,
                               SettingValue{kKindDatatypeList, true, datatypes}, 7);
    // Marked as owned but with nothing to free, so the release has to cope with a null list.
    InstallSQLVariableOrReport(&rc, "OWNEDNOTHING", head, 0,
                               SettingValue{kKindStringList, true, nullptr}, 0);
    InstallSQLVariableOrReport(&rc, "SHARED", head, 1, SettingValue{kKindInteger, false, &shared},
                               0);
    InstallSQLVariableOrReport(&rc, "SHAREDSTRING", head, 1,
                               SettingValue{kKindString, false, &sharedString.rx}, 0);
    InstallSQLVariableOrReport(&rc, "COMPUTED", head, 0, SettingValue{kKindInteger, false, nullptr},
                               10);
    // The results of the later installs are not checked one by one; the count shows that all six
    // nodes are in the list before it is released.
    EXPECT_EQ(Walk(head).size(), 6u);
    EXPECT_EQ(ReleaseSQLVariables(head), nullptr);
}

}  // namespace
