// csv.cpp - writing and reading CSV records.
#include "tools/msqladmin/csv.h"

namespace csv {
namespace {

// A lone carriage return also forces quotes, because Reader::Next refuses one outside quotes
// unless a line feed follows.
bool NeedsQuotes(std::string_view text) {
    return text.empty() || text.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

// The spans run in parallel, so `lengths` needs an entry for each text, even a null one. For
// example, the texts a, null, the empty string and x"y become a,,"","x""y" and a line feed.
void AppendRecord(std::string &out, std::span<const char *const> texts,
                  std::span<const std::size_t> lengths) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        if (!texts[i]) continue;  // NULL: nothing between the commas
        std::string_view text(texts[i], lengths[i]);
        if (!NeedsQuotes(text)) {
            out += text;
            continue;
        }
        out += '"';
        for (char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += '\n';
}

// Straight from the stream's buffer: istream::get and peek cost a sentry
// each, for every byte.
bool Reader::Get(char &c) {
    int got = in_.sbumpc();
    if (got == std::char_traits<char>::eof()) return false;
    c = static_cast<char>(got);
    // Line feeds inside quoted fields count too, so line_ follows the lines of the input, not the
    // records.
    if (c == '\n') ++line_;
    return true;
}

// Leaves the byte unread, so line_ changes only in Get.
bool Reader::Peek(char &c) {
    int got = in_.sgetc();
    if (got == std::char_traits<char>::eof()) return false;
    c = static_cast<char>(got);
    return true;
}

Reader::Status Reader::Next(std::vector<Field> &fields, std::string &error) {
    fields.clear();
    char c;
    if (!Peek(c)) return kEnd;
    // Noted before any byte is taken, so a record that spans several lines is reported by its
    // first.
    recordLine_ = line_;
    while (true) {
        Field field;
        if (Peek(c) && c == '"') {
            Get(c);
            while (true) {
                if (!Get(c)) {
                    error = "a quoted field is not closed";
                    return kBad;
                }
                if (c != '"') {
                    field.text += c;
                    continue;
                }
                // A quote inside quotes is either half of a doubled one or the closing one, and
                // the next byte decides: "a""b" reads as a"b.
                if (Peek(c) && c == '"') {
                    Get(c);
                    field.text += '"';
                    continue;
                }
                break;
            }
            if (Peek(c) && c != ',' && c != '\n' && c != '\r') {
                error = "a quoted field must end at a comma or at the end of the line";
                return kBad;
            }
        } else {
            while (Peek(c) && c != ',' && c != '\n' && c != '\r') {
                if (c == '"') {
                    error = "a double quote inside a field that does not begin with one";
                    return kBad;
                }
                Get(c);
                field.text += c;
            }
            field.isNull = field.text.empty();
        }
        fields.push_back(std::move(field));
        if (!Get(c)) return kRecord;  // the last record may lack its line end
        // A comma promises another field even at the end of the input, so "a," gives two fields,
        // the second NULL.
        if (c == ',') continue;
        if (c == '\r' && !(Get(c) && c == '\n')) {
            error = "a carriage return that is not followed by a line feed outside quotes";
            return kBad;
        }
        return kRecord;
    }
}

}  // namespace csv
