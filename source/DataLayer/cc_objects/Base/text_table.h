#pragma once
// A small table of text cells written to the session log as fixed-width lines: an optional framed title,
// a header of column titles and one line per row, each column as wide as its widest cell.

#include <cstdint>
#include <string>
#include <vector>

class TextTable {
public:
    TextTable(std::string title, uint32_t margin, char lineChar, char separator);

    size_t AddColumn(const std::string& title);
    // A row has one empty cell per column that exists now.
    size_t AddRow();
    void SetCell(size_t row, size_t column, const std::string& text);
    size_t GetColumnWidth(size_t column) const;

    // The lines Print writes.
    std::vector<std::string> Format() const;
    void Print() const;

private:
    std::string PaddedCell(const std::string& text, size_t width) const;

    std::string title_;
    uint32_t margin_;
    char lineChar_;
    char separator_;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
};
