/*
 * tail_table.h - keeping Regina's compound-variable tables from being rebuilt
 * over and over while the package sets many tails of one stem.
 *
 * Regina keeps the tails of a stem in a hash table whose hash sums the
 * (case-folded) character codes of the tail and the values of its digit
 * runs, so ID.212 and NAME.0 land together. It rebuilds the table when the
 * collisions it meets outgrow the accesses it has seen; a set through the
 * variable pool counts the collisions of its chain walk but not itself as an
 * access, so a long run of sets rebuilds the table every few sets and filling
 * a stem becomes quadratic (6 s for 8,000 rows of 4 columns, against
 * milliseconds in plain REXX). A fetch through the variable pool does count
 * as an access. Before each set the package therefore fetches STEM.0 (never
 * creating or changing anything) as often as the set is expected to collide:
 * about half the tails already set under that stem with the same hash, plus
 * one (one fetch per set is the least that keeps a plain fill linear; one
 * every second set is already too few). The counts live for one external
 * function call, which is what a fill from one result set is.
 */
#ifndef RXPACK_TAIL_TABLE_H
#define RXPACK_TAIL_TABLE_H

#include <cstddef>

/* Fetches STEM.0 of a compound name as often as its set is expected to collide. */
void PrepareTailSet(const char *name, std::size_t nameLength);

/* Forgets the counts: called at the start of every external function. */
void ResetTailCounts();

#endif
