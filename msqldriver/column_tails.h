/*
 * column_tails.h - the tails under which a result's columns are stored.
 */
#ifndef MSQLDRIVER_COLUMN_TAILS_H
#define MSQLDRIVER_COLUMN_TAILS_H

#include <string>
#include <vector>

#include "msqldriver/statement.h"

/*
 * One tail per column of the statement's result: the column's name in the
 * case its description holds it (upper case once ReadColumnNamesOrReport
 * read it), except that a name an earlier column already has, compared in
 * upper case, gets "_2", "_3", ..., the lowest number that makes a tail no
 * other column has. So no column's values overwrite another's:
 * `select t1.id, t2.id` fills STEM.ID.n and STEM.ID_2.n, and SQLDESCRIBE
 * reports id and id_2 for them.
 */
std::vector<std::string> DistinctColumnTails(const Statement *statement);

#endif
