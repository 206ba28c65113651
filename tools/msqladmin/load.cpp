// load.cpp - the load command: the statements of a dump (dump_format.h) on
// standard input run on an existing database. An engine with transactions
// takes them all or none; an mSQL server takes them one by one, and the
// first failure stops the load and is told with the count applied.
// PostgreSQL gets the schema in its own types (PgCreateTable).
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "msqlclient/msql.h"
#include "tools/msqladmin/commands.h"
#include "tools/msqladmin/dump_format.h"
#include "tools/msqladmin/progress.h"

namespace admin {
namespace {

// The PostgreSQL column type that keeps an mSQL type's values and checks.
std::string PgType(const dump::Field &field) {
    const std::string &name = field.name;
    auto range = [&](const char *type, const char *low, const char *high) {
        return std::string(type) + " CHECK (" + name + " >= " + low + " AND " + name +
               " <= " + high + ")";
    };
    switch (field.type) {
        case INT_TYPE:
            return "integer";
        case UINT_TYPE:
            return range("bigint", "0", "4294967295");
        case INT8_TYPE:
            return range("smallint", "-128", "127");
        case INT16_TYPE:
            return "smallint";
        case INT64_TYPE:
            return "bigint";
        case UINT8_TYPE:
            return range("smallint", "0", "255");
        case UINT16_TYPE:
            return range("integer", "0", "65535");
        case UINT64_TYPE:
            return range("numeric(20,0)", "0", "18446744073709551615");
        case REAL_TYPE:
            return "double precision";
        case MONEY_TYPE:
            return "numeric(12,2)";
        case DATE_TYPE:
            return "date";
        case TIME_TYPE:
            return "time(0)";
        case MILLITIME_TYPE:
            return "time(3)";
        case DATETIME_TYPE:
            return "timestamp(0)";
        case MILLIDATETIME_TYPE:
            return "timestamp(3)";
        case IPV4_TYPE:
        case IPV6_TYPE:
            return "inet";
        case CIDR4_TYPE:
        case CIDR6_TYPE:
            return "cidr";
        case CHAR_TYPE:
            return field.length > 0 ? "varchar(" + std::to_string(field.length) + ")" : "varchar";
        case BYTE_TYPE:
            return "bytea";
        default:
            return "text";
    }
}

std::string PgCreateTable(const dump::Statement &statement) {
    std::string sql = "CREATE TABLE " + statement.table + " (";
    for (std::size_t i = 0; i < statement.fields.size(); ++i) {
        const dump::Field &field = statement.fields[i];
        if (i > 0) sql += ", ";
        sql += field.name + ' ' + PgType(field);
        if (field.notNull) sql += " NOT NULL";
    }
    return sql + ')';
}

// mSQL's sequence of a table on PostgreSQL: a sequence named after the
// table, whose next value is the mSQL sequence's value.
std::string PgSequence(const dump::Statement &statement) {
    return "CREATE SEQUENCE " + statement.table + "_seq INCREMENT BY " +
           std::to_string(statement.step) + " START WITH " + std::to_string(statement.value);
}

// Rows sent in one INSERT to a server that binds values: each statement
// costs a round trip. PostgreSQL takes at most 65535 values a statement.
constexpr std::size_t kBatchRows = 256;
constexpr std::size_t kMaxValues = 65535;

class Loader {
public:
    Loader(const Session &session, const m_engine_info &engine)
        : session_(session),
          postgres_(std::strcmp(engine.name, "PostgreSQL") == 0),
          binds_(engine.placemarkers != 0),
          batch_(binds_ && engine.transactions && engine.protoInfo > 0 ? kBatchRows : 1) {}

    // Runs one statement, or adds an INSERT's row to the batch; false with
    // the engine's reason in msqlGetErrMsg and the line in FailedLine.
    bool Apply(const dump::Statement &statement) {
        if (statement.kind == dump::Statement::kInsert && binds_) return Add(statement);
        if (!Flush()) return false;
        std::string text = statement.text;
        if (postgres_ && statement.kind == dump::Statement::kCreateTable)
            text = PgCreateTable(statement);
        else if (postgres_ && statement.kind == dump::Statement::kSequence)
            text = PgSequence(statement);
        failedLine_ = statement.line;
        // With its length: a NUL byte in the text is refused, not cut at.
        return msqlQueryParams(session_.Sock(), text.data(), text.size(), 0, nullptr, nullptr) >= 0;
    }

    // Sends the rows still in the batch.
    bool Flush() {
        if (rows_ == 0) return true;
        const std::size_t width = values_.size() / rows_;
        std::string insert = "INSERT INTO " + table_ + " VALUES ";
        for (std::size_t row = 0; row < rows_; ++row) {
            insert += row ? ",(" : "(";
            for (std::size_t i = 0; i < width; ++i) insert += i ? ",?" : "?";
            insert += ')';
        }
        texts_.resize(values_.size());
        lengths_.resize(values_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            texts_[i] = values_[i] ? values_[i]->data() : nullptr;
            lengths_[i] = values_[i] ? values_[i]->size() : 0;
        }
        failedLine_ = firstLine_;
        bool done =
            msqlQueryParams(session_.Sock(), insert.data(), insert.size(),
                            static_cast<int>(values_.size()), texts_.data(), lengths_.data()) >= 0;
        values_.clear();
        rows_ = 0;
        return done;
    }

    // The line of the statement that failed: the first of a failed batch.
    long FailedLine() const { return failedLine_; }

private:
    // The values are bound to placemarkers: the engine converts each for
    // its field.
    bool Add(const dump::Statement &statement) {
        const std::size_t width = statement.values.size();
        if (rows_ > 0 && (statement.table != table_ || width != values_.size() / rows_) && !Flush())
            return false;
        if (rows_ == 0) {
            table_ = statement.table;
            firstLine_ = statement.line;
        }
        values_.insert(values_.end(), statement.values.begin(), statement.values.end());
        ++rows_;
        if (rows_ >= batch_ || (rows_ + 1) * width > kMaxValues) return Flush();
        return true;
    }

    const Session &session_;
    bool postgres_;
    bool binds_;
    std::size_t batch_;
    std::string table_;
    std::vector<std::optional<std::string>> values_;
    std::size_t rows_ = 0;
    long firstLine_ = 0, failedLine_ = 0;
    std::vector<const char *> texts_;
    std::vector<std::size_t> lengths_;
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
    // What is left after a failure: nothing, or the statements applied.
    long long applied = 0;
    auto fail = [&](const std::string &reason) {
        if (atomic) {
            msqlRollback(session.Sock());
            return Fail(failed + reason + "; nothing was loaded");
        }
        return Fail(failed + reason + "; " + Statements(applied) + " applied before it");
    };
    auto refused = [&](long line) {
        return fail("line " + std::to_string(line) + ": " + msqlGetErrMsg(nullptr));
    };

    Progress progress(options.quiet);
    Loader loader(session, engine);
    dump::Reader reader(std::cin);
    dump::Statement statement;
    std::string problem;
    for (;;) {
        dump::Reader::Status status = reader.Next(statement, problem);
        if (status == dump::Reader::kEnd) break;
        if (status == dump::Reader::kBad) return fail(problem);
        if (!loader.Apply(statement)) return refused(loader.FailedLine());
        ++applied;
        if (statement.kind == dump::Statement::kCreateTable) progress.AddTable();
        if (statement.kind == dump::Statement::kInsert) progress.AddRow();
    }
    if (!loader.Flush()) return refused(loader.FailedLine());
    if (atomic && msqlCommit(session.Sock()) < 0)
        return fail("the end: " + std::string(msqlGetErrMsg(nullptr)));
    progress.Summary("Loaded");
    return kDone;
}

}  // namespace admin
