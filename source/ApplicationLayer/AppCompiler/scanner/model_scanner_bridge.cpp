#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"

#include "source/ApplicationLayer/AppCompiler/scanner/code_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"
#include "source/ApplicationLayer/AppCompiler/scanner/parse_helpers.h"
#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"

#include <vector>

namespace {

static_assert(model_symbol::kBlockOpen == kSymLeftParen && model_symbol::kBlockClose == kSymRightParen);
static_assert(model_symbol::kIdentifier == kSymIdentifier && model_symbol::kInteger == kSymInteger);
static_assert(model_symbol::kLeftBracket == kSymLeftBracket &&
              model_symbol::kRightBracket == kSymRightBracket);
static_assert(model_symbol::kHidden == kSymHidden && model_symbol::kRetain == kSymRetain &&
              model_symbol::kColdRetain == kSymColdRetain && model_symbol::kNoSort == kSymNoSort &&
              model_symbol::kByRef == kSymByRef && model_symbol::kSignalIn == kSymSignalIn &&
              model_symbol::kSignalOut == kSymSignalOut && model_symbol::kBatch == kSymBatch);
static_assert(model_symbol::kIn == kSymIn && model_symbol::kOut == kSymOut &&
              model_symbol::kInOut == kSymInOut && model_symbol::kInOutVariant == kSymUnspecified &&
              model_symbol::kReverse == kSymReverse && model_symbol::kDisplayValue == kSymDisplayValue);
static_assert(model_symbol::kClassFirst == kSymYes && model_symbol::kClassSecond == kSymNo &&
              model_symbol::kClassSecondFirst == kSymLeft && model_symbol::kClassSecondSecond == kSymRight);
static_assert(model_symbol::kReadOnly == kSymReadOnly && model_symbol::kNoUserAccess == kSymNoUserAccess &&
              model_symbol::kConstant == kSymConstant && model_symbol::kState == kSymState &&
              model_symbol::kEnd == NoSymbol);

class ScannerForModel final : public IModelScanner {
public:
    void Open(ModelScannerKind kind, const std::string& text) override {
        ScannerMutex().lock();
        previous_.push_back(GetCurrentScannerKind());
        SetScanner(kind == ModelScannerKind::kMain ? vMainScanner : vPOUPropScanner);
        SetTextInput(text);
        failed_.push_back(false);
        ScanFirstSymbol();
    }
    void Close() override {
        SetScanner(previous_.back());
        previous_.pop_back();
        failed_.pop_back();
        ScannerMutex().unlock();
    }
    int32_t Symbol() override { return CurrentSymbol(); }
    void Next() override { GetNextSymbol(); }
    std::string TokenText() override { return GetCurrentTokenString(); }
    int32_t TokenInteger() override { return GetCurrentTokenInteger(); }
    int32_t TokenColumn() override {
        const Scanner* scanner = GetCurrentScanner();
        if (CurrentSymbol() == NoSymbol)
            return static_cast<int32_t>(scanner->Column());
        return static_cast<int32_t>(scanner->Column()) - static_cast<int32_t>(scanner->TokenLength());
    }
    double TokenReal() override { return GetCurrentTokenReal(); }
    void SyntaxError(int32_t code) override {
        if (!failed_.back())
            ::SyntaxError(static_cast<uint32_t>(code));
        failed_.back() = true;
    }
    bool HasSyntaxError() override { return failed_.back(); }
    bool IsIdentifierFollowChar(unsigned char c) override { return ValidFollowCharInIdent(c); }
    void SkipItem() override { SkipLeadingSymbols(); }

private:
    std::vector<ScannerKind> previous_; // guarded by the scanners' lock
    std::vector<bool> failed_;
};

// The model writes through the writer under the scanners' lock, on slot 0, one item per line.
class TextWriterForModel final : public IModelTextWriter {
public:
    bool OpenFile(const CString& path) override {
        ScannerMutex().lock();
        SetIndentationOn(true);
        SetOneItemPerLine(true);
        if (OpenTextFileOutput(path) == 1)
            return true;
        ScannerMutex().unlock();
        return false;
    }
    void CloseFile() override {
        CloseTextFileOutput();
        ScannerMutex().unlock();
    }
    void PutText(const char* identifier) override { ::PutText(identifier); }
    void PutStringLiteral(const CString& text) override { ::PutStringLiteral(text); }
    void PutBlank() override { ::PutBlank(); }
    void PutSeparator() override { ::PutSeparator(); }
    void PutBlockBegin() override { ::PutBlockBegin(); }
    void PutBlockEnd() override { ::PutBlockEnd(); }
};

bool CheckIdentifier(const char* text) {
    return IParsing_Util::IsValidIdent(text);
}

} // namespace

void RegisterScannersWithModel() {
    static ScannerForModel scanner;
    InitScanners();
    SetModelScanner(&scanner);
    static TextWriterForModel writer;
    SetModelTextWriter(&writer);
    SetIdentifierCheck(CheckIdentifier);
}
