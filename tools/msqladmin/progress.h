// progress.h - the progress line of long commands and their summary.
//
// On a terminal (standard error) the line "N tables, M rows, R rows/s"
// is redrawn in place at most a few times a second; elsewhere, or when the
// user asked for quiet, nothing is shown. The summary line goes to
// standard error too, so that standard output keeps only the data.
#ifndef TOOLS_MSQLADMIN_PROGRESS_H
#define TOOLS_MSQLADMIN_PROGRESS_H

#include <chrono>
#include <string>

namespace admin {

class Progress {
public:
    // `quiet`: neither the line nor the summary; `summary`: whether
    // Summary writes its line.
    explicit Progress(bool quiet, bool summary = true);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void AddTable() {
        ++tables_;
        Show(true);
    }
    void AddRow() {
        ++rows_;
        if ((rows_ & 1023) == 0) Show(false);
    }
    // Clears the line and writes "VERB N tables, M rows in S seconds".
    void Summary(const std::string &verb);

    // Takes the line off the terminal; the next Show draws it again.
    void Clear();

private:
    void Show(bool now);

    bool live_;
    bool summary_;
    long long tables_ = 0;
    long long rows_ = 0;
    std::chrono::steady_clock::time_point start_, shown_;
    bool drawn_ = false;
};

// Clears the line of the Progress alive now, if one is drawn, so that a
// message written to standard error starts on a line of its own.
void ClearProgressLine();

}  // namespace admin

#endif
