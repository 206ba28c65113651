// lock_waits.cpp - how the embedded engine waits for other processes: one
// deadline for all the waits of a call, seen by interrupts; the write lock
// of a script's transaction taken when the transaction begins; the message
// of a wait given up.
//
// SQLite calls the busy handler only while a connection holds no read
// transaction: a transaction that has read (the front end reads the schema
// before every statement) and then writes gets SQLITE_BUSY at once, without
// waiting, while another process holds the write lock. So a script's BEGIN
// becomes BEGIN IMMEDIATE before a first statement that may write, and a
// write within a transaction already reading tries again for the lock
// within the same deadline (it then fails as soon as the other process has
// committed, its snapshot being behind: SQLITE_BUSY_SNAPSHOT).
#include <strings.h>

#include <cctype>
#include <string>
#include <thread>

#include "msqlclient/sql_filler.h"
#include "msqlclient/sqlite/sqlite_engine.h"

namespace msql {
namespace {

using Clock = std::chrono::steady_clock;

// The word at `text` (letters and '_'), and `text` moved past it and the
// filler after it.
std::string_view NextWord(std::string_view &text) {
    std::size_t length = 0;
    while (length < text.size() &&
           (std::isalpha(static_cast<unsigned char>(text[length])) || text[length] == '_'))
        ++length;
    std::string_view word = text.substr(0, length);
    text = SkipFiller(text.substr(length));
    return word;
}

bool Is(std::string_view word, std::string_view keyword) {
    return word.size() == keyword.size() &&
           strncasecmp(word.data(), keyword.data(), word.size()) == 0;
}

// What a statement does to the transaction the script opens.
enum class Control { kOther, kBegin, kEnd };

Control ControlOf(std::string_view text, bool &mayWrite) {
    std::string_view first = NextWord(text);
    std::string_view second = NextWord(text);
    std::string_view third = NextWord(text);
    mayWrite = !(Is(first, "SELECT") || Is(first, "VALUES") || Is(first, "EXPLAIN") ||
                 Is(first, "PRAGMA"));
    if (Is(first, "BEGIN") && !Is(second, "IMMEDIATE") && !Is(second, "EXCLUSIVE"))
        return Control::kBegin;
    if (Is(first, "COMMIT") || Is(first, "END")) return Control::kEnd;
    if (Is(first, "ROLLBACK") && !Is(second, "TO") && !Is(third, "TO")) return Control::kEnd;
    return Control::kOther;
}

}  // namespace

void SqliteEngine::StartWaits() {
    waitStart_ = {};
    waited_ = {};
}

bool SqliteEngine::WaitForLock(int attempt) {
    Clock::time_point now = Clock::now();
    if (waitStart_ == Clock::time_point{}) waitStart_ = now;
    waited_ = now - waitStart_;
    if (interrupted_.load() || waited_ >= std::chrono::milliseconds(kBusyTimeoutMs)) return false;
    // Short sleeps first: most locks are held for a commit's moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : 10));
    return !interrupted_.load();
}

int SqliteEngine::OnBusy(void *engine, int attempt) {
    return static_cast<SqliteEngine *>(engine)->WaitForLock(attempt) ? 1 : 0;
}

int SqliteEngine::OnProgress(void *engine) {
    return static_cast<SqliteEngine *>(engine)->interrupted_.load(std::memory_order_relaxed) ? 1
                                                                                             : 0;
}

std::string SqliteEngine::BusyMessage(std::string_view name) const {
    std::string text = "Database \"" + std::string(name) + "\" is locked by another process";
    auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(waited_).count() + 500;
    if (seconds >= 1000)
        text += " (waited " + std::to_string(seconds / 1000) + " second" +
                (seconds >= 2000 ? "s" : "") + ")";
    return text;
}

int SqliteEngine::StepWaiting(sqlite3_stmt *statement) {
    int code = sqlite3_step(statement);
    for (int attempt = 0;
         code == SQLITE_BUSY && !sqlite3_get_autocommit(db_.get()) && WaitForLock(attempt);
         ++attempt) {
        sqlite3_reset(statement);
        code = sqlite3_step(statement);
    }
    return code;
}

bool SqliteEngine::OpenPendingTransaction(bool mayWrite) {
    int code =
        sqlite3_exec(db_.get(), mayWrite ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        FailFromEngine(sqlite3_extended_errcode(db_.get()));
        return false;
    }
    beginPending_ = false;
    transactionOpen_ = true;
    return true;
}

bool SqliteEngine::TransactionControl(std::string_view text, long long &count) {
    count = 0;
    if (transactionOpen_ && !beginPending_) return false;
    bool mayWrite = true;
    Control control = ControlOf(text, mayWrite);
    if (!beginPending_) {
        if (control != Control::kBegin) return false;
        beginPending_ = true;  // ended by the commit or rollback, or opened by the next statement
        return true;
    }
    if (control == Control::kEnd) {
        beginPending_ = false;  // nothing was done in it
        return true;
    }
    if (OpenPendingTransaction(mayWrite)) return false;
    count = -1;
    return true;
}

}  // namespace msql
