// The types a PostgreSQL connection announces are exactly those its columns
// can read as: every OID and modifier maps to an announced type, and every
// announced type is reached by some column.
#include <gtest/gtest.h>

#include <set>

#include "msqlclient/msql.h"
#include "msqlclient/postgres/type_oids.h"

namespace {

// Past the highest OID of PostgreSQL's built-in types.
constexpr unsigned kOidsTried = 20000;

TEST(PgGivesType, AnnouncesExactlyTheMappedTypes) {
    std::set<int> reached;
    for (unsigned oid = 0; oid < kOidsTried; ++oid) {
        for (int typmod : {-1, 0, 4, 14}) {
            for (const char *value : {"10.0.0.1", "::1"}) {
                msql::PgColumnType column = msql::MapPgType(oid, typmod);
                if (column.addressFamily) msql::NoteAddress(column, value);
                ASSERT_TRUE(msql::PgGivesType(column.type))
                    << "oid " << oid << " reads as type " << column.type;
                reached.insert(column.type);
            }
        }
    }
    for (int type = 0; type <= ANY_TYPE; ++type)
        EXPECT_EQ(msql::PgGivesType(type), reached.count(type) == 1) << "type " << type;
}

}  // namespace
