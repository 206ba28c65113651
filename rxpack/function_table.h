/*
 * function_table.h - the table of the package's external functions and their
 * registration with the interpreter. The table itself belongs to the driver
 * flavour (its names carry the build's prefix); this layer only walks it.
 */
#ifndef RXPACK_FUNCTION_TABLE_H
#define RXPACK_FUNCTION_TABLE_H

#include "rxpack/rexx_api.h"

struct FunctionTableEntry {
    const char *ExternalName;      /* registered name, called by scripts */
    RexxFunctionHandler *Handler;  /* the function's code */
    const char *InternalName;      /* exported entry name; null ends the table */
    int LoadFlag;                  /* 0 on the LOADFUNCS entry, else 1 */
};

struct FunctionTable {
    const char *PackageName;            /* "dorvak" or "tessik" */
    const FunctionTableEntry *Entries;  /* ends with an all-null entry */
};

extern const FunctionTable g_FunctionTable;

/* Arguments that carry secrets (a password): shown masked in call traces. */
struct SecretArgument {
    const char *ExternalName;  /* null ends the list */
    unsigned long Index;       /* counted from 0 */
};
extern const SecretArgument g_SecretArguments[];

/* True when argument index of the function invoked as name is a secret. */
bool IsSecretArgument(const char *name, unsigned long index);

/* Calls visit(entry) for each entry in table order, up to the ending entry. */
template <typename Visit>
void ForEachFunction(Visit visit) {
    for (const FunctionTableEntry *entry = g_FunctionTable.Entries; entry->InternalName != nullptr; ++entry)
        visit(*entry);
}

/* Registers every entry; 0, or 1 at the first result other than 0, 10 or 30. */
int RegisterRxFunctions();

/* Deregisters every entry, reporting each result on standard error when report is set. Always 0. */
int DeregisterRxFunctions(bool report);

#endif
