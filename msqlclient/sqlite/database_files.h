// database_files.h - the files of one embedded database: finding a
// database's file from its name, and SQLite's companion files beside it.
// Shared by the admin functions that create, drop, copy and move databases.
#ifndef MSQLCLIENT_SQLITE_DATABASE_FILES_H
#define MSQLCLIENT_SQLITE_DATABASE_FILES_H

#include <string>
#include <string_view>

namespace msql {

// SQLite's companions of a database file.
inline constexpr const char *kCompanionSuffixes[] = {"-wal", "-shm", "-journal", "-lock"};

// `name` in double quotes, as messages show database names.
std::string QuotedName(std::string_view name);

// Checks the name and finds the database file; false with a message.
bool LocateDatabase(std::string_view name, std::string &path, std::string &error);

// False, with the message, when a database of that (valid) name could not
// be kept: its files' names would be too long (see kMaxStoredNameLength).
bool CheckStorableName(std::string_view name, std::string &error);

// True when `path` is a regular file.
bool IsDatabaseFile(const std::string &path);

// Removes the companions of a database file that is about to appear at
// `path`: a -wal left by an earlier database of that name would be replayed
// into the new one.
void RemoveStaleCompanions(const std::string &path);

}  // namespace msql

#endif
