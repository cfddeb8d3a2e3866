#include "source/ApplicationLayer/AppCompiler/scanner/code_text_writer.h"

#include "platform/os/file_system.h"

#include <algorithm>
#include <cstdio>

namespace {

struct CodeTextWriterState {
    CodeTextOutput mode = CodeTextOutput::None;
    std::string line;
    int32_t column = 1;
    int32_t width = kCodeTextDefaultWidth;
    int32_t indentation = 0;
    bool indentationOn = true;
    bool oneItemPerLine = true;
    std::FILE* file = nullptr;
};

CodeTextWriterState gWriter;

// A piece is never split: one that would pass the width starts a new line.
void InsertPiece(const std::string& piece) {
    if (gWriter.column + static_cast<int32_t>(piece.size()) > gWriter.width)
        NewOutputLine();
    gWriter.line += piece;
    gWriter.column += static_cast<int32_t>(piece.size());
}

} // namespace

int32_t OpenTextFileOutput(const CString& fileName) {
    gWriter.mode = CodeTextOutput::None;
    PutSeparator();
    if (gWriter.file != nullptr) {
        std::fclose(gWriter.file);
        gWriter.file = nullptr;
    }
    gWriter.file = std::fopen(platform::os::NativePath(fileName.str()).c_str(), "wb");
    if (gWriter.file == nullptr)
        return kCodeTextOpenFailed;
    gWriter.mode = CodeTextOutput::TextFile;
    gWriter.width = kCodeTextDefaultWidth;
    gWriter.indentation = 0;
    gWriter.line.clear();
    gWriter.column = 1;
    return 1;
}

void CloseTextFileOutput() {
    NewOutputLine();
    if (gWriter.mode == CodeTextOutput::TextFile && gWriter.file != nullptr) {
        std::fclose(gWriter.file);
        gWriter.file = nullptr;
    }
    gWriter.mode = CodeTextOutput::None;
}

void SetIndentationOn(bool on) {
    gWriter.indentationOn = on;
}

void SetOneItemPerLine(bool on) {
    gWriter.oneItemPerLine = on;
}

int32_t GetLineWidth() {
    return gWriter.width;
}

void SetLineWidth(int32_t width) {
    gWriter.width = std::min(width, 1500);
}

void SetIndent(int32_t delta) {
    if (gWriter.indentationOn)
        gWriter.indentation = std::max(0, gWriter.indentation + delta);
}

void PutText(const char* identifier) {
    std::string piece;
    if (identifier != nullptr) {
        const bool quoted = identifier[0] == '"';
        for (size_t i = 0; identifier[i] != '\0' && piece.size() < 32; ++i) {
            if (!quoted && identifier[i] == ' ')
                break;
            piece += identifier[i];
            if (quoted && i > 0 && identifier[i] == '"')
                break;
        }
    }
    InsertPiece(piece);
}

void PutBlank() {
    gWriter.line += ' ';
    ++gWriter.column;
}

void PutSeparator() {
    if (gWriter.oneItemPerLine)
        NewOutputLine();
    else
        PutBlank();
}

void PutBlockBegin() {
    PutBlank();
    InsertPiece("(");
    PutBlank();
    SetIndent(kCodeTextBlockIndent);
}

void PutBlockEnd() {
    PutBlank();
    InsertPiece(")");
    SetIndent(-kCodeTextBlockIndent);
}

std::string MakeStringLiteral(const std::string& text) {
    std::string literal = "'";
    for (char c : text)
        if (c != '\'')
            literal += c;
    return literal + "'";
}

void PutStringLiteral(const CString& text) {
    std::string literal = MakeStringLiteral(text.str());
    if (gWriter.column + static_cast<int32_t>(literal.size()) > gWriter.width)
        NewOutputLine();
    const int32_t room = kCodeTextLiteralColumns + 1 - gWriter.column;
    if (static_cast<int32_t>(literal.size()) > room)
        literal = literal.substr(0, static_cast<size_t>(std::max(0, room - 1))) + "'";
    gWriter.line += literal;
    gWriter.column += static_cast<int32_t>(literal.size());
}

void NewOutputLine() {
    if (gWriter.mode == CodeTextOutput::TextFile && gWriter.file != nullptr) {
        std::fwrite(gWriter.line.data(), 1, gWriter.line.size(), gWriter.file);
        std::fputs("\r\n", gWriter.file);
    }
    gWriter.line.clear();
    gWriter.column = 1;
    if (gWriter.indentationOn) {
        gWriter.line.assign(static_cast<size_t>(gWriter.indentation), ' ');
        gWriter.column += gWriter.indentation;
    }
}

int32_t GetOutputColumn() {
    return gWriter.column;
}
