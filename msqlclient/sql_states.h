// sql_states.h - the SQLSTATE of a failure told in mSQL's words.
//
// The embedded engine and an mSQL server report failures as mSQL's
// messages, without a code; PostgreSQL gives its own. So that a script can
// test one code on every engine, a message whose cause is known is given
// the code PostgreSQL gives for the same cause:
//
//   SQLSTATE  cause                        mSQL's message (start, or the part shown)
//   23505     unique violation             Non unique value for unique index
//   23502     not null violation           Field "f" cannot be null
//   42P01     unknown table                Unknown table "t"; Reference to un-selected table
//   42703     unknown column               Unknown field "f"; Unknown system variable "_x";
//                                          Bad order field
//   42883     unknown function             Unknown function 'f'
//   42601     syntax error                 syntax error. Line n near '...'
//   42P07     table exists                 Table "t" exists
//   42701     column named twice           Duplicate field name 'f'
//   42704     unknown index or sequence    Unknown index; Bad index name; No sequence defined
//   42710     sequence exists              ... already has a sequence
//   22007     bad date or time             Invalid date format; Invalid time format
//   22P02     bad value for the type       Literal value for 'f' is wrong type;
//                                          Invalid IPv4 format; Invalid cidr4 prefix format
//   42804     types cannot be compared     Bad type for comparison of 'f'
//   22003     number out of range          Numeric value outside field value range
//   3D000     unknown database             Unknown database "d"; No Database Selected;
//                                          Database "d" was dropped
//   25P01     no transaction               cannot commit (rollback) - no transaction
//                                          is active
//   55P03     lock not available           Database "d" is locked by another process
//   40001     transaction overtaken        ... was changed by another process since
//                                          this transaction read it
//   57014     statement cancelled          interrupted
//   0A000     feature not supported        The front end cannot translate ...
//   08006     connection lost              mSQL server has gone away; mSQL server did
//                                          not answer within ...
//   08001     no connection made           every failure to connect (kConnectFailedState)
//
// Any other message keeps "" (the package then reports ZZZZZ).
#ifndef MSQLCLIENT_SQL_STATES_H
#define MSQLCLIENT_SQL_STATES_H

#include <string_view>

namespace msql {

// The code of a failure to connect that gives none of its own.
inline constexpr const char *kConnectFailedState = "08001";

// The SQLSTATE of `message` by the table above, or "".
const char *SqlStateOfMessage(std::string_view message);

}  // namespace msql

#endif
