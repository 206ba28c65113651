// progress.cpp - the progress line on standard error (progress.h).
#include "tools/msqladmin/progress.h"

#include <unistd.h>

#include <cstdio>

namespace admin {
namespace {

// The least time between two redraws, so at most about five a second unless Show is told to draw
// now.
constexpr std::chrono::milliseconds kRedraw{200};

// The Progress alive now: msqladmin runs one command, with one at most.
Progress *current = nullptr;

std::string Counted(long long count, const char *one, const char *many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

}  // namespace

// The live line needs a terminal, as it moves the cursor; the summary is plain text and also goes
// to a redirected standard error.
Progress::Progress(bool quiet, bool summary)
    : live_(!quiet && isatty(STDERR_FILENO) == 1),
      summary_(!quiet && summary),
      start_(std::chrono::steady_clock::now()),
      shown_(start_) {
    current = this;
}

Progress::~Progress() {
    Clear();
    // Leaves the pointer alone if a later Progress has replaced this one.
    if (current == this) current = nullptr;
}

void ClearProgressLine() {
    // Does nothing when no Progress is alive, so it can be called from any command.
    if (current) current->Clear();
}

void Progress::Show(bool now) {
    if (!live_) return;
    auto at = std::chrono::steady_clock::now();
    if (!now && at - shown_ < kRedraw) return;
    shown_ = at;
    double seconds = Seconds(at - start_);
    // The average since the start: 30000 rows in 1.5 seconds show as 20000 rows/s. Zero elapsed
    // time would divide by zero.
    long long rate = seconds > 0 ? static_cast<long long>(static_cast<double>(rows_) / seconds) : 0;
    // Returns to the first column and erases to the line's end, so a shorter text leaves no
    // remains of a longer one.
    std::fprintf(stderr, "\r%s, %s, %lld rows/s\x1b[K", Counted(tables_, "table", "tables").c_str(),
                 Counted(rows_, "row", "rows").c_str(), rate);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::Clear() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void Progress::Summary(const std::string &verb) {
    // Erases the live line first, or the summary would be written over it.
    Clear();
    if (!summary_) return;
    std::fprintf(stderr, "%s %s, %s in %.2f seconds\n", verb.c_str(),
                 Counted(tables_, "table", "tables").c_str(), Counted(rows_, "row", "rows").c_str(),
                 Seconds(std::chrono::steady_clock::now() - start_));
}

}  // namespace admin
