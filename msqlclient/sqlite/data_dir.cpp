// data_dir.cpp - data directory resolution and database-name checks.
#include "msqlclient/sqlite/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "msqlclient/deadline.h"
#include "msqlclient/interrupt.h"
#include "msqlclient/process_env.h"

namespace msql {
namespace {

// Turns environment settings into a data directory path, a checked name into a file path in it,
// and guards that file with an flock on a neighbouring lock file. ResolveDataDirectory only
// chooses a path and touches no file; MakeDataDirectory creates that path, while RealDataDirectory
// demands that it exist and returns its canonical form. DatabaseFile just joins strings, so
// CheckDatabaseName has to pass first. DatabaseLock::Take derives the lock file from the joined
// path and keeps its descriptor open until Release.
bool IsNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

bool ResolveDataDirectory(std::string &directory, std::string &error) {
    if (const char *dir = EnvironmentText("MSQL_DATA_DIR")) {
        // SQLite reads a file name beginning with "file:" as a URI, whose
        // parameters could make the database a memory one that never stores
        // anything; a data directory is a plain path.
        if (strncasecmp(dir, "file:", 5) == 0) {
            error = "MSQL_DATA_DIR must be a directory path, not a URI: " + std::string(dir);
            return false;
        }
        directory = dir;
        return true;
    }
    // The subdirectory is added here but not to MSQL_DATA_DIR: XDG_DATA_HOME=/data gives
    // /data/msql, while MSQL_DATA_DIR=/data is used as it stands.
    if (const char *xdg = EnvironmentText("XDG_DATA_HOME")) {
        directory = std::string(xdg) + "/msql";
        return true;
    }
    const char *home = EnvironmentText("HOME");
    if (!home) {
        // A service started without HOME still has a passwd entry.
        if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
            home = entry->pw_dir;
    }
    if (!home) {
        error = "Cannot find the data directory: set MSQL_DATA_DIR";
        return false;
    }
    directory = std::string(home) + "/.local/share/msql";
    return true;
}

bool MakeDataDirectory(const std::string &directory, std::string &error) {
    // EEXIST is also what mkdir gives for a plain file of that name, so true does not prove a
    // directory; RealDataDirectory tests that with S_ISDIR.
    auto made = [](const std::string &path) {
        return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
    };
    if (directory.empty() || made(directory)) return true;
    // mkdir makes one level only and reports ENOENT when a parent is missing, the one failure that
    // making the ancestors can cure.
    if (errno == ENOENT && !EnvironmentText("MSQL_DATA_DIR")) {
        // Each missing ancestor from the top down, then the directory.
        for (std::size_t slash = directory.find('/', 1); slash != std::string::npos;
             slash = directory.find('/', slash + 1)) {
            // For /home/u/.local/share/msql this tries /home, /home/u, /home/u/.local and
            // /home/u/.local/share. The last component has no slash after it, so the call below
            // makes it.
            if (!made(directory.substr(0, slash))) break;
        }
        if (made(directory)) return true;
    }
    error = "Cannot create the data directory " + directory + ": " +
            (errno == ENOENT ? std::string("its parent directory does not exist")
                             : std::string(std::strerror(errno)));
    return false;
}

int RealDataDirectory(std::string &directory, std::string &error) {
    if (!ResolveDataDirectory(directory, error)) return EINVAL;
    struct Freer {
        void operator()(char *p) const { std::free(p); }
    };
    // Given a null buffer, realpath allocates the result with malloc, hence the deleter that calls
    // free.
    std::unique_ptr<char, Freer> real(realpath(directory.c_str(), nullptr));
    if (!real) {
        // Saved first, because building the message may change errno and the caller gets this
        // value back.
        int problem = errno;
        error = "Cannot use the data directory " + directory + ": " + std::strerror(problem);
        return problem;
    }
    struct stat info {};
    if (stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "The data directory " + directory + " is not a directory";
        return ENOTDIR;
    }
    // Replaced only on success; after a failure here the caller still holds the path as it was
    // resolved.
    directory = real.get();
    return 0;
}

std::optional<std::string> CheckDatabaseName(std::string_view name) {
    if (name.empty()) return std::string("Database name is empty");
    if (name.size() > kMaxDatabaseNameLength)
        return "Database name is longer than " + std::to_string(kMaxDatabaseNameLength) +
               " characters";
    // Tested byte by byte, so a letter outside ASCII is refused at the first byte of its UTF-8
    // form.
    for (unsigned char c : name) {
        if (!IsNameCharacter(c))
            return "Invalid database name \"" + std::string(name) +
                   "\": only letters, digits, '_' and '-' are allowed";
    }
    return std::nullopt;
}

std::string DatabaseFile(const std::string &directory, std::string_view name) {
    std::string file = directory;
    // "/data" and "/data/" both give /data/shop.db for the name shop; an empty directory gives the
    // relative shop.db.
    if (!file.empty() && file.back() != '/') file += '/';
    file += name;
    file += kDatabaseSuffix;
    return file;
}

bool DatabaseLock::Take(const std::string &databaseFile, std::string_view name, bool exclusive,
                        int waitMs, std::string &error) {
    // Any lock already held is given up first, so after a failed Take the object holds none.
    Release();
    std::string path = databaseFile + std::string(kLockSuffix);
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this object has gone.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a lock needs no write access
    if (fd < 0) {
        error = "Cannot lock database \"" + std::string(name) + "\": " + std::strerror(errno);
        return false;
    }
    Deadline deadline = DeadlineIn(waitMs);
    unsigned interrupts = InterruptBaseline();  // a signal ends the wait
    // LOCK_NB turns the wait into polling about every 10 ms, which lets the deadline and the
    // interrupt count be checked between tries. The first try comes before any check, so a free
    // lock is taken even with no time to wait.
    while (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        if (errno == EINTR) continue;
        bool interrupted = InterruptCount() != interrupts;
        if (!held || exclusive || interrupted || MillisecondsLeft(deadline) == 0) {
            std::string quoted = "Database \"" + std::string(name) + "\"";
            error = !held         ? "Cannot lock " + quoted + ": " + std::strerror(errno)
                    : exclusive   ? quoted + " is in use: a connection has it open"
                    : interrupted ? std::string("interrupted")
                                  : quoted + " is being dropped by another process";
            close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stored only once the lock is had; the failing paths close the local descriptor themselves.
    fd_ = fd;
    return true;
}

void DatabaseLock::Release() {
    // Closing the descriptor frees the lock, and the lock file stays on disk. Resetting to -1
    // makes a second call, such as the destructor's, do nothing.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace msql
