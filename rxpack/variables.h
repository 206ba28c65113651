/*
 * variables.h - the only way the package talks to the caller's variables and
 * to the result string of an external function.
 */
#ifndef RXPACK_VARIABLES_H
#define RXPACK_VARIABLES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rxpack/rexx_api.h"
#include "rxpack/tail_table.h"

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
    /* Add for the name PREFIX.TAIL (PREFIX alone when tail is empty), formed in place, with the
     * fetches already prepared (PrepareTailSet from the stem and the tail's hash), for a
     * caller that hashes the part its names share once. */
    void Add(std::string_view prefix, std::string_view tail, const char *value,
             std::size_t valueLength, TailFetches fetches);
    /* Sets them all (each that the interpreter refuses is tried as SetRexxVariable would) and
     * empties the group: 0, or 1 when any was refused. *created tells whether any is new. */
    int Set(bool *created = nullptr);
    /* Empties the group without setting anything: a group that a failure
     * left half-built must not reach the next Set, its values may be gone. */
    void Clear() { used_ = 0; }

private:
    struct Entry {
        std::string name;
        const char *value = nullptr;
        std::size_t valueLength = 0;
        TailFetches fetches;
    };
    Entry &Push(std::string_view prefix, std::string_view tail, const char *value,
                std::size_t valueLength);
    static void Keep(Entry &entry, TailFetches fetches);
    std::vector<Entry> entries_; /* kept with their buffers from one group to the next */
    std::size_t used_ = 0;
    std::vector<SHVBLOCK> blocks_;
    char scratch_[64] = {}; /* what the fetches read, which nothing uses */
};

/*
 * Held over a fill of many numbered rows into a stem: from the row
 * kFromRow on, STEM.0 (STEM being what comes before the first dot of the
 * fill's stem) holds a value, because Regina fetches a variable that is
 * there in less time than one that is not, and the fill fetches STEM.0
 * about once a set (tail_table.h). Only an unset STEM.0 of a stem without a
 * default value is set, and it is dropped again when the hold ends, however
 * the fill ends: the script finds STEM.0 as it left it. Not traced; nothing
 * the script sees changes.
 */
class StemZeroHold {
public:
    /* Fewer rows make few fetches, if any: not worth the three calls. */
    static constexpr std::uint32_t kFromRow = 16;
    StemZeroHold() = default;
    StemZeroHold(const StemZeroHold &) = delete;
    StemZeroHold &operator=(const StemZeroHold &) = delete;
    ~StemZeroHold() { Release(); }
    /* Before the sets of row number of the fill into stem. */
    void BeforeRow(std::string_view stem, std::uint32_t number) {
        if (number == kFromRow) Hold(stem);
    }
    /* Drops STEM.0 if the hold set it. */
    void Release();

private:
    void Hold(std::string_view stem);
    std::string name_; /* STEM.0 while the hold set it */
};

/* Convenience forms for terminated texts. */
int SetRexxVariable(const char *name, const char *value);

/*
 * A read of a short variable. ReadRexxVariables fetches each name (upper
 * case, taken literally) in the caller's current scope, all in one call of
 * the variable pool: held is true when the variable is set to a value of at
 * most sizeof value characters, which is then in value. Not traced: the
 * reads only decide whether a variable needs writing.
 */
struct VariableRead {
    std::string_view name;
    bool held = false;
    std::size_t length = 0;
    char value[32];

    bool Holds(std::string_view text) const {
        return held && std::string_view(value, length) == text;
    }
};
void ReadRexxVariables(VariableRead *reads, std::size_t count);

/*
 * The watched variable: one (at a time) whose value, once read or written,
 * the package may trust for the rest of an external function call. The
 * epoch moves on at the start of every external function (the script ran in
 * between) and whenever the package sets that variable or its whole stem, so
 * a copy taken in the current epoch is still what the caller's variable
 * holds.
 */
class WatchedVariable {
public:
    /* Makes name (upper case, taken literally) the watched variable, with no copy. */
    void Watch(std::string_view name);
    const std::string &Name() const { return name_; }
    bool Watching() const { return !name_.empty(); }
    /* Stops watching: the next Watch names the variable again. */
    void Stop() { name_.clear(), valid_ = false; }
    /* The variable holds text now (the package read or wrote it). */
    void Note(std::string_view text);
    void Forget() { valid_ = false; }
    /* True when the variable holds text: from the copy while it is trusted,
     * else read (and noted) from the variable pool; false when it is unset. */
    bool Holds(std::string_view text);

private:
    std::string name_;
    std::string text_;
    std::uint64_t epoch_ = 0;
    bool valid_ = false;
};

/* A new epoch: called at the start of every external function. */
void BeginVariableEpoch();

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
