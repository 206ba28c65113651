/*
 * settings.h - installed settings variables: the nodes of the global settings
 * list and of each connection's list, and the kinds of value they designate.
 * The table the lists are installed from belongs to the driver.
 */
#ifndef SQLCOMMON_SETTINGS_H
#define SQLCOMMON_SETTINGS_H

#include "rxpack/rexx_api.h"

enum SettingKind : unsigned char {
    kKindInteger = 0,      /* int */
    kKindString = 1,       /* RXSTRING over a buffer of the setting's own */
    kKindStringList = 2,   /* RXSTRING array ended by {0, null} */
    kKindBoolean = 3,      /* int holding 0 or 1 */
    kKindDatatypeList = 4, /* DatatypeEntry array ended by an all-zero entry */
};

/* Bit 0 of SQLVariable.flags: the node owns its value and frees it with itself. */
constexpr int kOwnsValue = 1;

constexpr int kSettingNameSize = 31;

struct DatatypeEntry {
    RXSTRING name;
    int typeCode;
};

struct SQLVariable {
    SQLVariable *next;
    SQLVariable *previous;
    char name[kSettingNameSize];
    unsigned char settable;
    unsigned char kind;
    int flags;
    void *value;
    int source;
};

/* The global settings list (empty before initialisation and after termination). */
extern SQLVariable *g_GlobalSettings;

/*
 * Creates a node and links it into the list: as its head when the list is
 * empty (the caller stores the head), else directly behind the head. Returns
 * the node, or null after reporting "out of memory" with *rc = -10.
 */
SQLVariable *InstallSQLVariable(int *rc, const char *name, SQLVariable *head, int settable,
                                int kind, int flags, void *value, int source);

/* The first node named exactly name, or null. */
SQLVariable *FindSQLVariable(SQLVariable *head, const char *name);

/* Frees the list (and the values its nodes own); returns the empty head. */
SQLVariable *ReleaseSQLVariables(SQLVariable *head);

/* Frees a value of the given kind allocated with MemAlloc (lists and their texts). */
void FreeSettingValue(int kind, void *value);

#endif
