// store_copy.cpp - copying and moving embedded databases.
//
// Both hold the source's exclusive lock from start to end: SQLite's
// connections to a WAL database keep a shared lock on its file for as long
// as they are open, so the lock is granted only when no process has the
// database open, and no process can open it (or write a commit that the copy
// would miss) until the lock is given back. The new database never appears
// half made: a copy is written to a temporary file, whose name no database
// can have, and linked to its name at the end; a move links the checkpointed
// file to the new name. link() never replaces an existing name, so neither
// overwrites a database that appeared meanwhile.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "msqlclient/sqlite/store.h"
#include "msqlclient/sqlite/database_files.h"
#include "msqlclient/sqlite/handles.h"

namespace msql {
namespace {

bool Run(sqlite3 *db, const char *sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string EngineMessage(sqlite3 *db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The two databases of a copy or move, checked and located.
struct Transfer {
    std::string_view from, to;
    std::string fromPath, toPath;
    const char *verb;  // "copy", "move"
};

bool Prepare(Transfer &transfer, std::string &error) {
    if (!DatabaseExists(transfer.from, error)) return false;
    if (!LocateDatabase(transfer.from, transfer.fromPath, error) ||
        !LocateDatabase(transfer.to, transfer.toPath, error) ||
        !CheckStorableName(transfer.to, error))
        return false;
    if (transfer.from == transfer.to) {
        error = std::string("Cannot ") + transfer.verb + " database " + QuotedName(transfer.from) +
                " onto itself";
        return false;
    }
    if (IsDatabaseFile(transfer.toPath)) {
        error = "Database " + QuotedName(transfer.to) + " already exists";
        return false;
    }
    return true;
}

// Opens the source and takes its exclusive lock without waiting: a process
// that has the database open may keep it open for hours.
SqliteDatabase LockSource(const Transfer &transfer, std::string &error) {
    int code = SQLITE_OK;
    SqliteDatabase db = OpenSqlite(transfer.fromPath, SQLITE_OPEN_READWRITE, code);
    sqlite3 *raw = db.get();
    if (code == SQLITE_OK && Run(raw, "PRAGMA locking_mode=EXCLUSIVE") &&
        Run(raw, "BEGIN EXCLUSIVE") && Run(raw, "COMMIT"))
        return db;  // in exclusive locking mode the lock outlives the transaction
    int primary = sqlite3_extended_errcode(raw) & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        error = "Database " + QuotedName(transfer.from) + " is open in another process: not " +
                (transfer.verb[0] == 'c' ? "copied" : "moved");
    else
        error = "Cannot open database " + QuotedName(transfer.from) + ": " + EngineMessage(raw);
    return nullptr;
}

// Gives `file` the name `path` unless that name exists.
bool LinkNew(const std::string &file, const Transfer &transfer, std::string &error) {
    RemoveStaleCompanions(transfer.toPath);
    if (link(file.c_str(), transfer.toPath.c_str()) == 0) return true;
    error = errno == EEXIST ? "Database " + QuotedName(transfer.to) + " already exists"
                            : std::string("Cannot ") + transfer.verb + " database " +
                                  QuotedName(transfer.from) + ": " + std::strerror(errno);
    return false;
}

// A file beside the databases with a name no database has (a database name
// has no '.'), removed with its companions when the copy is over.
class TemporaryFile {
public:
    // The file gets the permissions of `model`, the source database.
    bool Make(const std::string &beside, const std::string &model, std::string &error) {
        std::string pattern =
            (std::filesystem::path(beside).parent_path() / ".copy-XXXXXX").string();
        int fd = mkstemp(pattern.data());
        if (fd < 0) {
            error =
                std::string("Cannot make a temporary file for the copy: ") + std::strerror(errno);
            return false;
        }
        struct stat info {};
        if (stat(model.c_str(), &info) == 0) fchmod(fd, info.st_mode & 0777);
        close(fd);
        path_ = pattern;
        return true;
    }
    ~TemporaryFile() {
        if (path_.empty()) return;
        unlink(path_.c_str());
        RemoveStaleCompanions(path_);
    }
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

// Writes the whole of `source` into the empty file `path`, in WAL mode.
bool WriteCopy(sqlite3 *source, const std::string &path, std::string &error) {
    int code = SQLITE_OK;
    SqliteDatabase target = OpenSqlite(path, SQLITE_OPEN_READWRITE, code);
    sqlite3 *raw = target.get();
    if (code != SQLITE_OK) {
        error = "Cannot write the copy: " + EngineMessage(raw);
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(raw, "main", source, "main");
    if (!backup) {
        error = "Cannot write the copy: " + EngineMessage(raw);
        return false;
    }
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        error = std::string("Cannot write the copy: ") + sqlite3_errstr(code);
        return false;
    }
    if (!Run(raw, "PRAGMA journal_mode=WAL")) {
        error = "Cannot write the copy: " + EngineMessage(raw);
        return false;
    }
    // Closing the only connection checkpoints the copy into its file.
    code = sqlite3_close(target.release());
    if (code != SQLITE_OK) {
        error = std::string("Cannot write the copy: ") + sqlite3_errstr(code);
        return false;
    }
    return true;
}

}  // namespace

bool CopyDatabase(std::string_view from, std::string_view to, std::string &error) {
    Transfer transfer{from, to, {}, {}, "copy"};
    if (!Prepare(transfer, error)) return false;
    SqliteDatabase source = LockSource(transfer, error);
    if (!source) return false;
    TemporaryFile copy;
    return copy.Make(transfer.toPath, transfer.fromPath, error) &&
           WriteCopy(source.get(), copy.Path(), error) && LinkNew(copy.Path(), transfer, error);
}

bool MoveDatabase(std::string_view from, std::string_view to, std::string &error) {
    Transfer transfer{from, to, {}, {}, "move"};
    if (!Prepare(transfer, error)) return false;
    SqliteDatabase source = LockSource(transfer, error);
    if (!source) return false;
    // Every commit into the file itself, so that the file alone is the database.
    if (!Run(source.get(), "PRAGMA wal_checkpoint(TRUNCATE)")) {
        error = "Cannot move database " + QuotedName(from) + ": " + EngineMessage(source.get());
        return false;
    }
    if (!LinkNew(transfer.fromPath, transfer, error)) return false;
    if (unlink(transfer.fromPath.c_str()) != 0) {
        error = "Database " + QuotedName(from) + " was copied to " + QuotedName(to) +
                " but cannot be removed: " + std::strerror(errno);
        return false;
    }
    // Closing removes the emptied -wal; the -shm is not used under the lock.
    source.reset();
    RemoveStaleCompanions(transfer.fromPath);
    return true;
}

}  // namespace msql
