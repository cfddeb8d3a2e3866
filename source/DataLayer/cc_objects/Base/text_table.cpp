#include "source/DataLayer/cc_objects/Base/text_table.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"

#include <algorithm>
#include <utility>

TextTable::TextTable(std::string title, uint32_t margin, char lineChar, char separator)
    : title_(std::move(title)), margin_(margin), lineChar_(lineChar), separator_(separator) {}

size_t TextTable::AddColumn(const std::string& title) {
    columns_.push_back(title);
    return columns_.size() - 1;
}

size_t TextTable::AddRow() {
    rows_.emplace_back(columns_.size());
    return rows_.size() - 1;
}

void TextTable::SetCell(size_t row, size_t column, const std::string& text) {
    Assertion(row < rows_.size(), "TextTable::SetCell: row out of range");
    Assertion(column < columns_.size() && column < rows_[row].size(),
              "TextTable::SetCell: column out of range");
    rows_[row][column] = text;
}

size_t TextTable::GetColumnWidth(size_t column) const {
    Assertion(column < columns_.size(), "TextTable::GetColumnWidth: column out of range");
    size_t width = columns_[column].size();
    for (const std::vector<std::string>& row : rows_)
        if (column < row.size())
            width = std::max(width, row[column].size());
    return width;
}

std::string TextTable::PaddedCell(const std::string& text, size_t width) const {
    return separator_ + std::string(margin_, ' ') + text + std::string(width - text.size() + margin_, ' ');
}

std::vector<std::string> TextTable::Format() const {
    std::vector<size_t> widths;
    for (size_t c = 0; c < columns_.size(); ++c)
        widths.push_back(GetColumnWidth(c));
    std::string header;
    for (size_t c = 0; c < columns_.size(); ++c)
        header += PaddedCell(columns_[c], widths[c]);
    header += separator_;
    const size_t width = header.size();
    const std::string rule(width, lineChar_);

    std::vector<std::string> lines;
    if (!title_.empty()) {
        lines.push_back(rule);
        // A title too long for the centring blanks is written without them and cut to the frame.
        const size_t inner = width >= 2 ? width - 2 : 0;
        const size_t centre = width > title_.size() + 1 ? (width - title_.size() - 1) / 2 : 0;
        std::string text = std::string(centre > 0 ? centre - 1 : 0, ' ') + title_;
        text.resize(inner, ' ');
        lines.push_back(separator_ + text + separator_);
    }
    lines.push_back(rule);
    lines.push_back(header);
    lines.push_back(rule);
    for (const std::vector<std::string>& row : rows_) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c)
            line += PaddedCell(row[c], widths[c]);
        lines.push_back(line + separator_);
    }
    lines.push_back(rule);
    return lines;
}

void TextTable::Print() const {
    for (const std::string& line : Format())
        mPrint(3, "%s", line.c_str());
}
