// catalog.h - what the front end needs to know about the database a
// statement runs against: its tables with their fields' mSQL types, its
// indexes and sequences. Names are compared case-sensitively, as mSQL does.
#ifndef MSQLCLIENT_MSQLSQL_CATALOG_H
#define MSQLCLIENT_MSQLSQL_CATALOG_H

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/sqlite/msqlsql/types.h"

namespace msql::lang {

struct FieldInfo {
    std::string name;
    ColumnType type;
    bool notNull = false;
    bool hasDefault = false;  // a default of plain SQLite SQL fills it when left out
    bool decimals = false;    // a REAL whose literals' decimals are kept beside it
    std::string stored = {};  // SQLite's name of it, when not `name` (see CaseStoredName)

    const std::string &Stored() const { return stored.empty() ? name : stored; }
};

struct TableInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    bool keyed = false;  // a primary key of its own (plain SQLite SQL), maybe the rowid's alias
    std::string stored = {};  // SQLite's name of it, when not `name` (see CaseStoredName)

    const std::string &Stored() const { return stored.empty() ? name : stored; }

    // The field named exactly `name`, or null.
    const FieldInfo *Field(std::string_view name) const;
};

// mSQL's names are case-sensitive, SQLite's are not. A table made while the
// database has one whose name differs from it in case only, and a field
// defined after one of its table's that does, is stored as
// CaseStoredName(name): the name, ':' and per character 1 for a capital
// letter, 0 for anything else ("Emp" is "Emp:100"), which no other case of
// the name shares. Others keep their names, as before the front end.
std::string CaseStoredName(std::string_view name);
// mSQL's name of the table or field SQLite calls `stored`.
std::string_view ShownName(std::string_view stored);

// mSQL names indexes per table, SQLite per database: the index `index` of
// `table` is "table.index" in SQLite (a dot being in no name of mSQL's).
// Indexes made otherwise keep their names.
std::string IndexStoredName(std::string_view table, std::string_view index);
// mSQL's name of the index SQLite calls `stored` on `table`.
std::string_view IndexShownName(std::string_view table, std::string_view stored);

// mSQL shows a REAL with as many decimals as the literal it was stored
// from, which a double does not keep. A REAL field made by CREATE TABLE
// has beside it, right after it, a column DecimalsName(field) declared
// kDecimalsDeclared holding that number (NULL for a value computed, shown
// in its shortest form). mSQL's statements, the field lists and `*` do not
// show it; tables made before it, or by plain SQL, have none.
inline constexpr std::string_view kDecimalsDeclared = "MSQL_DECIMALS";
std::string DecimalsName(std::string_view field);  // a ':' is in no name of mSQL's
// Whether a column declared as `declared` (may be null) is such a column.
bool IsDecimalsColumn(const char *declared);

// A version of a database's schema no one has read (a read one is never
// negative).
inline constexpr long long kSchemaVersionUnread = -1;

class Catalog {
public:
    virtual ~Catalog() = default;
    // True once the statement being translated is to stop (a signal): the
    // translation then fails with "interrupted". `stop` may be null.
    void StopOn(const std::atomic<bool> *stop) { stop_ = stop; }
    bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }
    const std::atomic<bool> *StopFlag() const { return stop_; }
    // The table named exactly `name`, or null when there is none. The
    // pointer stays valid for the life of the catalog.
    virtual const TableInfo *Table(std::string_view name) = 0;
    // Whether a table's name differs from `name` in case only.
    virtual bool HasTableInOtherCase(std::string_view name) = 0;
    // Whether `table` has the index `index` (by mSQL's name of it).
    virtual bool HasIndex(std::string_view table, std::string_view index) = 0;
    // SQLite's name of the index `index` of `table`, which HasIndex.
    virtual std::string StoredIndex(std::string_view table, std::string_view index) {
        return IndexStoredName(table, index);
    }
    virtual bool HasSequence(std::string_view table) = 0;
    // Whether the database has triggers other than the front end's own.
    virtual bool HasPlainTriggers() { return false; }

private:
    const std::atomic<bool> *stop_ = nullptr;
};

// The table that keeps the sequences: one row per table that has one.
inline constexpr std::string_view kSequenceTable = "_msql_sequence";

// A sequence's values and steps are mSQL's UINT: 0 to this.
inline constexpr long long kSequenceMax = 4294967295LL;

// The table that keeps, per table, the highest row number ever deleted
// from it, which mSQL does not give to a row again.
inline constexpr std::string_view kRowidTable = "_msql_rowid";

// The start of the name of the table that keeps the Unix time each row of
// a table made by CREATE TABLE was last written (mSQL's _timestamp), by
// row number, filled by that table's triggers.
inline constexpr std::string_view kStampTable = "_msql_stamps_";

// The start of the names of those triggers.
inline constexpr std::string_view kStampTrigger = "_msql_stamp_";

// Why `name` cannot be a name of a user's statement: the front end's own
// tables and triggers begin with "_msql_" (in any case), and its hidden
// columns ("field:decimals") and the stored names of tables beside one in
// another case ("T:1") hold a ':'. Empty for a name free to use.
std::string ReservedNameRefusal(std::string_view name);

// Whether ReservedNameRefusal refuses `name`, without making its message:
// for where nothing may be allocated.
bool IsReservedName(std::string_view name);

}  // namespace msql::lang

#endif
