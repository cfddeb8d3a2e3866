#pragma once
// The IEC scanners: one current scanner, one current symbol, one syntax-error record and one lock
// shared by every parser of the system. A parse takes ScannerMutex, selects a scanner, sets its
// input, reads the first symbol and then symbol after symbol, restores the previous scanner kind and
// releases the lock.

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/AppCompiler/scanner/scanner_symbols.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

enum ScannerKind : uint32_t {
    vMainScanner = 0,
    vFreeSynScanner = 1,
    vILScanner = 2,
    vOtherScanner = 3,
    vSTScanner = 4,
    vPOUPropScanner = 5,
};

// The longest token a lexer keeps, in characters.
inline constexpr size_t kScannerTokenCapacity = 10000;

class Scanner {
public:
    explicit Scanner(ScannerKind kind) : kind_(kind) {}
    virtual ~Scanner() = default;
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // Becomes the current scanner; unless it keeps its own input, it resets and continues the
    // previous scanner's input where that one stopped, with its line, column and tab counts.
    virtual void MakeCurrent();
    // Reads the next symbol into CurrentSymbol; the end of the input gives NoSymbol.
    virtual void NextSymbol();
    virtual void Reset();
    virtual const char* TokenText() const { return token_.c_str(); }
    virtual uint32_t TokenLength() const { return static_cast<uint32_t>(token_.size()); }

    ScannerKind Kind() const { return kind_; }
    uint32_t Line() const { return line_; }
    uint32_t Column() const { return column_; }
    uint32_t TabCount() const { return tabs_; }
    uint32_t PreviousTabCount() const { return previousTabs_; }
    void SetKeepOwnInput(bool keep) { keepOwnInput_ = keep; }
    void SetInput(std::string_view text);

protected:
    // The lexer: the symbol of the next token (its text in token_), 0 at the end of the input. A
    // comment or other construct cut off by the end of the input sets midConstruct_.
    virtual int32_t Lex() = 0;

    std::string_view Input() const { return input_; }
    size_t Position() const { return pos_; }
    bool AtEnd(size_t ahead = 0) const { return pos_ + ahead >= input_.size(); }
    unsigned char Peek(size_t ahead = 0) const {
        return AtEnd(ahead) ? 0 : static_cast<unsigned char>(input_[pos_ + ahead]);
    }
    // Consumes n characters as the token, each counting one column; newlines inside start a line.
    void Take(size_t n);
    // Consumes one character that belongs to no token.
    void Skip(size_t n = 1);
    void NewLine();
    void Tab();
    // The blank, tab and line-end rules shared by the lexers; true when one applied.
    bool SkipLayout();

    std::string token_;
    bool midConstruct_ = false;

private:
    ScannerKind kind_;
    uint32_t line_ = 1;
    uint32_t column_ = 0;
    uint32_t tabs_ = 0;
    uint32_t previousTabs_ = 0;
    bool keepOwnInput_ = false;
    std::string input_;
    size_t pos_ = 0;
};

// The lock of every parse, recursive for the thread that holds it.
std::recursive_mutex& ScannerMutex();

// Creates the scanners and makes the main scanner current; later calls do nothing.
void InitScanners();

// Selection and input of the current scanner. vOtherScanner is not backed by a scanner object.
void SetScanner(ScannerKind kind);
ScannerKind GetCurrentScannerKind();
Scanner* GetCurrentScanner();
void SetStringInput(const CountedString* text);
void SetTextInput(std::string_view text);
void SetKeepOwnInput(bool keep);

// Reading symbols.
int32_t CurrentSymbol();
void ScanFirstSymbol();
void GetNextSymbol();
uint32_t GetCurrentTokenLength();
std::string GetCurrentTokenString();
// The token as a 32-character blank-padded identifier.
void GetCurrentTokenText(char* ident);
// The token; a string literal loses its enclosing apostrophes.
void GetSymbolValueText(std::string& text);
double GetCurrentTokenReal();
// 2147483647 when the token is no integer the literal reader accepts.
int32_t GetCurrentTokenInteger();
void GetCurrentTokenBool(bool& value, bool& ok);

// Syntax errors: the first of a parse is recorded, and from then on GetNextSymbol gives NoSymbol.
void SyntaxError(uint32_t code);
struct SyntaxErrorInfo {
    int32_t line = 0;
    int32_t startColumn = 0;
    int32_t endColumn = 0;
    uint32_t messageNumber = 0;
    std::string text;
    uint32_t tabCount = 0;
};
SyntaxErrorInfo GetSyntaxErrorInfo();
void ClearSyntaxError();
// The position of the current symbol: line, first and last column (both -1 in instruction lists).
void GetSyntaxErrorPosition(int32_t& line, int32_t& startColumn, int32_t& endColumn, uint32_t& tabCount);

// The compiler message texts by number; until the compile outputs register theirs, messages have none.
using CompilerMessageTextSource = std::string (*)(uint32_t number);
void SetCompilerMessageTextSource(CompilerMessageTextSource source);

// A parse of one text: holds ScannerMutex, selects the scanner, reads the first symbol, and at the
// end restores the previous scanner kind before the lock is released.
class ScopedScan {
public:
    ScopedScan(ScannerKind kind, std::string_view text);
    ~ScopedScan();
    ScopedScan(const ScopedScan&) = delete;
    ScopedScan& operator=(const ScopedScan&) = delete;

private:
    std::lock_guard<std::recursive_mutex> lock_;
    ScannerKind previous_;
};
