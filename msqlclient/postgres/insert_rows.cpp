// insert_rows.cpp - many rows into a PostgreSQL table at once: one COPY
// FROM STDIN, in its text format, inside a transaction of its own or a
// savepoint of the open one, so that the rows go in all or none.
#include <span>
#include <string>
#include <string_view>

#include "msqlclient/postgres/pg_engine.h"

namespace msql {
namespace {

constexpr const char *kSavepoint = "msql_insert_rows";

// A value in COPY's text format: the backslash, the line end and the
// field separator escaped; the runs between them appended whole.
void AppendCopyValue(std::string &data, const BindValue &value) {
    if (value.isNull) {
        data += "\\N";
        return;
    }
    const std::string_view text = value.text;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char *escape = c == '\\'   ? "\\\\"
                             : c == '\n' ? "\\n"
                             : c == '\r' ? "\\r"
                             : c == '\t' ? "\\t"
                                         : nullptr;
        if (!escape) continue;
        data.append(text, from, i - from).append(escape, 2);
        from = i + 1;
    }
    data.append(text, from);
}

// The rows as COPY's text, a line a row, values apart by tabs.
class CopyRows final : public CopySource {
public:
    CopyRows(std::span<const BindValue> values, std::size_t width)
        : values_(values), width_(width) {}

    void Next(std::string &piece) override {
        while (next_ < values_.size() && piece.size() < kCopyPiece) {
            AppendCopyValue(piece, values_[next_]);
            ++next_;
            piece += next_ % width_ == 0 ? '\n' : '\t';
        }
    }

private:
    std::span<const BindValue> values_;
    std::size_t width_;
    std::size_t next_ = 0;  // the value to write next
};

}  // namespace

long long PgEngine::InsertRows(std::string_view table, std::span<const std::string> columns,
                               std::size_t width, std::span<const BindValue> values,
                               long long &failedRow) {
    failedRow = 0;
    if (!Usable()) return -1;
    if (database_.empty()) return FailQuery("No database selected");
    if (!CheckRowNames(table, columns)) return -1;
    if (width == 0 || values.size() % width != 0 || (!columns.empty() && width != columns.size()))
        return FailQuery("The rows do not have one value for each field");
    const long long rows = static_cast<long long>(values.size() / width);
    if (rows == 0) return 0;
    // COPY's text cannot hold a NUL either: the row that has one is
    // refused as a bound INSERT of it is, before anything is sent.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].isNull && values[i].text.find('\0') != std::string_view::npos) {
            const std::size_t row = i / width;
            Engine::InsertRows(table, columns, width, values.subspan(row * width, width),
                               failedRow);
            failedRow = static_cast<long long>(row) + 1;
            return -1;
        }
    }
    CopyRows data(values, width);
    std::string copy = "COPY ";
    copy += table;
    if (!columns.empty()) {
        copy += " (";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) copy += ", ";
            copy += columns[i];
        }
        copy += ')';
    }
    copy += " FROM STDIN";

    const bool own = PQtransactionStatus(conn_.get()) == PQTRANS_IDLE;
    const std::string savepoint(kSavepoint);
    auto begin = [&] { return Run(own ? "BEGIN" : "SAVEPOINT " + savepoint) != nullptr; };
    // Drops what the rows did, keeping the error that made it needed.
    auto undo = [&] {
        std::string error = error_, state = sqlState_;
        bool done = own ? Run("ROLLBACK") != nullptr
                        : Run("ROLLBACK TO SAVEPOINT " + savepoint) &&
                              Run("RELEASE SAVEPOINT " + savepoint);
        error_ = std::move(error);
        sqlState_ = std::move(state);
        return done;
    };
    if (!begin()) return -1;
    if (Run(copy, {}, &data)) {
        if (!Run(own ? "COMMIT" : "RELEASE SAVEPOINT " + savepoint)) return -1;
        return rows;
    }
    if (!conn_ || !undo()) return -1;
    // COPY names no row in a form to rely on (its context is in the
    // server's language): the rows again one at a time find the one
    // refused, and are dropped again.
    std::string error = error_, state = sqlState_;
    if (!begin()) return -1;
    if (Engine::InsertRows(table, columns, width, values, failedRow) >= 0) {
        error_ = std::move(error);
        sqlState_ = std::move(state);
    }
    undo();
    return -1;
}

}  // namespace msql
