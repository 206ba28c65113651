// msqlsql_fuzzer.cpp - mSQL's language front end fed arbitrary statement
// texts. Every text gets a translation or a refusal with a message, never
// a crash; a refusal for a syntax error names a line and a token. The same
// bytes go through each type's check: a value accepted in a stored form
// shows a text form that, read back in, gives the same stored form. A text
// the translator passes on gets its literals put in stored forms or a
// refusal with a message. A translation with its literals lifted is the
// same translation but for them, and the engine finds their values in the
// text.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "msqlclient/msql.h"
#include "msqlclient/sqlite/msqlsql/front_end.h"
#include "msqlclient/sqlite/msqlsql/pass_through.h"
#include "msqlclient/sqlite/msqlsql/translate.h"
#include "msqlclient/sqlite/msqlsql/types.h"
#include "msqlclient/sqlite/msqlsql/values.h"

namespace {

void Check(bool right) {
    if (!right) std::abort();
}

constexpr int kCodes[] = {
    INT_TYPE,      UINT_TYPE,      INT8_TYPE,          INT16_TYPE, INT64_TYPE, UINT64_TYPE,
    UINT8_TYPE,    UINT16_TYPE,    REAL_TYPE,          MONEY_TYPE, DATE_TYPE,  TIME_TYPE,
    DATETIME_TYPE, MILLITIME_TYPE, MILLIDATETIME_TYPE, IPV4_TYPE,  CIDR4_TYPE, IPV6_TYPE,
    CIDR6_TYPE,    CHAR_TYPE,      TEXT_TYPE};

// Tables t and u with one field of every type, named after it (f1, f2, ...;
// the REAL keeps its decimals), and a sequence on t; T, stored beside t, has
// them too, and F3 stored beside f3.
class FuzzCatalog : public msql::lang::Catalog {
public:
    FuzzCatalog() {
        for (const char *name : {"t", "u", "T"}) {
            msql::lang::TableInfo table{name, {}};
            for (int code : kCodes)
                table.fields.push_back({"f" + std::to_string(code),
                                        {code, 8},
                                        code == INT_TYPE,
                                        false,
                                        code == REAL_TYPE});
            tables_[name] = table;
        }
        tables_["T"].stored = "T:1";
        tables_["T"].fields.push_back({"F3", {REAL_TYPE, 8}, false, false, true, "F3:10"});
    }
    bool HasTableInOtherCase(std::string_view name) override { return name == "U"; }
    const msql::lang::TableInfo *Table(std::string_view name) override {
        auto found = tables_.find(std::string(name));
        return found == tables_.end() ? nullptr : &found->second;
    }
    bool HasIndex(std::string_view, std::string_view index) override { return index == "i"; }
    bool HasSequence(std::string_view table) override { return table == "t"; }

private:
    std::map<std::string, msql::lang::TableInfo> tables_;
};

// `sql` with each placemarker "?N" of a lifted literal (N above `written`)
// replaced by the SQL literal of its value.
std::string Unlifted(const std::string &sql, int written,
                     const std::vector<msql::lang::Stored> &values) {
    std::string out;
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '\'' || sql[i] == '"') {  // a text or a name, as it is
            std::size_t close = sql.find(sql[i], i + 1);
            close = close == std::string::npos ? sql.size() : close + 1;
            out.append(sql, i, close - i);
            i = close;
            continue;
        }
        std::size_t digits = i + 1;
        while (sql[i] == '?' && digits < sql.size() && sql[digits] >= '0' && sql[digits] <= '9')
            ++digits;
        long number = digits > i + 1 ? std::atol(sql.substr(i + 1, digits - i - 1).c_str()) : 0;
        if (number > written && number - written <= static_cast<long>(values.size())) {
            out += msql::lang::SqlLiteral(values[static_cast<std::size_t>(number - written - 1)]);
            i = digits;
        } else {
            out += sql[i++];
        }
    }
    return out;
}

// Lifted, the translation is the same but for the literals lifted, and the
// text's literals split apart give the values lifted.
void CheckLifted(std::string_view text, const msql::lang::Translation &translation) {
    FuzzCatalog catalog;
    msql::lang::Translation lifted = msql::lang::Translate(text, catalog, true);
    Check(lifted.outcome == translation.outcome);
    Check(lifted.lifted.size() == lifted.liftedValues.size());
    if (lifted.lifted.empty()) {
        Check(lifted.sql == translation.sql);
        return;
    }
    int written = lifted.lifted.front().placemarker - 1;
    for (std::size_t i = 0; i < lifted.lifted.size(); ++i)
        Check(lifted.lifted[i].placemarker == written + 1 + static_cast<int>(i));
    Check(Unlifted(lifted.sql, written, lifted.liftedValues) == translation.sql);
    msql::lang::TextLiterals literals;
    std::vector<msql::lang::Stored> values;
    Check(msql::lang::SplitLiterals(text, literals));
    Check(msql::lang::LiftedValues(lifted.lifted, literals, values));
    for (std::size_t i = 0; i < values.size(); ++i) {
        Check(values[i].kind == lifted.liftedValues[i].kind);
        Check(msql::lang::SqlLiteral(values[i]) == msql::lang::SqlLiteral(lifted.liftedValues[i]));
    }
}

void CheckTranslation(std::string_view text) {
    FuzzCatalog catalog;
    msql::lang::Translation translation = msql::lang::Translate(text, catalog);
    switch (translation.outcome) {
        case msql::lang::Translation::Run:
            Check(!translation.sql.empty());
            CheckLifted(text, translation);
            break;
        case msql::lang::Translation::Define:
            Check(!translation.steps.empty());
            break;
        case msql::lang::Translation::PassOn: {
            msql::lang::PassThrough literals = msql::lang::TranslatePassThrough(text, catalog);
            Check(!literals.refused || !literals.error.empty());
            Check(!literals.refused || literals.sql.empty());
            break;
        }
        case msql::lang::Translation::SyntaxError:
            Check(!translation.error.empty());
            Check(translation.error.size() < 200);
            break;
        case msql::lang::Translation::Failed:
        case msql::lang::Translation::UnknownName:
            Check(!translation.error.empty());
            break;
    }
}

void CheckValue(int code, msql::lang::ValueKind kind, std::string_view value) {
    msql::lang::ColumnType type{code, 8};
    int decimals = msql::lang::LiteralDecimals(value);
    Check(decimals >= -1 && decimals <= msql::lang::kMostDecimals);
    msql::lang::Stored stored;
    std::string error;
    if (!msql::lang::ToStored(type, kind, value, "f", true, stored, error)) {
        Check(!error.empty());
        return;
    }
    if (!msql::lang::StoredDiffers(code) || stored.kind == msql::lang::Stored::Integer) return;
    std::string shown;
    Check(msql::lang::TextForm(code, stored.text, shown));
    msql::lang::Stored again;
    Check(msql::lang::ToStored(type, kind, shown, "f", true, again, error));
    Check(again.text == stored.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    CheckTranslation(text);
    if (size <= 64) {
        for (int code : kCodes) {
            for (auto kind : {msql::lang::ValueKind::Integer, msql::lang::ValueKind::Real,
                              msql::lang::ValueKind::String})
                CheckValue(code, kind, text);
        }
    }
    return 0;
}
