#pragma once
// The code-text writer, the inverse of the scanners: identifiers, blanks, separators, blocks and
// string literals in lines of bounded width with block indentation, each finished line delivered to
// the selected destination. One writer per process; callers that share it hold ScannerMutex.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <string>

enum class CodeTextOutput : uint32_t {
    None = 0,
    TextFile = 1,
};

inline constexpr int32_t kCodeTextOpenFailed = -42;
inline constexpr int32_t kCodeTextDefaultWidth = 80;
inline constexpr int32_t kCodeTextBlockIndent = 3;
// A string literal is cut so that its line ends at this column.
inline constexpr int32_t kCodeTextLiteralColumns = 140;

// Opens the text file on slot 0 (width 80, indentation 0); 1, or -42 when it cannot be opened (the
// output then delivers nothing).
int32_t OpenTextFileOutput(const CString& fileName);
// Delivers the pending line and closes the file.
void CloseTextFileOutput();
void SetIndentationOn(bool on);
void SetOneItemPerLine(bool on);
int32_t GetLineWidth();
void SetLineWidth(int32_t width);
// Adds delta to the indentation while indentation is on.
void SetIndent(int32_t delta);

// The identifier's characters up to its first blank (through the closing quote of a quoted name), at
// most 32; a piece that does not fit on the line starts a new one.
void PutText(const char* identifier);
void PutBlank();
// A new line when one item per line is on, else a blank.
void PutSeparator();
// " ( " and three more blanks of indentation; " )" and three fewer.
void PutBlockBegin();
void PutBlockEnd();
void PutStringLiteral(const CString& text);
// Delivers the current line and starts the next one with the indentation.
void NewOutputLine();
// An apostrophe, the text without its apostrophes (dropped, not doubled), an apostrophe.
std::string MakeStringLiteral(const std::string& text);
// The column (1-based) at which the next character goes.
int32_t GetOutputColumn();
