// pg_mapping.h - mSQL's types on PostgreSQL, both ways: the columns and
// sequences a load makes, and what a dump reads back of them from the
// server's catalogue. A load gives every column a comment naming its mSQL
// type ("mSQL type MONEY"), from which a dump gives the same type back.
#ifndef TOOLS_MSQLADMIN_PG_MAPPING_H
#define TOOLS_MSQLADMIN_PG_MAPPING_H

#include <string>
#include <vector>

#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/dump_format.h"

namespace admin::pg {

// The engine name msqlGetEngineInfo gives for PostgreSQL.
bool IsPostgres(const m_engine_info &engine);

// CREATE TABLE of `statement` in PostgreSQL's types.
std::string CreateTable(const dump::Statement &statement);
// The comments naming the fields' mSQL types, one statement a field.
std::vector<std::string> TypeComments(const dump::Statement &statement);
// The sequence of `statement` (CREATE SEQUENCE ON): TABLE_seq, whose next
// value is the mSQL sequence's value.
std::string CreateSequence(const dump::Statement &statement);

// What the catalogue says of a table's columns beyond msqlListFields.
struct Column {
    std::string type;  // as PostgreSQL writes it: "jsonb", "numeric(12,2)"
    std::string comment;
};

// The columns of `table`, in their order; false having told why.
bool ReadColumns(const Session &session, const std::string &table, std::vector<Column> &columns);

// `fields` (as msqlListFields gave them) with the mSQL types the comments
// of `columns` name; a line "# ..." for each field written as TEXT whose
// PostgreSQL type has no mSQL counterpart, added to `notes`.
void RestoreTypes(std::vector<dump::Field> &fields, const std::vector<Column> &columns,
                  std::string &notes);

// The sequence a load made for `table`; false having told why, and
// `found` false when there is none.
bool ReadSequence(const Session &session, const std::string &table, bool &found, long long &step,
                  long long &value);

}  // namespace admin::pg

#endif
