// pg_engine.h - the engine for PostgreSQL servers (and servers speaking
// PostgreSQL's protocol), through libpq. A database is chosen at connect
// time in PostgreSQL, so selecting another one makes a new connection to it.
#ifndef MSQLCLIENT_POSTGRES_PG_ENGINE_H
#define MSQLCLIENT_POSTGRES_PG_ENGINE_H

#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/engine.h"
#include "msqlclient/postgres/connect.h"
#include "msqlclient/postgres/results.h"
#include "msqlclient/postgres/wait.h"

namespace msql {

class PgRows;

// The data of a COPY ... FROM STDIN, made a piece at a time while it is
// sent, so that the server takes in the first rows while the rest are
// still being written.
class CopySource {
public:
    virtual ~CopySource() = default;
    // Appends the next piece (of about kCopyPiece bytes) to `piece`; none
    // once the data is done.
    virtual void Next(std::string &piece) = 0;
    static constexpr std::size_t kCopyPiece = 1 << 16;
};

// One statement's results being read.
struct PgCall {
    Deadline deadline{};
    bool cancelled = false;        // the server was asked to cancel it
    PgResultPtr kept;              // the first failure, else the last result
    CopySource *copyIn = nullptr;  // the data of a COPY ... FROM STDIN, if any
};

class PgEngine final : public Engine {
public:
    // The engine connected as `params` says; null, with the reason in
    // `error`, when the server cannot be reached or refuses the connection.
    static std::unique_ptr<PgEngine> Open(const ConnectParams &params, std::string &error,
                                          std::string &state);

    const EngineIdentity &Identity() const override { return identity_; }
    bool SelectDatabase(std::string_view name) override;
    ~PgEngine() override;
    long long Execute(std::string_view text, std::span<const BindValue> values,
                      ResultPtr &result) override;
    long long Stream(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                     std::unique_ptr<RowFeed> &rows) override;
    int BeginSnapshot() override;
    bool EndTransaction(bool commit) override;
    int ReadOnly() override;
    long long InsertRows(std::string_view table, std::span<const std::string> columns,
                         std::size_t width, std::span<const BindValue> values,
                         long long &failedRow) override;
    bool ListDatabases(ResultPtr &result) override;
    bool ListTables(ResultPtr &result) override;
    bool ListFields(std::string_view table, ResultPtr &result) override;
    bool ListIndex(std::string_view table, std::string_view index, ResultPtr &result) override;
    bool CreateTable(std::string_view table, std::span<const m_field_def> fields) override;
    bool CreateSequence(std::string_view table, long long step, long long value) override;
    bool ListDefinedFields(std::string_view table, ResultPtr &result) override;
    int TableSequence(std::string_view table, long long &step, long long &value) override;
    bool CreateDatabase(std::string_view name) override;
    bool DropDatabase(std::string_view name) override;
    bool CopyDatabase(std::string_view from, std::string_view to) override;
    bool MoveDatabase(std::string_view from, std::string_view to) override;

private:
    struct Closer {
        void operator()(PGconn *conn) const { PQfinish(conn); }
    };
    using Connection = std::unique_ptr<PGconn, Closer>;

    friend class PgRows;
    PgEngine() = default;
    bool Adopt(PGconn *conn, std::string &error);

    // Runs one statement with `values` (NUL-terminated texts, null for
    // NULL) and waits for its result, within the call's time. Null on
    // failure, with the error set and a broken connection closed.
    // A COPY ... FROM STDIN gets `copyIn` as its data (none: it fails).
    PgResultPtr Run(const std::string &text, const std::vector<const char *> &values = {},
                    CopySource *copyIn = nullptr);
    // Run for what `send` sends on the connection (a PQsend... call, true
    // when it went out) to run `text`, which a failure's message quotes.
    template <typename Send>
    PgResultPtr Await(const std::string &text, Send send, CopySource *copyIn = nullptr);
    // The parts of Await: sending (with `rowByRow`, each row of a query
    // comes as a result of its own), reading the results, and the outcome.
    bool Start(const std::function<int(PGconn *)> &send, bool rowByRow, PgCall &call);
    enum class Reading {
        kPaused,  // `take` asked to stop: the statement's answer goes on
        kDone,    // the answer is read to its end (`call.kept` is its last result)
        kFailed,  // the connection is lost (the error set)
    };
    // Reads the statement's results, handing each row of single-row mode to
    // `take`, which returns false to pause after it; waits within the
    // call's deadline, and an interrupt cancels the statement.
    Reading Read(PgCall &call, const std::function<bool(PgResultPtr &)> &take);
    // The outcome of a call read to its end: its result, or null with the
    // error set (quoting `text`).
    PgResultPtr Settle(PgCall &call, const std::string &text);
    // Execute, or with `rows` Stream.
    long long Query(std::string_view text, std::span<const BindValue> values, ResultPtr &result,
                    std::unique_ptr<RowFeed> *rows);
    // The engine no longer waits on `rows`, whose query is cancelled and
    // read away when it still runs (see single_row_feed.h).
    void EndRows(PgRows &rows);
    // Sends `data` and the end of a COPY's data; Ready when all went.
    WaitOutcome SendCopyData(CopySource &data, Deadline deadline, const std::atomic<bool> *stop);
    // The server's name of the statement `text` (placemarkers numbered) run
    // now with bound values: "" to run it unnamed; null having failed to
    // prepare it, with the error set.
    const std::string *NameFor(const std::string &text);
    // Every named statement forgotten (the session that held them is gone
    // or was told to drop them).
    void ForgetNamed() { named_.clear(); }
    // True when the connection goes through a pooler rather than to the
    // server's own session.
    bool BehindPooler();
    // The error a failed result carries, as the engine's error; false.
    // The failure `result` reports for the statement `sent`.
    bool FailFromResult(const PGresult *result, std::string_view sent);
    // NOT_NULL_FLAG for each field of `answer` that is a column declared
    // NOT NULL, else 0; asked of the catalogue once for the result.
    std::vector<int> NotNullFlags(const PGresult *answer);
    // Reads the rows of a COPY ... TO STDOUT to their end and drops them.
    WaitOutcome DropCopyData(Deadline deadline, const std::atomic<bool> *stop);
    // Asks the server to cancel the statement running on the connection.
    void CancelRunning();
    // A lost connection: closed, with every later call failing at once.
    bool FailBroken(std::string message);
    // FailBroken for a connection libpq found closed, with the server's
    // reason when it gave one.
    bool FailLost();
    long long FailQuery(std::string message, std::string state = {});
    bool Usable();
    // The first column of the rows of `sql` run with `values`, added to
    // `column`.
    bool ListColumn(const std::string &sql, const std::vector<const char *> &values,
                    std::vector<std::string> &column);
    // A result with the one CHAR field `field` holding `names`, one a row.
    bool NamesResult(const char *field, const std::vector<std::string> &names, ResultPtr &result);
    // NamesResult for the first column of the rows of `sql`.
    bool ListNames(const char *field, const std::string &sql, ResultPtr &result);
    // The identifier `name` quoted for statement text; "" on failure.
    std::string QuoteIdentifier(std::string_view name);
    // The start of a listing about `table` of the selected database:
    // `result` emptied, the table's name quoted into `quoted`.
    bool QuoteListedTable(std::string_view table, ResultPtr &result, std::string &quoted);
    // Both names of a copy or a move quoted; false on failure.
    bool QuoteBoth(std::string_view from, std::string_view to, std::string &source,
                   std::string &target);

    // A text run with bound values again and again (SQLEXECUTE of one
    // prepared statement) is prepared on the server under a name of its own
    // at its second run, so that each later run sends only the values.
    struct Named {
        std::string text;
        std::string name;  // "" until prepared
    };
    static constexpr std::size_t kMostNamed = 64;
    std::vector<Named> named_;  // the texts seen, the one used last at the end
    unsigned long long namings_ = 0;

    PgConnectOptions options_;
    Connection conn_;
    std::string database_;  // the selected database, "" for none
    // Behind a transaction pooler: statements that keep state in the
    // server session are refused.
    bool pooled_ = false;
    EngineIdentity identity_;
    PgRows *following_ = nullptr;  // the streamed query that has the connection
    std::string copyPiece_;        // the piece of COPY text being sent
};

}  // namespace msql

#endif
