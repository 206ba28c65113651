// Named object tables: the hash, insertion at the head of a bucket, lookup of
// the newest record of a name, removal through the back links, and releasing
// a whole table while walking it.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msqldriver/object_table.h"

namespace {

struct Record {
    char name[32];  // the key comes first, as in every record kept in a table
    int tag;
};

Record *NewRecord(const std::string &name, int tag = 0) {
    auto *record = static_cast<Record *>(ObjAlloc(sizeof(Record)));
    if (record == nullptr) return nullptr;
    std::strncpy(record->name, name.c_str(), sizeof record->name - 1);
    record->tag = tag;
    return record;
}

// The hidden header in front of a record.
ObjHeader *Header(void *record) { return static_cast<ObjHeader *>(record) - 1; }

// count names that all hash to one bucket of a table of that size.
std::vector<std::string> NamesInBucket(int bucket, int size, std::size_t count) {
    std::vector<std::string> names;
    for (int i = 0; names.size() < count; ++i) {
        std::string name = std::string("N").append(std::to_string(i));
        if (ObjHash(name.c_str(), size) == bucket) names.push_back(name);
    }
    return names;
}

TEST(ObjHash, BucketOfAName) {
    struct Case {
        const char *name;
        int size;
        int bucket;
    };
    const Case cases[] = {
        {"SQL", kConnectionBuckets, 12},
        {"SQL", kStatementBuckets, 54},
        {"MIN", kConnectionBuckets, 4},
        {"MIN", kStatementBuckets, 231},
        {"S1", kConnectionBuckets, 9},
        {"S1", kStatementBuckets, 45},
        {"", kConnectionBuckets, 0},
        {"\xff", kStatementBuckets, 2},   // bytes count 0..255: 255 mod 253
        {"\x80", kConnectionBuckets, 9},  // 128 mod 17
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\" over " + std::to_string(c.size));
        EXPECT_EQ(ObjHash(c.name, c.size), c.bucket);
    }
}

TEST(ObjAlloc, RecordAndHeaderStartZero) {
    auto *bytes = static_cast<unsigned char *>(ObjAlloc(40));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(Header(bytes)->next, nullptr);
    EXPECT_EQ(Header(bytes)->backLink, nullptr);
    ObjFree(bytes);
}

TEST(ObjectTable, EmptyTableHoldsNothing) {
    ObjHeader *connections[kConnectionBuckets] = {};
    ObjHeader *statements[kStatementBuckets] = {};
    for (const char *name : {"SQL", "MIN", "S1", "DEFAULT", ""}) {
        EXPECT_EQ(ObjFind(name, connections, kConnectionBuckets), nullptr) << name;
        EXPECT_EQ(ObjFind(name, statements, kStatementBuckets), nullptr) << name;
    }
    for (int i = 0; i < kConnectionBuckets; ++i)
        EXPECT_EQ(ObjFirst(i, connections), nullptr) << "bucket " << i;
    for (int i = 0; i < kStatementBuckets; ++i)
        EXPECT_EQ(ObjFirst(i, statements), nullptr) << "bucket " << i;
}

TEST(ObjectTable, InsertedRecordIsFoundInItsBucket) {
    ObjHeader *table[kConnectionBuckets] = {};
    Record *sql = NewRecord("SQL");
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(ObjInsert(sql, table, kConnectionBuckets), sql);
    EXPECT_EQ(ObjFind("SQL", table, kConnectionBuckets), sql);
    EXPECT_EQ(ObjFind("sql", table, kConnectionBuckets), nullptr);  // names compare exactly
    EXPECT_EQ(ObjFind("SQ", table, kConnectionBuckets), nullptr);
    EXPECT_EQ(ObjFirst(12, table), sql);
    EXPECT_EQ(Header(sql)->backLink, &table[12]);
    EXPECT_EQ(ObjNext(sql), nullptr);
    for (int i = 0; i < kConnectionBuckets; ++i)
        if (i != 12) {
            EXPECT_EQ(ObjFirst(i, table), nullptr) << "bucket " << i;
        }
    ObjRemove(sql);
    ObjFree(sql);
}

TEST(ObjectTable, SameNameFindsTheNewestThenTheOlder) {
    ObjHeader *table[kStatementBuckets] = {};
    Record *older = NewRecord("S1", 1);
    Record *newer = NewRecord("S1", 2);
    ObjInsert(older, table, kStatementBuckets);
    ObjInsert(newer, table, kStatementBuckets);
    EXPECT_EQ(ObjFind("S1", table, kStatementBuckets), newer);
    ObjRemove(newer);
    EXPECT_EQ(ObjFind("S1", table, kStatementBuckets), older);
    ObjRemove(older);
    EXPECT_EQ(ObjFind("S1", table, kStatementBuckets), nullptr);
    EXPECT_EQ(table[45], nullptr);
    ObjFree(newer);
    ObjFree(older);
}

// Three records of one bucket, inserted a, b, c: the chain reads c, b, a.
class ChainTest : public testing::Test {
protected:
    void SetUp() override {
        names_ = NamesInBucket(kBucket, kConnectionBuckets, 3);
        for (int i = 0; i < 3; ++i) {
            records_[i] = NewRecord(names_[i], i);
            ASSERT_NE(records_[i], nullptr);
            ObjInsert(records_[i], table_, kConnectionBuckets);
        }
        a_ = records_[0], b_ = records_[1], c_ = records_[2];
    }
    void TearDown() override {
        for (Record *record : records_) {
            ObjRemove(record);
            ObjFree(record);
        }
    }
    // The chain of the bucket, head first.
    std::vector<Record *> Chain() {
        std::vector<Record *> chain;
        for (void *r = ObjFirst(kBucket, table_); r != nullptr; r = ObjNext(r))
            chain.push_back(static_cast<Record *>(r));
        return chain;
    }

    static constexpr int kBucket = 5;
    ObjHeader *table_[kConnectionBuckets] = {};
    std::vector<std::string> names_;
    Record *records_[3] = {};
    Record *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(ChainTest, NewestFirstWithBackLinks) {
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_, b_, a_}));
    EXPECT_EQ(Header(c_)->backLink, &table_[kBucket]);
    EXPECT_EQ(Header(b_)->backLink, &Header(c_)->next);
    EXPECT_EQ(Header(a_)->backLink, &Header(b_)->next);
    for (Record *r : {a_, b_, c_})
        EXPECT_EQ(ObjFind(r->name, table_, kConnectionBuckets), r) << r->name;
}

TEST_F(ChainTest, RemovingTheHeadUpdatesTheSlot) {
    ObjRemove(c_);
    EXPECT_EQ(table_[kBucket], Header(b_));
    EXPECT_EQ(Header(b_)->backLink, &table_[kBucket]);
    EXPECT_EQ(Chain(), (std::vector<Record *>{b_, a_}));
    EXPECT_EQ(ObjFind(c_->name, table_, kConnectionBuckets), nullptr);
    EXPECT_EQ(Header(c_)->next, nullptr);
    EXPECT_EQ(Header(c_)->backLink, nullptr);
    // the new head is unlinked through the slot it now points from
    ObjRemove(b_);
    EXPECT_EQ(Chain(), (std::vector<Record *>{a_}));
    EXPECT_EQ(Header(a_)->backLink, &table_[kBucket]);
}

TEST_F(ChainTest, RemovingAMiddleNodeJoinsItsNeighbours) {
    ObjRemove(b_);
    EXPECT_EQ(ObjNext(c_), a_);
    EXPECT_EQ(Header(a_)->backLink, &Header(c_)->next);
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_, a_}));
    EXPECT_EQ(ObjFind(b_->name, table_, kConnectionBuckets), nullptr);
    EXPECT_EQ(ObjFind(a_->name, table_, kConnectionBuckets), a_);
    // the successor is unlinked through its new back link
    ObjRemove(a_);
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_}));
    EXPECT_EQ(ObjNext(c_), nullptr);
}

TEST_F(ChainTest, RemovingTheTailEndsTheChainAtItsPredecessor) {
    ObjRemove(a_);
    EXPECT_EQ(ObjNext(b_), nullptr);
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_, b_}));
}

TEST_F(ChainTest, RemovingTheOnlyNodeEmptiesTheBucket) {
    ObjRemove(c_);
    ObjRemove(b_);
    ObjRemove(a_);
    EXPECT_EQ(table_[kBucket], nullptr);
    EXPECT_EQ(ObjFirst(kBucket, table_), nullptr);
    for (Record *r : {a_, b_, c_}) EXPECT_EQ(ObjFind(r->name, table_, kConnectionBuckets), nullptr);
}

TEST_F(ChainTest, RemovingARecordInNoTableIsHarmless) {
    ObjRemove(b_);
    ObjRemove(b_);  // a second time: it is in no table now
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_, a_}));
    Record *loose = NewRecord(names_[0]);  // same bucket, never inserted
    ObjRemove(loose);
    EXPECT_EQ(Chain(), (std::vector<Record *>{c_, a_}));
    EXPECT_EQ(table_[kBucket], Header(c_));
    ObjFree(loose);
}

TEST(ObjectTable, RecordNeverInsertedIsFreedAlone) {
    Record *record = NewRecord("DEFAULT");
    ASSERT_NE(record, nullptr);
    ObjFree(
        record);  // the leak checker and the sanitizer see whether header and record went together
}

TEST(ObjectTable, ReleasingWhileWalkingVisitsEachRecordOnce) {
    ObjHeader *table[kConnectionBuckets] = {};
    std::map<std::string, int> visits;
    // 60 names in three buckets, so that chains are long
    for (int bucket : {0, 7, 16})
        for (const std::string &name : NamesInBucket(bucket, kConnectionBuckets, 20)) {
            ObjInsert(NewRecord(name), table, kConnectionBuckets);
            visits[name] = 0;
        }
    ASSERT_EQ(visits.size(), 60u);
    for (int i = 0; i < kConnectionBuckets; ++i) {
        for (void *record = ObjFirst(i, table); record != nullptr;) {
            void *next = ObjNext(record);  // taken before the current one goes
            ++visits[static_cast<Record *>(record)->name];
            ObjRemove(record);
            ObjFree(record);
            record = next;
        }
    }
    EXPECT_EQ(visits.size(), 60u);  // no name that was never inserted
    for (const auto &[name, count] : visits) EXPECT_EQ(count, 1) << name;
    for (int i = 0; i < kConnectionBuckets; ++i) EXPECT_EQ(table[i], nullptr) << "bucket " << i;
}

}  // namespace
