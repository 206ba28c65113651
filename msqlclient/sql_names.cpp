// sql_names.cpp - plain names and the statements built from them.
#include "msqlclient/sql_names.h"

namespace msql {
namespace {

// Checks names against a fixed ASCII pattern and builds INSERT text from them.
bool IsStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsPart(char c) { return IsStart(c) || (c >= '0' && c <= '9'); }

void AppendName(std::string &text, std::string_view name, char quote) {
    if (quote) text += quote;
    text += name;
    if (quote) text += quote;
}

}  // namespace

// Returns nullopt for a good name, else the message to show. An empty name fails, as does "2nd",
// which starts with a digit.
std::optional<std::string> CheckPlainName(std::string_view name, std::string_view what) {
    bool plain = !name.empty() && IsStart(name[0]);
    for (char c : name) plain = plain && IsPart(c);
    if (plain) return std::nullopt;
    std::string message = "Invalid ";
    message += what;
    message += " name \"";
    message += name;
    message += "\": a letter or '_', then letters, digits and '_'";
    return message;
}

// Names go in unescaped, so they must have passed CheckPlainName first.
std::string InsertStatement(std::string_view table, std::span<const std::string> columns,
                            char quote, std::size_t width) {
    std::string text = "INSERT INTO ";
    AppendName(text, table, quote);
    if (!columns.empty()) {
        text += " (";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) text += ", ";
            AppendName(text, columns[i], quote);
        }
        text += ')';
        // Listed columns override the caller's width, which keeps one placemarker per column: two
        // columns end in "VALUES (?, ?)".
        width = columns.size();
    }
    text += " VALUES (";
    for (std::size_t i = 0; i < width; ++i) text += i > 0 ? ", ?" : "?";
    text += ')';
    return text;
}

}  // namespace msql
