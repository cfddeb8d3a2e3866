#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/number_text_literal.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/AppCompiler/scanner/main_lexer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/property_lexer.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

constexpr size_t kErrorTextMaximum = 80;

struct ScannerState {
    std::unique_ptr<Scanner> main;
    std::unique_ptr<Scanner> property;
    Scanner* current = nullptr;
    int32_t symbol = NoSymbol;
    bool started = false;
    SyntaxErrorInfo error;
    CompilerMessageTextSource messageTexts = nullptr;
};

ScannerState& State() {
    static ScannerState state;
    return state;
}

Scanner* ScannerOfKind(ScannerKind kind) {
    ScannerState& state = State();
    switch (kind) {
    case vMainScanner:
        return state.main.get();
    case vPOUPropScanner:
        return state.property.get();
    default:
        return nullptr;
    }
}

} // namespace

std::recursive_mutex& ScannerMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void Scanner::SetInput(std::string_view text) {
    input_.assign(text.data(), text.size());
    pos_ = 0;
}

void Scanner::Reset() {
    line_ = 1;
    column_ = 0;
    tabs_ = 0;
    token_.clear();
    midConstruct_ = false;
}

void Scanner::MakeCurrent() {
    ScannerState& state = State();
    Scanner* previous = state.current;
    if (previous != this && !keepOwnInput_) {
        Reset();
        if (previous != nullptr) {
            // The whole input stays with the scanners, so nothing read ahead can be lost.
            input_ = previous->input_;
            pos_ = previous->pos_;
            line_ = previous->line_;
            column_ = previous->column_;
            const uint32_t ownTabs = tabs_;
            tabs_ = previous->tabs_;
            previousTabs_ = ownTabs;
        }
    }
    state.current = this;
}

void Scanner::NextSymbol() {
    midConstruct_ = false;
    const int32_t symbol = Lex();
    if (symbol == 0) {
        token_.clear();
        State().symbol = NoSymbol;
        if (midConstruct_)
            SyntaxError(0);
        return;
    }
    State().symbol = symbol;
}

void Scanner::Take(size_t n) {
    if (n > kScannerTokenCapacity - 1) {
        mPrint(1, "%u: Token buffer overflow", line_);
        // The rest of the over-long token is consumed without being kept.
        token_.assign(input_, pos_, kScannerTokenCapacity - 1);
    } else {
        token_.assign(input_, pos_, n);
    }
    for (size_t i = 0; i < n; ++i) {
        if (input_[pos_] == '\n') {
            ++pos_;
            NewLine();
            continue;
        }
        ++pos_;
        ++column_;
    }
}

void Scanner::Skip(size_t n) {
    for (size_t i = 0; i < n && pos_ < input_.size(); ++i) {
        ++pos_;
        ++column_;
    }
}

void Scanner::NewLine() {
    column_ = 0;
    previousTabs_ = tabs_;
    tabs_ = 0;
    ++line_;
}

void Scanner::Tab() {
    previousTabs_ = tabs_;
    ++tabs_;
}

bool Scanner::SkipLayout() {
    const unsigned char ch = Peek();
    if (ch == ' ') {
        Skip();
        return true;
    }
    if (ch == '\t') {
        Skip();
        Tab();
        return true;
    }
    if (ch == '\n' || (ch == '\r' && Peek(1) == '\n')) {
        pos_ += ch == '\r' ? 2 : 1;
        NewLine();
        return true;
    }
    return false;
}

void InitScanners() {
    std::lock_guard<std::recursive_mutex> lock(ScannerMutex());
    ScannerState& state = State();
    if (state.main != nullptr)
        return;
    state.main = std::make_unique<MainScanner>();
    state.property = std::make_unique<POUPropScanner>();
    state.started = true;
    SetScanner(vMainScanner);
}

void SetScanner(ScannerKind kind) {
    if (kind == vOtherScanner)
        AssertFailed("SetScanner with vOtherScanner, must set class instance");
    InitScanners();
    Scanner* scanner = ScannerOfKind(kind);
    Assertion(scanner != nullptr, "SetScanner: no scanner of this kind");
    scanner->MakeCurrent();
}

ScannerKind GetCurrentScannerKind() {
    InitScanners();
    return State().current->Kind();
}

Scanner* GetCurrentScanner() {
    InitScanners();
    return State().current;
}

void SetStringInput(const CountedString* text) {
    if (text == nullptr)
        SetTextInput({});
    else
        SetTextInput(std::string_view(StringTextPtr(text), StringLength(text)));
}

void SetTextInput(std::string_view text) {
    // A NUL ends a counted string's input.
    const size_t nul = text.find('\0');
    GetCurrentScanner()->SetInput(nul == std::string_view::npos ? text : text.substr(0, nul));
}

void SetKeepOwnInput(bool keep) {
    GetCurrentScanner()->SetKeepOwnInput(keep);
}

int32_t CurrentSymbol() {
    return State().symbol;
}

void ScanFirstSymbol() {
    Scanner* scanner = GetCurrentScanner();
    State().started = true;
    scanner->Reset();
    scanner->NextSymbol();
}

void GetNextSymbol() {
    if (!State().started) {
        State().symbol = NoSymbol;
        return;
    }
    GetCurrentScanner()->NextSymbol();
}

uint32_t GetCurrentTokenLength() {
    return GetCurrentScanner()->TokenLength();
}

std::string GetCurrentTokenString() {
    return GetCurrentScanner()->TokenText();
}

void GetCurrentTokenText(char* ident) {
    TextToIdent(ident, GetCurrentScanner()->TokenText());
}

void GetSymbolValueText(std::string& text) {
    text = GetCurrentScanner()->TokenText();
    if (State().symbol == kSymString && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
}

double GetCurrentTokenReal() {
    // The decimal point is "." whatever the user's locale says.
    std::istringstream in(GetCurrentScanner()->TokenText());
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

int32_t GetCurrentTokenInteger() {
    int32_t radix = 0;
    const uint32_t value = ParseIntLiteral(CString(GetCurrentScanner()->TokenText()), &radix);
    if (radix == 0)
        return 2147483647;
    return static_cast<int32_t>(value);
}

void GetCurrentTokenBool(bool& value, bool& ok) {
    value = false;
    ok = false;
    if (State().symbol != kSymIdentifier)
        return;
    const std::string token = GetCurrentScanner()->TokenText();
    for (int32_t symbol : {kSymTrue, kSymFalse, kSymOn, kSymOff}) {
        if (LookupSymbol(token) == symbol) {
            value = symbol == kSymTrue || symbol == kSymOn;
            ok = true;
            return;
        }
    }
}

void GetSyntaxErrorPosition(int32_t& line, int32_t& startColumn, int32_t& endColumn, uint32_t& tabCount) {
    Scanner* scanner = GetCurrentScanner();
    const bool endOfLine = State().symbol == kSymEndOfLine;
    line = static_cast<int32_t>(scanner->Line()) - (endOfLine ? 1 : 0);
    tabCount = endOfLine ? scanner->PreviousTabCount() : scanner->TabCount();
    if (scanner->Kind() == vILScanner) {
        startColumn = -1;
        endColumn = -1;
        return;
    }
    startColumn = static_cast<int32_t>(scanner->Column()) - static_cast<int32_t>(scanner->TokenLength());
    endColumn = static_cast<int32_t>(scanner->Column()) - 1;
}

void SyntaxError(uint32_t code) {
    ScannerState& state = State();
    if (!state.started)
        return;
    SyntaxErrorInfo& error = state.error;
    GetSyntaxErrorPosition(error.line, error.startColumn, error.endColumn, error.tabCount);
    if (state.symbol == NoSymbol) {
        error.startColumn = static_cast<int32_t>(GetCurrentScanner()->Column());
        error.endColumn = error.startColumn;
    }
    error.messageNumber = 0;
    error.text.clear();
    if (code == 0) {
        error.text = "Unexpected end of input";
        error.messageNumber = 1117;
    } else {
        error.messageNumber = SyntaxErrorMessageNumber(code);
        if (state.messageTexts != nullptr)
            error.text = state.messageTexts(error.messageNumber);
    }
    if (error.text.empty())
        error.text = "Unknown error - unable to read error message file.";
    if (error.text.size() > kErrorTextMaximum)
        error.text.resize(kErrorTextMaximum);
    state.started = false;
}

SyntaxErrorInfo GetSyntaxErrorInfo() {
    SyntaxErrorInfo info = State().error;
    info.tabCount = GetCurrentScanner()->TabCount();
    return info;
}

void ClearSyntaxError() {
    State().error.messageNumber = 0;
    State().error.text.clear();
}

void SetCompilerMessageTextSource(CompilerMessageTextSource source) {
    NoteHookSlot("SetCompilerMessageTextSource", source != nullptr);
    State().messageTexts = source;
}

ScopedScan::ScopedScan(ScannerKind kind, std::string_view text)
    : lock_(ScannerMutex()), previous_(GetCurrentScannerKind()) {
    SetScanner(kind);
    SetTextInput(text);
    ScanFirstSymbol();
}

ScopedScan::~ScopedScan() {
    SetScanner(previous_);
}
