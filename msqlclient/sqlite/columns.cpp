// columns.cpp - field descriptions and value text for SQLite columns.
#include "msqlclient/sqlite/columns.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/catalog.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sqlite/msqlsql/values.h"
#include "msqlclient/sqlite/real_text.h"
#include "msqlclient/sqlite/handles.h"

namespace msql {
namespace {

// Describes the columns of a prepared SQLite statement as mSQL fields and writes their values as
// text. The ColumnReader constructor settles once per column what the statement's metadata, the
// translation's report and the cached ColumnFacts say of it. StoreRow then formats each row by
// that plan into the builder and notes in every column's ValueSummary what it saw. Fields reads
// those notes, so it has to follow the last row, and Restart has to come before the statement is
// run again.
std::string Text(const char *text) { return text ? std::string(text) : std::string(); }

// Room a value of each kind may need: an int64, the shortest double (at most
// 24 characters), a double with two fixed decimals (up to 309 digits).
constexpr std::size_t kIntegerRoom = 24;
constexpr std::size_t kRealRoom = 32;
// The sign, 309 digits, the point and two decimals make 313 characters. The callers take the end
// pointer of to_chars without looking at its error code, so the room must always suffice.
constexpr std::size_t kMoneyRoom = 330;

// The columns of `table` in `schema` that are part of a unique index.
// Failures only lose the flag, so they are not reported.
std::set<std::string> UniqueColumns(sqlite3 *db, const std::string &schema,
                                    const std::string &table) {
    // Joins each unique index of the table with its columns. A column counts even when the index
    // has others: UNIQUE (a, b) gives both a and b.
    static const char kQuery[] =
        "SELECT ii.name FROM pragma_index_list(?1, ?2) AS il, pragma_index_info(il.name, ?2) AS ii"
        " WHERE il.\"unique\"";
    std::set<std::string> columns;
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, kQuery, -1, &raw, nullptr) != SQLITE_OK) return columns;
    // Finalized also when an insert throws: an unfinalized statement would
    // keep the whole connection from closing.
    SqliteStatement statement(raw);
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so both strings must outlive
    // the statement. Note the order: ?1 is the table and ?2 the schema, the reverse of the
    // parameters.
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(raw, 2, schema.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        // The name is NULL where the index covers an expression or the rowid instead of a column.
        if (const unsigned char *name = sqlite3_column_text(raw, 0))
            columns.insert(reinterpret_cast<const char *>(name));
    }
    return columns;
}

}  // namespace

// With version 7 kept, Begin(7) leaves the main tables in place and drops the others, whose
// changes this number does not show. Begin(8) or Begin(-1) drops them all. The declared types stay
// either way, since their meaning depends on the type's text alone.
void ColumnFacts::Begin(long long schemaVersion) {
    if (schemaVersion < 0 || schemaVersion != version_) {
        tables_.clear();
    } else {
        std::erase_if(tables_, [](const auto &entry) { return entry.first.first != "main"; });
    }
    version_ = schemaVersion;
}

// Fills the cache at two levels: the first column asked of a table runs the index query for the
// whole table, and each column's metadata is looked up once, when it is first asked for.
int ColumnFacts::Flags(sqlite3 *db, const char *schema, const char *table, const char *column) {
    auto key = std::make_pair(std::string(schema), std::string(table));
    auto found = tables_.find(key);
    if (found == tables_.end())
        found = tables_.emplace(key, Table{UniqueColumns(db, key.first, key.second), {}}).first;
    Table &facts = found->second;
    auto known = facts.flags.find(std::string_view(column));
    if (known != facts.flags.end()) return known->second;
    int flags = facts.unique.count(column) ? UNIQUE_FLAG : 0;
    int notNull = 0, primaryKey = 0;
    // A column declared INTEGER PRIMARY KEY is the rowid and has no entry in the index list, so
    // only primaryKey reveals that it is unique. If the lookup fails, the flags found so far are
    // cached as they are.
    if (sqlite3_table_column_metadata(db, schema, table, column, nullptr, nullptr, &notNull,
                                      &primaryKey, nullptr) == SQLITE_OK) {
        if (notNull) flags |= NOT_NULL_FLAG;
        if (primaryKey) flags |= UNIQUE_FLAG;
    }
    facts.flags.emplace(column, flags);
    return flags;
}

// The reference may dangle after a later call, which can empty the map. Copy what is needed before
// asking for the next type, as the ColumnReader constructor does.
const ColumnFacts::Declared &ColumnFacts::Of(const char *declared) {
    auto read = [](const char *text) {
        return Declared{MapDeclaredType(text), lang::StoredFormType(text),
                        lang::IsDecimalsColumn(text)};
    };
    // A null pointer cannot be looked up as a string_view, so the answer for columns without a
    // declared type has a place of its own.
    if (!declared) {
        if (!undeclaredRead_) undeclared_ = read(nullptr), undeclaredRead_ = true;
        return undeclared_;
    }
    auto found = declared_.find(std::string_view(declared));
    if (found == declared_.end()) {
        // Starting afresh at 256 types bounds the memory. A type dropped here is just read again
        // when next met.
        if (declared_.size() == kMostDeclared) declared_.clear();
        found = declared_.emplace(declared, read(declared)).first;
    }
    return found->second;
}

void ColumnFacts::Clear() {
    tables_.clear();
    version_ = -1;
}

// Settles each column in order: first its type, then whether it is a hidden decimals column, then
// its name, table and flags. A decimals column looks back at the column before it, so the loop
// must run from left to right.
ColumnReader::ColumnReader(sqlite3 *db, sqlite3_stmt *statement, ColumnFacts &facts,
                           const std::vector<lang::ResultColumn> &reported)
    : statement_(statement) {
    int count = sqlite3_column_count(statement);
    columns_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Column &column = columns_[static_cast<std::size_t>(i)];
        column.field.name = Text(sqlite3_column_name(statement, i));
        const ColumnFacts::Declared &declared = facts.Of(sqlite3_column_decltype(statement, i));
        column.declared = declared.type;
        column.money = !column.declared.fromValues && column.declared.type == MONEY_TYPE;
        column.form = declared.form;
        const lang::ResultColumn *mine = lang::ResultColumnOf(reported, count, i);
        bool decimals = declared.decimals;
        column.hidden = (mine && mine->hidden) || decimals;
        if (decimals && !mine && i > 0) {
            // Right after its REAL, as a `*` of SQL beyond mSQL's gives it.
            const char *real = sqlite3_column_origin_name(statement, i - 1);
            const char *origin = sqlite3_column_origin_name(statement, i);
            const char *table = sqlite3_column_table_name(statement, i - 1);
            const char *same = sqlite3_column_table_name(statement, i);
            // Pairs the two only if they come from a table of the same name and the name fits, so
            // a neighbour from another table of a join is left alone. Pairing already set from the
            // translation's report is kept.
            if (real && origin && table && same && std::strcmp(table, same) == 0 &&
                lang::DecimalsName(real) == origin &&
                columns_[static_cast<std::size_t>(i - 1)].decimalsAt < 0)
                columns_[static_cast<std::size_t>(i - 1)].decimalsAt = i;
        }
        if (column.hidden) continue;
        // StoreValue reads the statement's column at this index, so one past the last column is
        // not taken over. A negative index passes and means no decimals.
        if (mine && mine->decimalsAt < count) column.decimalsAt = mine->decimalsAt;
        // A type the translation reports replaces the one SQLite declares, and the table's facts
        // are not consulted: NOT NULL is the one flag such a column can get.
        if (mine && mine->code) {
            column.declared = {mine->code, mine->length, mine->length < 0, false};
            column.field.table = mine->table;
            if (mine->notNull) column.field.flags |= NOT_NULL_FLAG;
            continue;
        }
        const char *table = sqlite3_column_table_name(statement, i);
        const char *origin = sqlite3_column_origin_name(statement, i);
        const char *schema = sqlite3_column_database_name(statement, i);
        if (!table || !origin || !schema) continue;  // an expression
        if (std::strcmp(schema, "main") != 0) reusable_ = false;
        // A field stored beside another case of its name, read by SQL that
        // did not name it.
        if (column.field.name == origin) column.field.name = lang::ShownName(origin);
        // mSQL names a field read through an alias with the alias.
        column.field.table = mine && !mine->table.empty() ? std::string(mine->table)
                                                          : std::string(lang::ShownName(table));

        column.field.flags |= facts.Flags(db, schema, table, origin);
    }
}

// Only the notes on values go. Kept, a longest value of 40 bytes from one run would still set the
// field's length in the next, whose values may all be shorter.
void ColumnReader::Restart() {
    for (Column &column : columns_) column.values = ValueSummary{};
}

// Skips the same hidden columns as Fields, so that a row's values and the field list line up. On
// failure the row is left without its EndRow.
bool ColumnReader::StoreRow(ResultBuilder &builder) {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (!columns_[i].hidden && !StoreValue(static_cast<int>(i), columns_[i], builder))
            return false;
    builder.EndRow();
    return true;
}

// Writes fixed notation: 1.5 with three decimals becomes "1.500" and counts as 5 characters. The
// room grows with the decimals because kMoneyRoom allows for just two.
bool ColumnReader::StoreDecimals(int index, int decimals, Column &column, ResultBuilder &builder) {
    std::size_t room = kMoneyRoom + static_cast<std::size_t>(decimals);
    char *place = builder.ReserveValue(room);
    if (!place) return false;
    char *end = std::to_chars(place, place + room, sqlite3_column_double(statement_, index),
                              std::chars_format::fixed, decimals)
                    .ptr;
    std::size_t length = static_cast<std::size_t>(end - place);
    builder.CommitValue(length);
    column.values.sawReal = true;
    if (length > column.values.longest) column.values.longest = length;
    return true;
}

// Tries the forms from the most specific to the plainest: a REAL with kept decimals, then a type
// with a stored form of its own, then SQLite's storage class of this very value, which may differ
// from row to row.
bool ColumnReader::StoreValue(int index, Column &column, ResultBuilder &builder) {
    std::size_t length = 0;
    if (column.decimalsAt >= 0 && sqlite3_column_type(statement_, index) == SQLITE_FLOAT &&
        sqlite3_column_type(statement_, column.decimalsAt) == SQLITE_INTEGER) {
        // As many decimals as the literal it was stored from.
        sqlite3_int64 decimals = sqlite3_column_int64(statement_, column.decimalsAt);
        // A count out of range falls through to the ordinary formatting, which also keeps the
        // reserved room bounded.
        if (decimals >= 0 && decimals <= lang::kMostDecimals)
            return StoreDecimals(index, static_cast<int>(decimals), column, builder);
    }
    if (column.form && lang::ColumnText(statement_, index, column.form, formed_)) {
        if (!builder.AppendValue(formed_.data(), formed_.size())) return false;
        if (formed_.size() > column.values.longest) column.values.longest = formed_.size();
        column.values.sawText = true;
        return true;
    }
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_NULL:
            // Returns before the summary is touched, so NULLs have no say in a type or length
            // taken from the values.
            return builder.AppendNull();
        case SQLITE_INTEGER: {
            char *place = builder.ReserveValue(kIntegerRoom + 3);
            if (!place) return false;
            char *end =
                std::to_chars(place, place + kIntegerRoom, sqlite3_column_int64(statement_, index))
                    .ptr;
            // A whole amount gets its decimals as text: 5 becomes "5.00". The three extra
            // characters reserved above are for this.
            if (column.money) end = std::copy_n(".00", 3, end);
            length = static_cast<std::size_t>(end - place);
            builder.CommitValue(length);
            column.values.sawInteger = true;
            break;
        }
        case SQLITE_FLOAT: {
            double value = sqlite3_column_double(statement_, index);
            std::size_t room = column.money ? kMoneyRoom : kRealRoom;
            char *place = builder.ReserveValue(room);
            if (!place) return false;
            char *end =
                column.money
                    ? std::to_chars(place, place + room, value, std::chars_format::fixed, 2).ptr
                    : RealText(place, place + room, value);
            length = static_cast<std::size_t>(end - place);
            builder.CommitValue(length);
            column.values.sawReal = true;
            break;
        }
        default: {  // text, and blobs as their bytes
            const char *text =
                reinterpret_cast<const char *>(sqlite3_column_text(statement_, index));
            // Asked after sqlite3_column_text, which may convert the value and so change its size.
            // Appending by this count keeps zero bytes inside a value.
            std::size_t bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
            if (!text) {
                // Only a failed conversion leaves a non-NULL value without text.
                if (sqlite3_errcode(sqlite3_db_handle(statement_)) == SQLITE_NOMEM) return false;
                bytes = 0;
                text = "";
            }
            if (!builder.AppendValue(text, bytes)) return false;
            length = bytes;
            column.values.sawText = true;
            break;
        }
    }
    if (length > column.values.longest) column.values.longest = length;
    return true;
}

std::vector<FieldSpec> ColumnReader::Fields() const {
    std::vector<FieldSpec> fields;
    fields.reserve(columns_.size());
    for (const Column &column : columns_) {
        if (column.hidden) continue;
        // Works on a copy, so the column's own description stays as the constructor made it and a
        // reused reader starts each run from the same one.
        FieldSpec field = column.field;
        if (column.declared.fromValues) {
            TypeFromValues(column.values, field.type, field.length);
        } else {
            field.type = column.declared.type;
            field.length = column.declared.length;
            if (column.declared.lengthFromValues) {
                std::size_t longest = column.values.longest;
                // Capped because the field's length is an int while the longest value is counted
                // as a size_t.
                field.length = longest > INT_MAX ? INT_MAX : static_cast<int>(longest);
            }
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace msql
