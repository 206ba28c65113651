// store.cpp - creating, dropping and listing embedded databases.
#include "msqlclient/sqlite/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "msqlclient/sqlite/data_dir.h"
#include "msqlclient/sqlite/database_files.h"
#include "msqlclient/sqlite/connection_setup.h"

namespace msql {
namespace {

// Removes `path`; a missing file is fine.
bool Remove(const std::string &path, std::string_view name, std::string &error) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = "Cannot drop database " + QuotedName(name) + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool CreateDatabase(std::string_view name, std::string &error) {
    std::string path;
    if (!LocateDatabase(name, path, error)) return false;
    if (!CheckStorableName(name, error)) return false;
    // Has to come before RealDataDirectory, which needs a directory to resolve.
    if (!MakeDataDirectory(std::filesystem::path(path).parent_path().string(), error)) return false;
    // The file is made where the engine will open it.
    std::string real;
    // Unlike its neighbours, this returns 0 on success.
    if (RealDataDirectory(real, error) != 0) return false;
    path = DatabaseFile(real, name);
    // O_EXCL makes "already exists" exact even with two creators at once.
    // Owner only: a database is its owner's data, not every local user's.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno == EEXIST
                    ? "Database " + QuotedName(name) + " already exists"
                    : "Cannot create database " + QuotedName(name) + ": " + std::strerror(errno);
        return false;
    }
    // The descriptor only claimed the name. It is closed before SQLite opens the file, since
    // closing any descriptor of a file drops the POSIX locks the process holds on it.
    close(fd);
    // A -wal left by an earlier database of this name must be gone before SQLite first opens the
    // new file, or it could be taken for the new one's log.
    RemoveStaleCompanions(path);
    std::string problem;
    if (!InitializeDatabaseFile(path, problem)) {
        // Gives the name back: with the file left behind, O_EXCL would refuse the next attempt as
        // already existing.
        unlink(path.c_str());
        error = "Cannot create database " + QuotedName(name) + ": " + problem;
        return false;
    }
    return true;
}

bool DatabaseExists(std::string_view name, std::string &error) {
    std::string path;
    if (!LocateDatabase(name, path, error)) return false;
    if (!IsDatabaseFile(path)) {
        error = "Unknown database " + QuotedName(name);
        return false;
    }
    return true;
}

bool DropDatabase(std::string_view name, std::string &error) {
    std::string path;
    // DatabaseExists keeps the path it found to itself, so the name is located again here.
    if (!DatabaseExists(name, error) || !LocateDatabase(name, path, error)) return false;
    // The database file goes before its companions: if it cannot be removed, its -wal, which may
    // hold commits not yet in the file, is still there.
    if (!Remove(path, name, error)) return false;
    for (const char *suffix : kCompanionSuffixes)
        if (!Remove(path + suffix, name, error)) return false;
    return true;
}

bool DropDatabaseNotInUse(std::string_view name, std::string &error) {
    std::string path;
    DatabaseLock lock;  // held through the removal, so no connection opens it meanwhile
    // Each step runs only if the one before succeeded, and the first failure leaves its message in
    // `error`.
    return LocateDatabase(name, path, error) && lock.Take(path, name, true, 0, error) &&
           DropDatabase(name, error);
}

bool ListDatabases(std::vector<std::string> &names, std::string &error) {
    names.clear();
    std::string directory;
    if (!ResolveDataDirectory(directory, error)) return false;
    std::error_code failure;
    std::filesystem::directory_iterator entries(directory, failure);
    if (failure) {
        // No directory yet means no databases, which is a success with an empty list; other
        // failures are reported.
        if (failure == std::errc::no_such_file_or_directory) return true;
        error = "Cannot read the data directory " + directory + ": " + failure.message();
        return false;
    }
    for (const auto &entry : entries) {
        std::string file = entry.path().filename().string();
        // A file named by the suffix alone would give an empty database name, hence <= and not <.
        if (file.size() <= kDatabaseSuffix.size() || !file.ends_with(kDatabaseSuffix)) continue;
        std::string name = file.substr(0, file.size() - kDatabaseSuffix.size());
        // A true result from CheckDatabaseName means the name is refused, so stray files with the
        // right suffix are passed over without an error.
        if (CheckDatabaseName(name) || !IsDatabaseFile(entry.path().string())) continue;
        names.push_back(std::move(name));
    }
    // Directory order is unspecified; this sorts by byte value, so "Zoo" comes before "apple".
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace msql
