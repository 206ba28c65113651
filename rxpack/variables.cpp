// Setting the caller's variables and the result strings of external functions.
#include "rxpack/variables.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "rxpack/package.h"
#include "rxpack/package_state.h"
#include "rxpack/tail_table.h"
#include "support/memory.h"

namespace {
int Shown(std::size_t length) { return static_cast<int>(length < 49 ? length : 49); }

// The interpreter's allocator, which a fault-injection build can make fail
// like the package's own, so that the shortage of a long result is tested.
void *AllocateResult(std::size_t size) {
    if (MemShouldFail()) return nullptr;
    return RexxAllocateMemory(static_cast<ULONG>(size));
}

SHVBLOCK Request(unsigned char code, const char *name, std::size_t nameLength, const char *value,
                 std::size_t valueLength) {
    SHVBLOCK block{};
    block.shvcode = code;
    block.shvname.strptr = const_cast<char *>(name);
    block.shvname.strlength = nameLength;
    block.shvnamelen = nameLength;
    block.shvvalue.strptr = const_cast<char *>(value);
    block.shvvalue.strlength = valueLength;
    block.shvvaluelen = valueLength;
    return block;
}

bool Accepted(const SHVBLOCK &block) {
    return block.shvret == RXSHV_OK || block.shvret == RXSHV_NEWV;
}

bool IsSymbolChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '!' || c == '?' ||
           c == '@' || c == '#' || c == '$';
}

// The direct interface refuses a compound whose tail is not made of symbol
// characters (a column called COUNT(*)), although REXX itself allows any
// tail: `n = 'COUNT(*)'; q.n.1 = 5` is ordinary. Such a variable is set the
// way REXX sets it, through a symbolic name whose tail is a variable holding
// the wanted tail. That helper variable is restored (or dropped) at once, so
// no variable of the script's changes. A stem that is not a symbol of its own
// (an empty one) is refused for good.
constexpr char kTailHolder[] = "!DORVAK!TAIL";

int SetThroughSymbolicTail(const char *name, std::size_t nameLength, const char *value,
                           std::size_t valueLength) {
    std::string_view whole(name, nameLength);
    std::size_t dot = whole.find('.');
    if (dot == std::string_view::npos || dot == 0) return 1;
    for (char c : whole.substr(0, dot))
        if (!IsSymbolChar(c)) return 1;
    std::string_view tail = whole.substr(dot + 1);
    std::string symbolic = std::string(whole.substr(0, dot)) + "." + kTailHolder;

    char saved[256];
    SHVBLOCK fetch = Request(RXSHV_FETCH, kTailHolder, sizeof kTailHolder - 1, saved, sizeof saved);
    RexxVariablePool(&fetch);
    bool existed =
        fetch.shvret == RXSHV_OK;  // a longer saved value would be truncated: then do not touch it
    if (fetch.shvret & RXSHV_TRUNC) return 1;
    std::string previous(saved, existed ? fetch.shvvalue.strlength : 0);

    SHVBLOCK holder =
        Request(RXSHV_SET, kTailHolder, sizeof kTailHolder - 1, tail.data(), tail.size());
    RexxVariablePool(&holder);
    SHVBLOCK set = Request(RXSHV_SYSET, symbolic.data(), symbolic.size(), value, valueLength);
    if (Accepted(holder)) RexxVariablePool(&set);
    SHVBLOCK restore = existed
                           ? Request(RXSHV_SET, kTailHolder, sizeof kTailHolder - 1,
                                     previous.data(), previous.size())
                           : Request(RXSHV_DROPV, kTailHolder, sizeof kTailHolder - 1, nullptr, 0);
    RexxVariablePool(&restore);
    return Accepted(holder) && Accepted(set) ? 0 : 1;
}
}  // namespace

namespace {
void NoteSet(std::string_view name) {
    VariableWatch &watch = ThePackageState().watch;
    if (name.size() == watch.name.size()
            ? name == watch.name
            : name.size() == watch.stemLength &&
                  name == std::string_view(watch.name).substr(0, watch.stemLength))
        ++watch.epoch;
}
}  // namespace

VariableBatch::Entry &VariableBatch::Push(std::string_view prefix, std::string_view tail,
                                          const char *value, std::size_t valueLength) {
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry &entry = entries_[used_];
    entry.name.assign(prefix);
    if (!tail.empty()) {
        entry.name += '.';
        entry.name += tail;
    }
    const char *name = entry.name.data();
    std::size_t nameLength = entry.name.size();
    TraceInternalCall("SetRexxVariable", "%.*s,%d,%.*s,%d", static_cast<int>(nameLength), name,
                      static_cast<int>(nameLength), static_cast<int>(valueLength), value,
                      static_cast<int>(valueLength));
    if (PackageRecord() != nullptr && (PackageRecord()->RunFlags & kTraceVariables))
        TracePrintf("*DEBUG* Setting variable \"%.*s\" to \"%.*s\".\n", Shown(nameLength), name,
                    Shown(valueLength), value);
    entry.value = value;
    entry.valueLength = valueLength;
    entry.fetches = TailFetches{};
    return entry;
}

void VariableBatch::Add(const char *name, std::size_t nameLength, const char *value,
                        std::size_t valueLength, bool keepTable) {
    Entry &entry = Push(std::string_view(name, nameLength), {}, value, valueLength);
    if (keepTable) Keep(entry, PrepareTailSet(entry.name));
    ++used_;  // only a whole entry joins the group: running out of memory above leaves none
}

void VariableBatch::Add(std::string_view prefix, std::string_view tail, const char *value,
                        std::size_t valueLength, TailFetches fetches) {
    Keep(Push(prefix, tail, value, valueLength), fetches);
    ++used_;
}

void VariableBatch::Keep(Entry &entry, TailFetches fetches) { entry.fetches = fetches; }

int VariableBatch::Set(bool *created) {
    if (created != nullptr) *created = false;
    // The group is emptied first, so a failure below leaves no entry whose
    // value pointer outlives the value.
    const std::size_t used = used_;
    used_ = 0;
    if (used == 0) return 0;
    blocks_.clear();
    for (std::size_t i = 0; i < used; ++i) {
        const Entry &entry = entries_[i];
        // STEM.0 is the tail table's, which keeps it until the group is set.
        const std::string *stemZero = entry.fetches.stemZero;
        for (std::uint32_t k = 0; k < entry.fetches.count; ++k)
            blocks_.push_back(Request(RXSHV_FETCH, stemZero->data(), stemZero->size(), scratch_,
                                      sizeof scratch_));
        blocks_.push_back(Request(RXSHV_SET, entry.name.data(), entry.name.size(), entry.value,
                                  entry.valueLength));
    }
    for (std::size_t b = 0; b + 1 < blocks_.size(); ++b) blocks_[b].shvnext = &blocks_[b + 1];
    RexxVariablePool(blocks_.data());

    int rc = 0;
    std::size_t b = 0;
    const Entry *newest = nullptr;  // the group's last tail created
    const Entry *lastTail = nullptr;
    for (std::size_t i = 0; i < used; ++i) {
        const Entry &entry = entries_[i];
        const SHVBLOCK &set = blocks_[b += entry.fetches.count];
        ++b;
        NoteSet(entry.name);
        if (entry.fetches.stem != nullptr) lastTail = &entry;
        if (set.shvret & RXSHV_NEWV) {
            if (created != nullptr) *created = true;
            if (entry.fetches.stem != nullptr) newest = &entry;
        } else if (set.shvret == RXSHV_OK) {
            NoteTailExisted(entry.fetches);
        }
        if (Accepted(set)) continue;
        if (set.shvret != RXSHV_BADN || SetThroughSymbolicTail(entry.name.data(), entry.name.size(),
                                                               entry.value, entry.valueLength) != 0)
            rc = 1;
    }
    if (newest != nullptr)
        NoteTailGroup(newest->fetches, true, newest->name);
    else if (lastTail != nullptr)
        NoteTailGroup(lastTail->fetches, false, lastTail->name);
    return rc;
}

void StemZeroHold::Hold(std::string_view stem) {
    Release();
    std::string_view base = stem.substr(0, stem.find('.'));
    if (base.empty()) return;
    std::string name(base);
    name += ".0";
    // Unset and no default value: a fetch gives NEWV (a default would come
    // back as the value, and a drop would then take it from STEM.0).
    char value[1];
    SHVBLOCK fetch = Request(RXSHV_FETCH, name.data(), name.size(), value, sizeof value);
    RexxVariablePool(&fetch);
    if (!(fetch.shvret & RXSHV_NEWV) || (fetch.shvret & (RXSHV_BADN | RXSHV_MEMFL))) return;
    name_ = std::move(name);
    // Dropped again whatever the set did: a drop of what is not there is harmless.
    SHVBLOCK set = Request(RXSHV_SET, name_.data(), name_.size(), "0", 1);
    RexxVariablePool(&set);
    NoteSet(name_);
}

void StemZeroHold::Release() {
    if (name_.empty()) return;
    SHVBLOCK drop = Request(RXSHV_DROPV, name_.data(), name_.size(), nullptr, 0);
    RexxVariablePool(&drop);
    NoteSet(name_);
    name_.clear();
}

int SetRexxVariable(const char *name, std::size_t nameLength, const char *value,
                    std::size_t valueLength) {
    // Add joins only whole entries and Set empties the group first, so a
    // group of one is never left half built.
    VariableBatch &single = ThePackageState().single;
    single.Add(name, nameLength, value, valueLength);
    return single.Set();
}

int SetRexxVariable(const char *name, const char *value) {
    return SetRexxVariable(name, std::strlen(name), value, std::strlen(value));
}

void ReadRexxVariables(VariableRead *reads, std::size_t count) {
    SHVBLOCK blocks[8];
    for (std::size_t first = 0; first < count; first += std::size(blocks)) {
        std::size_t n = std::min(count - first, std::size(blocks));
        for (std::size_t i = 0; i < n; ++i) {
            VariableRead &read = reads[first + i];
            blocks[i] = Request(RXSHV_FETCH, read.name.data(), read.name.size(), read.value,
                                sizeof read.value);
            blocks[i].shvnext = i + 1 < n ? &blocks[i + 1] : nullptr;
        }
        RexxVariablePool(blocks);
        for (std::size_t i = 0; i < n; ++i) {
            VariableRead &read = reads[first + i];
            read.held = blocks[i].shvret == RXSHV_OK;  // a longer value comes back truncated
            read.length = read.held ? blocks[i].shvvalue.strlength : 0;
        }
    }
}

void WatchedVariable::Watch(std::string_view name) {
    name_.assign(name);
    valid_ = false;
    VariableWatch &watch = ThePackageState().watch;
    watch.name.assign(name);
    std::size_t dot = watch.name.find('.');
    watch.stemLength = dot == std::string::npos ? 0 : dot + 1;
    ++watch.epoch;
}

void WatchedVariable::Note(std::string_view text) {
    text_.assign(text);
    epoch_ = ThePackageState().watch.epoch;
    valid_ = true;
}

bool WatchedVariable::Holds(std::string_view text) {
    if (!valid_ || epoch_ != ThePackageState().watch.epoch) {
        VariableRead read;
        read.name = name_;
        ReadRexxVariables(&read, 1);
        if (!read.held) return false;
        Note(std::string_view(read.value, read.length));
    }
    return text_ == text;
}

void BeginVariableEpoch() { ++ThePackageState().watch.epoch; }

int RxReturnCounted(PRXSTRING result, const char *text, std::size_t length) {
    TraceInternalCall("RxReturnString", "%lx,%.*s", TraceAddr(result), static_cast<int>(length),
                      text);
    // The interpreter lends a buffer of 256 characters; never write past what it says it lent.
    if (length > kRexxResultBufferSize || length > result->strlength || result->strptr == nullptr) {
        auto *block = static_cast<char *>(AllocateResult(length + 1));
        if (block == nullptr) {
            std::fprintf(stderr, "Unable to allocate %d bytes for return string \"%.*s\"\n",
                         static_cast<int>(length), static_cast<int>(length), text);
            return 1;
        }
        result->strptr = block;
    }
    if (length > 0) std::memcpy(result->strptr, text, length);
    result->strlength = length;
    if (PackageRecord() != nullptr && (PackageRecord()->RunFlags & kTraceCalls)) {
        TracePrintf("++ Exit %s with value \"%.*s\"\n", PackageRecord()->FunctionName,
                    static_cast<int>(length), text);
        if (FILE *out = TraceOut()) std::fflush(out);
    }
    return 0;
}

int RxReturnString(PRXSTRING result, const char *text) {
    return RxReturnCounted(result, text, std::strlen(text));
}

int RxReturnNumber(PRXSTRING result, long number) {
    TraceInternalCall("RxReturnNumber", "%lx,%ld", TraceAddr(result), number);
    char *end = std::to_chars(result->strptr, result->strptr + kRexxResultBufferSize, number).ptr;
    result->strlength = static_cast<ULONG>(end - result->strptr);
    if (PackageRecord() != nullptr && (PackageRecord()->RunFlags & kTraceCalls)) {
        TracePrintf("++ Exit %s with value \"%ld\"\n", PackageRecord()->FunctionName, number);
        if (FILE *out = TraceOut()) std::fflush(out);
    }
    return 0;
}
