// engine.h - what a connection needs from the engine behind it.
//
// The C functions of msql.h talk to an Engine only, so that a server engine
// (an mSQL server over its network protocol, a PostgreSQL server) stands
// behind the same handles as the embedded SQLite one. Everything about one
// connection lives in its Engine: its identity, its last error, its
// transaction. An engine reports failures through LastError() (and
// LastSqlState()); it never throws, except std::bad_alloc from its own
// bookkeeping, which the C functions turn into "out of memory".
#ifndef MSQLCLIENT_ENGINE_H
#define MSQLCLIENT_ENGINE_H

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/result_set.h"
#include "msqlclient/row_feed.h"

namespace msql {

// What a connection is made with. The password is handed to the engine and
// to nothing else.
struct ConnectParams {
    std::string host;  // "" = the embedded engine
    std::string user;  // "" = the engine's default
    std::string password;
};

// What an engine is and offers, fixed once it is connected.
struct EngineIdentity {
    std::string name;      // DBMSNAME: "SQLite", "mSQL", "PostgreSQL"
    std::string version;   // DBMSVERSION: the server's or library's version text
    std::string hostInfo;  // how it is reached, as msqlGetHostInfo says it
    int protoInfo = 0;     // the wire protocol's version, 0 when embedded
    bool transactions = false;
    bool placemarkers = false;     // Execute binds values to `?` placemarkers
    bool postgresQuoting = false;  // its statements are quoted as PostgreSQL's, else as mSQL's
    bool forcedDrop = false;       // ForceDropDatabase does more than DropDatabase
    std::vector<int> types;        // the datatype codes its columns can have (datatypes.h)
};

// One value bound to a placemarker.
struct BindValue {
    std::string_view text;
    bool isNull = false;
};

// Hands out the rows of an import one at a time.
class RowSource {
public:
    enum Status { kRow, kEnd, kFailed };
    virtual ~RowSource() = default;
    // The next row, one value per column of the import, valid until the
    // next call; kFailed when the source itself cannot go on (it keeps its
    // own reason).
    virtual Status Next(std::span<const BindValue> &row) = 0;
};

class Engine {
public:
    virtual ~Engine() = default;

    virtual const EngineIdentity &Identity() const = 0;

    // Makes database `name` the one the following statements run against.
    // False on failure, and then no database is selected.
    virtual bool SelectDatabase(std::string_view name) = 0;

    // Runs the one statement in `text` (which holds no NUL byte: the caller
    // refuses those) with `values` bound to its placemarkers, to completion.
    // Returns the number of rows of its result, which `result` then holds;
    // for a statement without result columns, the number the engine reports
    // (rows inserted, updated or deleted); -1 on failure. An engine without
    // placemarkers fails when given values.
    virtual long long Execute(std::string_view text, std::span<const BindValue> values,
                              ResultPtr &result) = 0;

    // Runs the statement as Execute does, but leaves a query's rows with
    // the engine: `rows` then hands them out as they are read, and 0 is
    // returned (the number of rows is not known yet). For a statement
    // without result columns, as Execute. While `rows` lives, the engine
    // refuses what it cannot run beside it, with a message saying so. By
    // default the rows are stored (`result`), as by Execute.
    virtual long long Stream(std::string_view text, std::span<const BindValue> values,
                             ResultPtr &result, std::unique_ptr<RowFeed> &rows) {
        rows.reset();
        return Execute(text, values, result);
    }

    // A call on this connection starts: an interrupt of an earlier call is
    // forgotten. Called before the call is marked as running, so that no
    // interrupt of its own is lost.
    void CallStarts() { interrupted_.store(false); }

    // Asks the call running on this connection, if any, to stop as soon as
    // it can and fail, leaving nothing of an unfinished statement
    // committed. Called from a signal handler (while a call runs), so it
    // does only what is async-signal-safe: it notes the interrupt, which the
    // call's waits and steps look at, and lets the engine cut short what
    // it is blocked in.
    void Interrupt() {
        interrupted_.store(true);
        StopRunning();
    }

    // Begins a transaction for reading in which every statement sees the
    // tables as they all were when its first statement began; EndTransaction
    // ends it. 1 when begun; 0, doing nothing, for an engine without
    // transactions; -1 with the error set on failure, a transaction being
    // open already included. By default an engine with transactions cannot.
    virtual int BeginSnapshot();

    // Commits (or rolls back) the open transaction; true, doing nothing,
    // when none is open.
    virtual bool EndTransaction(bool commit) {
        (void)commit;
        return true;
    }

    // 1 when the connection takes no writes now, 0 when it does, -1 on
    // failure with the error set. By default it takes them.
    virtual int ReadOnly() { return 0; }

    // The catalogue, in the shapes of msql.h's list functions. False with
    // the error set on failure; by default the engine has no catalogue.
    virtual bool ListDatabases(ResultPtr &result) { return Unsupported(result); }
    virtual bool ListTables(ResultPtr &result) { return Unsupported(result); }
    virtual bool ListFields(std::string_view table, ResultPtr &result) {
        (void)table;
        return Unsupported(result);
    }
    virtual bool ListIndex(std::string_view table, std::string_view index, ResultPtr &result) {
        (void)table;
        (void)index;
        return Unsupported(result);
    }
    virtual bool SequenceInfo(std::string_view table, int &step, int &value) {
        (void)table;
        step = value = 0;
        ResultPtr none;
        return Unsupported(none);
    }

    // Definitions in mSQL's types, as msql.h's msqlCreateTable,
    // msqlCreateSequence, msqlListDefinedFields and msqlTableSequence
    // describe them; the names are plain. False (TableSequence -1) with
    // the error set on failure. By default for an engine that speaks
    // mSQL's language: its statements run through Execute, the fields are
    // those of ListFields, and the sequence is SequenceInfo's, any refusal
    // of which means none.
    virtual bool CreateTable(std::string_view table, std::span<const m_field_def> fields);
    virtual bool CreateSequence(std::string_view table, long long step, long long value);
    virtual bool ListDefinedFields(std::string_view table, ResultPtr &result);
    virtual int TableSequence(std::string_view table, long long &step, long long &value);

    // Administration, in the shapes of admin.h's functions: the engine's
    // databases made, removed, copied and renamed. False with the error set
    // on failure; by default the engine cannot.
    virtual bool CreateDatabase(std::string_view name) {
        (void)name;
        return Cannot("create databases");
    }
    virtual bool DropDatabase(std::string_view name) {
        (void)name;
        return Cannot("drop databases");
    }
    // DropDatabase even while connections have the database open; the same
    // as DropDatabase unless the engine's identity says forcedDrop.
    virtual bool ForceDropDatabase(std::string_view name) { return DropDatabase(name); }
    virtual bool CopyDatabase(std::string_view from, std::string_view to) {
        (void)from;
        (void)to;
        return Cannot("copy databases");
    }
    virtual bool MoveDatabase(std::string_view from, std::string_view to) {
        (void)from;
        (void)to;
        return Cannot("move databases");
    }
    // CopyDatabase, refused before anything is asked of the engine when the
    // database list holds `to`: a server may remove an existing database
    // before it finds that the copy cannot be made.
    bool CopyToNewDatabase(std::string_view from, std::string_view to);
    // A server's own administration: its access control lists read again,
    // the server stopped.
    virtual bool ReloadAcls() { return Cannot("reload access control lists"); }
    virtual bool Shutdown() { return Cannot("shut down"); }

    // Inserts every row of `rows` into `columns` of `table` of the selected
    // database, all of them or (on any failure, the source's included) none.
    // Returns the number of rows, or -1 with the error set; `failedRow`
    // then tells how many rows the source had handed out. By default done
    // with Execute in one transaction, for an engine with transactions and
    // placemarkers.
    virtual long long ImportRows(std::string_view table, std::span<const std::string> columns,
                                 RowSource &rows, long long &failedRow);

    // Inserts the rows of `values` (`width` values a row, the count a
    // multiple of it) into `columns` (plain names; none for all the
    // table's fields in their order) of `table`, inside the transaction
    // open on the connection, if any; each value converted for its field
    // as a bound value is. Returns the number of rows, or -1 with the
    // error set and `failedRow` the row (from 1) refused, 0 when no one row
    // was. By default one bound INSERT a row, for an engine with
    // placemarkers; after a failure the rows before the refused one may be
    // in, for the caller to roll back.
    virtual long long InsertRows(std::string_view table, std::span<const std::string> columns,
                                 std::size_t width, std::span<const BindValue> values,
                                 long long &failedRow);

    // The message of the last failure, and its SQLSTATE when the engine
    // gives one ("" otherwise).
    const std::string &LastError() const { return error_; }
    const std::string &LastSqlState() const { return sqlState_; }

protected:
    // What an engine does beyond noting an interrupt to stop a running call
    // at once (async-signal-safe); by default nothing, the call stopping
    // where it next looks at `interrupted_`.
    virtual void StopRunning() {}

    // Set by Interrupt, cleared as a call starts.
    std::atomic<bool> interrupted_{false};

    // Records a failure (with no SQLSTATE); returns false for `return
    // Fail(...)`.
    bool Fail(std::string message);
    // Fails a catalogue call this engine cannot answer.
    bool Unsupported(ResultPtr &result);
    // Fails an administration this engine cannot do: "<name> cannot <what>".
    bool Cannot(std::string_view what);
    // The result of ListDefinedFields: `fields` (as ListFields gives them,
    // types and lengths as defined) and one row, whose value i is the
    // engine's own type of field i when that has no mSQL type (`natives[i]`
    // not empty), else NULL. False when out of memory.
    bool DefinedFields(const std::vector<FieldSpec> &fields, std::span<const std::string> natives,
                       ResultPtr &result);
    // The fields of a result as specifications to build another from.
    static std::vector<FieldSpec> SpecsOf(const m_result &result);
    // Fails unless a definition's table and fields are plain names and it
    // has a field when it has any (CreateTable's check; the others'
    // without fields).
    bool CheckDefinitionNames(std::string_view table, std::span<const m_field_def> fields = {},
                              bool needsFields = false);
    // Fails unless the table and columns of an import are plain names.
    bool CheckImportNames(std::string_view table, std::span<const std::string> columns);
    // The same for InsertRows, whose columns may be none.
    bool CheckRowNames(std::string_view table, std::span<const std::string> columns);
    // Hands the rows of an import one at a time to `insert`, which returns
    // false with the error set when the row cannot go in. `failedRow`
    // counts the rows handed out, and is 0 again once all are in. Returns
    // the number of rows, or -1.
    template <typename Insert>
    long long InsertRows(RowSource &rows, long long &failedRow, Insert insert) {
        long long count = 0;
        while (true) {
            std::span<const BindValue> row;
            RowSource::Status status = rows.Next(row);
            if (status == RowSource::kEnd) break;
            ++failedRow;
            if (status == RowSource::kFailed) {
                Fail("the rows to import are not readable");
                return -1;
            }
            if (!insert(row)) return -1;
            ++count;
        }
        failedRow = 0;
        return count;
    }

    std::string error_;
    std::string sqlState_;
};

}  // namespace msql

#endif
