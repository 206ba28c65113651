/*
 * variables.h - the only way the package talks to the caller's variables and
 * to the result string of an external function.
 */
#ifndef RXPACK_VARIABLES_H
#define RXPACK_VARIABLES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rxpack/rexx_api.h"

/*
 * Sets the variable name (upper case, taken literally) to value. Both are
 * counted; neither may be null. 0 on success, 1 when the interpreter refused.
 */
int SetRexxVariable(const char *name, std::size_t nameLength, const char *value,
                    std::size_t valueLength);

/*
 * A group of variables set with one call of the variable pool, as a row of
 * a result is: Add traces each as SetRexxVariable does and copies its name;
 * the value is only borrowed and must stay until Set. keepTable false leaves
 * out the fetches that keep Regina's stem table from being rebuilt (see
 * tail_table.h), for names known to exist already: re-setting one walks the
 * table without adding to it.
 */
class VariableBatch {
public:
    void Add(const char *name, std::size_t nameLength, const char *value, std::size_t valueLength,
             bool keepTable = true);
    /* Sets them all (each that the interpreter refuses is tried as SetRexxVariable would) and
     * empties the group: 0, or 1 when any was refused. *created tells whether any is new. */
    int Set(bool *created = nullptr);
    /* Empties the group without setting anything: a group that a failure
     * left half-built must not reach the next Set, its values may be gone. */
    void Clear() { used_ = 0; }

private:
    struct Entry {
        std::string name;
        std::string stemZero;
        const char *value = nullptr;
        std::size_t valueLength = 0;
        std::uint32_t fetches = 0;
    };
    std::vector<Entry> entries_;  // kept with their buffers from one group to the next
    std::size_t used_ = 0;
    std::vector<SHVBLOCK> blocks_;
    char scratch_[64];  // what the fetches read, which nothing uses
};

/* Convenience forms for terminated texts. */
int SetRexxVariable(const char *name, const char *value);

/*
 * True when the variable name (upper case, taken literally) is set, in the
 * caller's current scope, to exactly value. Not traced: it only decides
 * whether a variable needs writing.
 */
bool RexxVariableHolds(const char *name, const char *value);

/*
 * Sets the result to the terminated text. Texts longer than the interpreter's
 * buffer get memory from RexxAllocateMemory, which the interpreter takes over.
 * 0, or 1 when that memory cannot be had (the result is left untouched).
 */
int RxReturnString(PRXSTRING result, const char *text);

/* The same for a counted text, which may hold any bytes. */
int RxReturnCounted(PRXSTRING result, const char *text, std::size_t length);

/* Sets the result to the number in decimal. Always 0. */
int RxReturnNumber(PRXSTRING result, long number);

#endif
