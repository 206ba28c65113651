// load.cpp - the load command: the statements of a dump (dump_format.h) on
// standard input run on an existing database. An engine with transactions
// takes them all or none; one without takes them one by one, and the
// first failure stops the load and is told with the count applied.
// Tables and sequences go to the engine as definitions in mSQL's types
// (msqlCreateTable, msqlCreateSequence), which it makes in its own.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/dump_format.h"
#include "tools/msqladmin/progress.h"
#include "tools/msqladmin/worker.h"

namespace admin {
namespace {

// Rows handed to the engine at once (msqlInsertRows), which a server
// takes in one round trip: memory for a batch against round trips.
constexpr std::size_t kBatchRows = 8192;

// The rows of one INSERT batch and what became of them.
struct Batch {
    std::string table;
    std::vector<std::optional<std::string>> values;
    std::vector<long> lines;  // of the rows
    std::vector<const char *> texts;
    std::vector<std::size_t> lengths;
    bool failed = false;
    long failedLine = 0;
    std::string reason;

    // Hands the rows to the engine; false with failedLine and reason set.
    bool Send(int sock) {
        const std::size_t rows = lines.size();
        texts.resize(values.size());
        lengths.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            texts[i] = values[i] ? values[i]->data() : nullptr;
            lengths[i] = values[i] ? values[i]->size() : 0;
        }
        int refused = 0;
        failed =
            msqlInsertRows(sock, table.c_str(), static_cast<int>(values.size() / rows), nullptr,
                           static_cast<int>(rows), texts.data(), lengths.data(), &refused) < 0;
        if (failed) {
            const bool named = refused > 0 && static_cast<std::size_t>(refused) <= rows;
            failedLine = lines[named ? static_cast<std::size_t>(refused) - 1 : 0];
            reason = msqlConnErrMsg(sock);
        }
        return !failed;
    }
};

// Runs the batches on a thread of its own while the next one is read, on
// an engine with transactions, where nothing of a load stays when a batch
// fails. The connection is this thread's only while a batch is out.
class Sender {
public:
    explicit Sender(int sock) : sock_(sock) {
        worker_.Start([this] { Run(); });
    }

    // Hands `batch` over, taking back in exchange the one sent before,
    // whose outcome it then holds. When that one failed, `batch` is not
    // sent, and no batch is out when Swap returns.
    void Swap(Batch &batch) {
        std::unique_lock held(worker_.lock);
        worker_.changed.wait(held, [&] { return !busy_; });
        std::swap(batch, out_);
        // After a failure nothing more is sent: the load ends.
        busy_ = !batch.failed && !out_.lines.empty();
        worker_.changed.notify_all();
    }

private:
    void Run() {
        std::unique_lock held(worker_.lock);
        for (;;) {
            worker_.changed.wait(held, [&] { return worker_.stop || busy_; });
            if (!busy_) return;
            held.unlock();
            out_.Send(sock_);
            held.lock();
            busy_ = false;
            worker_.changed.notify_all();
        }
    }

    int sock_;
    Batch out_;  // the batch being sent, or the last one sent
    bool busy_ = false;
    Worker worker_;  // last: it goes, and its thread ends, first
};

class Loader {
public:
    Loader(const Session &session, const m_engine_info &engine)
        : session_(session),
          binds_(engine.placemarkers != 0),
          deferIndexes_(engine.transactions && engine.protoInfo > 0) {
        if (binds_ && engine.transactions) sender_ = std::make_unique<Sender>(session.Sock());
    }

    // Waits for the batch out, so that the connection is free for a
    // rollback.
    void Abandon() { Flush(); }

    // Runs one statement, or takes an INSERT's row into the batch; false
    // with the line and the engine's reason in FailedLine and Reason.
    bool Apply(dump::Statement &statement) {
        const bool insert = statement.kind == dump::Statement::kInsert;
        if (!deferred_.empty() && (!insert || statement.table != deferred_.front().table) &&
            statement.kind != dump::Statement::kIndex && !RunDeferred())
            return false;
        if (insert && binds_) return Add(statement);
        if (deferIndexes_ && statement.kind == dump::Statement::kIndex) {
            deferred_.push_back(std::move(statement));
            return true;
        }
        if (!Flush()) return false;
        return Run(statement);
    }

    // Sends the rows still in the batch and waits for them; runs the
    // indexes kept back.
    bool Finish() { return Flush() && RunDeferred(); }

    long FailedLine() const { return failedLine_; }
    const std::string &Reason() const { return reason_; }

private:
    bool Run(const dump::Statement &statement) {
        const int sock = session_.Sock();
        int outcome;
        if (statement.kind == dump::Statement::kCreateTable) {
            const std::vector<m_field_def> fields = dump::Definitions(statement.fields);
            outcome = msqlCreateTable(sock, statement.table.c_str(),
                                      static_cast<int>(fields.size()), fields.data());
        } else if (statement.kind == dump::Statement::kSequence) {
            outcome =
                msqlCreateSequence(sock, statement.table.c_str(), statement.step, statement.value);
        } else {
            // With its length: a NUL byte in the text is refused, not cut at.
            outcome = msqlQueryParams(sock, statement.text.data(), statement.text.size(), 0,
                                      nullptr, nullptr);
        }
        if (outcome >= 0) return true;
        failedLine_ = statement.line;
        reason_ = msqlConnErrMsg(sock);
        return false;
    }

    bool RunDeferred() {
        if (!Flush()) return false;
        for (const dump::Statement &index : deferred_)
            if (!Run(index)) return false;
        deferred_.clear();
        return true;
    }

    // Sends the rows still in the batch, and waits for them.
    bool Flush() { return Send() && (!sender_ || Send()); }

    // The values go to the engine as bound values: it converts each for
    // its field.
    bool Add(dump::Statement &statement) {
        const std::size_t width = statement.values.size();
        if (!batch_.lines.empty() &&
            (statement.table != batch_.table ||
             width != batch_.values.size() / batch_.lines.size()) &&
            !Send())
            return false;
        if (batch_.lines.empty()) batch_.table = statement.table;
        batch_.values.insert(batch_.values.end(), std::make_move_iterator(statement.values.begin()),
                             std::make_move_iterator(statement.values.end()));
        batch_.lines.push_back(statement.line);
        return batch_.lines.size() < kBatchRows || Send();
    }

    // Sends the batch (with a sender, hands it over and takes back the
    // outcome of the one before); false when the batch (the one before)
    // failed.
    bool Send() {
        if (sender_) {
            sender_->Swap(batch_);
        } else if (!batch_.lines.empty()) {
            batch_.Send(session_.Sock());
        }
        const bool failed = batch_.failed;
        failedLine_ = batch_.failedLine;
        reason_ = batch_.reason;
        batch_.values.clear();
        batch_.lines.clear();
        batch_.failed = false;
        return !failed;
    }

    const Session &session_;
    bool binds_;
    // A server with transactions builds a table's indexes once its rows
    // are in, which costs less than keeping them up row by row; a row
    // that breaks a unique index is then told at the index's line.
    bool deferIndexes_;
    std::vector<dump::Statement> deferred_;  // of one table
    Batch batch_;                            // being filled
    long failedLine_ = 0;
    std::string reason_;
    std::unique_ptr<Sender> sender_;
};

std::string Statements(long long count) {
    return std::to_string(count) + (count == 1 ? " statement" : " statements");
}

}  // namespace

int Load(const Options &options, const std::vector<std::string> &args) {
    const std::string &name = args[0];
    std::ios::sync_with_stdio(false);
    Session session(options);
    if (!session.Open(name)) return kFailed;
    m_engine_info engine{};
    if (msqlGetEngineInfo(session.Sock(), &engine) < 0) return session.FailFromClient();
    const bool atomic = engine.transactions != 0;
    const std::string failed = "load into \"" + name + "\" failed at ";
    if (atomic && msqlQuery(session.Sock(), "BEGIN") < 0) return session.FailFromClient();
    Progress progress(options.quiet);
    Loader loader(session, engine);
    // What is left after a failure: nothing, or the statements applied.
    long long applied = 0;
    auto fail = [&](const std::string &reason) {
        if (atomic) {
            loader.Abandon();
            msqlRollback(session.Sock());
            return Fail(failed + reason + "; nothing was loaded");
        }
        return Fail(failed + reason + "; " + Statements(applied) + " applied before it");
    };
    auto refused = [&] {
        return fail("line " + std::to_string(loader.FailedLine()) + ": " + loader.Reason());
    };

    dump::Reader reader(std::cin);
    dump::Statement statement;
    std::string problem;
    for (;;) {
        dump::Reader::Status status = reader.Next(statement, problem);
        if (status == dump::Reader::kEnd) break;
        if (status == dump::Reader::kBad) return fail(problem);
        if (!loader.Apply(statement)) return refused();
        ++applied;
        if (statement.kind == dump::Statement::kCreateTable) progress.AddTable();
        if (statement.kind == dump::Statement::kInsert) progress.AddRow();
    }
    if (!loader.Finish()) return refused();
    if (atomic && msqlCommit(session.Sock()) < 0)
        return fail("the end: " + std::string(msqlGetErrMsg(nullptr)));
    progress.Summary("Loaded");
    return kDone;
}

}  // namespace admin
