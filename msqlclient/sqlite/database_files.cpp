// database_files.cpp - names, paths and companion files of embedded databases.
#include "msqlclient/sqlite/database_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "msqlclient/sqlite/data_dir.h"

namespace msql {

std::string QuotedName(std::string_view name) {
    std::string quoted(1, '"');  // built piecewise: GCC 12 warns falsely on "literal" + string
    quoted.append(name);
    quoted += '"';
    return quoted;
}

bool LocateDatabase(std::string_view name, std::string &path, std::string &error) {
    if (auto refused = CheckDatabaseName(name)) {
        error = *refused;
        return false;
    }
    std::string directory;
    if (!ResolveDataDirectory(directory, error)) return false;
    path = DatabaseFile(directory, name);
    return true;
}

bool CheckStorableName(std::string_view name, std::string &error) {
    if (name.size() <= kMaxStoredNameLength) return true;
    error = "Database name is too long to be stored: at most " +
            std::to_string(kMaxStoredNameLength) +
            " characters, so that NAME.db-journal fits the 255-byte limit of a file name";
    return false;
}

// A regular file, not a symbolic link: a link could lead anywhere, and the
// engine does not open one.
bool IsDatabaseFile(const std::string &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void RemoveStaleCompanions(const std::string &path) {
    for (const char *suffix : kCompanionSuffixes) unlink((path + suffix).c_str());
}

}  // namespace msql
