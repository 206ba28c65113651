/*
 * object_table.h - small fixed-size hash tables of named records
 * (connections: 17 buckets, statements: 253).
 *
 * A record that may go into a table is allocated here, with a hidden header
 * {next, backLink} in front of it; backLink is the address of the pointer
 * that points at the node, so a record is unlinked without knowing its table.
 * A record's first member is its terminated name, the key. Tables never
 * allocate or free records: the owner removes a record, then frees it.
 */
#ifndef MSQLDRIVER_OBJECT_TABLE_H
#define MSQLDRIVER_OBJECT_TABLE_H

#include <cstddef>

struct ObjHeader {
    ObjHeader *next;
    ObjHeader **backLink; /* null while the record is in no table */
};

constexpr int kConnectionBuckets = 17;
constexpr int kStatementBuckets = 253;

void *ObjAlloc(std::size_t size); /* zero-filled record, or null */
void ObjFree(void *record);       /* the record must be in no table */
void *ObjInsert(void *record, ObjHeader **table,
                int size);    /* at the head of its bucket; returns record */
void ObjRemove(void *record); /* unlinks; a record in no table is left alone */
void *ObjFind(const char *name, ObjHeader **table,
              int size);                      /* newest record of that exact name, or null */
void *ObjFirst(int index, ObjHeader **table); /* head of bucket index, or null */
void *ObjNext(void *record);                  /* next record of the same chain, or null */

/* The bucket of a name: h = (h * 3 + byte) mod size over the name's bytes. */
int ObjHash(const char *name, int size);

#endif
