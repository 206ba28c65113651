// definitions.h - tables and sequences in mSQL's own words: the type names
// of its definitions and the texts of CREATE TABLE and CREATE SEQUENCE, as
// an engine speaking mSQL's language runs them and as mSQL's dump writes
// them.
#ifndef MSQLCLIENT_DEFINITIONS_H
#define MSQLCLIENT_DEFINITIONS_H

#include <span>
#include <string>
#include <string_view>

#include "msqlclient/msql.h"

namespace msql {

// A type as a definition writes it: "CHAR(20)", "INT", "IPv4" (the names
// of mSQL's catalogue, IPv4 as its messages write it), the length only for
// the types that have one; "TEXT" for a code that is none of mSQL's.
std::string DefinitionTypeText(int type, int length);
// The code (msql.h) of a type name as a definition or a person writes it,
// in any case, CIDR and IPADDR included; 0 for a name mSQL does not know.
int DefinitionTypeCode(std::string_view name);
// Whether values of the type are texts, quoted in statements; false for
// the numbers. A code that is none of mSQL's is a text.
bool DefinitionTypeQuoted(int type);

// CREATE TABLE of `fields`, one field a line ("  name TYPE NOT NULL"),
// without a statement end.
std::string CreateTableText(std::string_view table, std::span<const m_field_def> fields);
// CREATE SEQUENCE ON table STEP step VALUE value, without a statement end.
std::string CreateSequenceText(std::string_view table, long long step, long long value);

}  // namespace msql

#endif
