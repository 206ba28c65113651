// Rows of values into a stem's compound variables.
#include "rxpack/stem_writer.h"

#include <charconv>

// Forms each column's name once and reuses it for later rows. Starting a row fixes the number's
// text and hash terms, each Add pairs the next value with the next name, and EndRow sets the whole
// batch. A row therefore has to be started before its Adds, with at most one Add per name. What an
// unnumbered row created decides whether the next one under the same names asks for fetches.
void StemWriter::MakeNames(std::string_view stem, std::uint64_t tailsId,
                           std::vector<std::string> tails) {
    whole_ = false;
    stem_.assign(stem);
    names_.resize(tails.size());
    dots_.resize(tails.size());
    hashes_.assign(tails.size(), TailHash());
    for (std::size_t i = 0; i < tails.size(); ++i) {
        names_[i] = stem_ + "." + tails[i];
        dots_[i] = names_[i].find('.');
        if (dots_[i] != std::string::npos) hashes_[i].Read(names_[i].substr(dots_[i] + 1));
    }
    tailsId_ = tailsId;
    allExisted_ = false;
    whole_ = true;
}

void StemWriter::BeginRow(std::uint32_t number) {
    auto end = std::to_chars(digits_, digits_ + sizeof digits_, number).ptr;
    rowText_ = std::string_view(digits_, static_cast<std::size_t>(end - digits_));
    rowNumber_ = number;
    rowScale_ = 1;
    // Tail COL2 in row 15 has run 2 and scale 100, so its digits hash as 2 * 100 + 15 = 215.
    for (std::size_t k = 0; k < rowText_.size(); ++k) rowScale_ *= 10;
    keepTable_ = true;
    unnumbered_ = false;
    column_ = 0;
    batch_.Clear();
}

void StemWriter::BeginUnnumberedRow() {
    rowText_ = {};
    rowNumber_ = 0;
    rowScale_ = 1;
    // Setting STEM.TAIL again, one row a call, only walks the table.
    keepTable_ = !(reused_ && allExisted_);
    unnumbered_ = true;
    column_ = 0;
    batch_.Clear();
}

TailFetches StemWriter::FetchesOf(std::size_t column) const {
    std::size_t dot = dots_[column];
    // Counts the row's suffix too: "A." is 2 long and has no tail, but 4 long in row 5.
    std::size_t length = names_[column].size() + (rowText_.empty() ? 0 : rowText_.size() + 1);
    if (dot == std::string::npos || dot == 0 || dot + 1 == length) return {};
    // A dot counts for nothing in the hash: the row number's digits continue it.
    return PrepareTailSet(std::string_view(names_[column]).substr(0, dot),
                          hashes_[column].ValueAfter(rowNumber_, rowScale_));
}

void StemWriter::Add(const char *value, std::size_t length) {
    std::size_t column = column_++;
    batch_.Add(names_[column], rowText_, value, length,
               keepTable_ ? FetchesOf(column) : TailFetches{});
}

int StemWriter::EndRow() {
    bool created = false;
    int rc = batch_.Set(&created);
    // A refused row leaves the earlier answer standing.
    if (rc == 0 && unnumbered_) allExisted_ = !created;
    return rc;
}
