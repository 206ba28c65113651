// admin.cpp - creating, dropping and listing embedded databases.
#include "msqlclient/admin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "msqlclient/data_dir.h"
#include "msqlclient/sqlite_engine.h"

#ifndef MSQLCLIENT_VERSION
#define MSQLCLIENT_VERSION "unknown"
#endif

namespace msql {
namespace {

// SQLite's companions of a database file.
constexpr const char *kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Quoted(std::string_view name) {
    std::string quoted(1, '"');  // built piecewise: GCC 12 warns falsely on "literal" + string
    quoted.append(name);
    quoted += '"';
    return quoted;
}

// Checks the name and finds the database file; false with a message.
bool Locate(std::string_view name, std::string &path, std::string &error) {
    if (auto refused = CheckDatabaseName(name)) {
        error = *refused;
        return false;
    }
    std::string directory;
    if (!ResolveDataDirectory(directory, error)) return false;
    path = DatabaseFile(directory, name);
    return true;
}

// A regular file, not a symbolic link: a link could lead anywhere, and the
// engine does not open one.
bool IsDatabaseFile(const std::string &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes `path`; a missing file is fine.
bool Remove(const std::string &path, std::string_view name, std::string &error) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = "Cannot drop database " + Quoted(name) + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool CreateDatabase(std::string_view name, std::string &error) {
    std::string path;
    if (!Locate(name, path, error)) return false;
    if (name.size() > kMaxStoredNameLength) {
        error = "Database name is too long to be stored: at most " +
                std::to_string(kMaxStoredNameLength) +
                " characters, so that NAME.db-journal fits the 255-byte limit of a file name";
        return false;
    }
    std::error_code failure;
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(directory, failure);
    if (failure) {
        error = "Cannot create the data directory " + directory.string() + ": " + failure.message();
        return false;
    }
    // The file is made where the engine will open it.
    std::string real;
    if (RealDataDirectory(real, error) != 0) return false;
    path = DatabaseFile(real, name);
    // O_EXCL makes "already exists" exact even with two creators at once.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == EEXIST
                    ? "Database " + Quoted(name) + " already exists"
                    : "Cannot create database " + Quoted(name) + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    // A -wal left by an earlier database of this name would be replayed into
    // the new one.
    for (const char *suffix : kCompanions) unlink((path + suffix).c_str());
    std::string problem;
    if (!SqliteEngine::InitializeDatabaseFile(path, problem)) {
        unlink(path.c_str());
        error = "Cannot create database " + Quoted(name) + ": " + problem;
        return false;
    }
    return true;
}

bool DatabaseExists(std::string_view name, std::string &error) {
    std::string path;
    if (!Locate(name, path, error)) return false;
    if (!IsDatabaseFile(path)) {
        error = "Unknown database " + Quoted(name);
        return false;
    }
    return true;
}

bool DropDatabase(std::string_view name, std::string &error) {
    std::string path;
    if (!DatabaseExists(name, error) || !Locate(name, path, error)) return false;
    if (!Remove(path, name, error)) return false;
    for (const char *suffix : kCompanions)
        if (!Remove(path + suffix, name, error)) return false;
    return true;
}

bool ListDatabases(std::vector<std::string> &names, std::string &error) {
    names.clear();
    std::string directory;
    if (!ResolveDataDirectory(directory, error)) return false;
    std::error_code failure;
    std::filesystem::directory_iterator entries(directory, failure);
    if (failure) {
        if (failure == std::errc::no_such_file_or_directory) return true;
        error = "Cannot read the data directory " + directory + ": " + failure.message();
        return false;
    }
    for (const auto &entry : entries) {
        std::string file = entry.path().filename().string();
        if (file.size() <= kDatabaseSuffix.size() || !file.ends_with(kDatabaseSuffix)) continue;
        std::string name = file.substr(0, file.size() - kDatabaseSuffix.size());
        if (CheckDatabaseName(name) || !IsDatabaseFile(entry.path().string())) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return true;
}

std::string ClientVersion() { return MSQLCLIENT_VERSION; }

std::string EngineVersion() { return SqliteEngine::VersionText(); }

}  // namespace msql
