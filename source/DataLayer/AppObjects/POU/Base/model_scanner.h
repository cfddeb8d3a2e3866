#pragma once
// The IEC scanners as the model reads declaration texts with them: attribute words, directions,
// parameter classes, names and type texts. The compiler owns the scanners and registers them at its
// set-up (the model never links to it); every parse holds the scanners' one lock from opening the
// text to its last symbol.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <string>

// The symbols the model reads, by the scanners' numbers.
namespace model_symbol {
inline constexpr int32_t kInteger = 3;
inline constexpr int32_t kIdentifier = 5;
inline constexpr int32_t kLeftBracket = 212;
inline constexpr int32_t kRightBracket = 213;
inline constexpr int32_t kHidden = 216;
inline constexpr int32_t kRetain = 217;
inline constexpr int32_t kColdRetain = 218;
inline constexpr int32_t kNoSort = 219;
inline constexpr int32_t kByRef = 220;
inline constexpr int32_t kSignalIn = 221;
inline constexpr int32_t kSignalOut = 222;
inline constexpr int32_t kBatch = 230;
inline constexpr int32_t kIn = 231;
inline constexpr int32_t kOut = 232;
inline constexpr int32_t kInOut = 233;
inline constexpr int32_t kInOutVariant = 234; // "UNSPECIFIED"
inline constexpr int32_t kReverse = 235;
inline constexpr int32_t kDisplayValue = 236;
inline constexpr int32_t kClassFirst = 237;        // "YES"
inline constexpr int32_t kClassSecond = 238;       // "NO"
inline constexpr int32_t kClassSecondFirst = 239;  // "LEFT"
inline constexpr int32_t kClassSecondSecond = 240; // "RIGHT"
inline constexpr int32_t kReadOnly = 252;
inline constexpr int32_t kNoUserAccess = 253;
inline constexpr int32_t kConstant = 280;
inline constexpr int32_t kState = 282;
inline constexpr int32_t kBlockOpen = 12;  // "("
inline constexpr int32_t kBlockClose = 13; // ")"
inline constexpr int32_t kEnd = 417;
} // namespace model_symbol

enum class ModelScannerKind {
    kMain,     // names, type texts, values
    kProperty, // attribute, direction, parameter-class and batch words
};

class IModelScanner {
public:
    virtual ~IModelScanner() = default;
    // Takes the lock, selects the scanner, makes the text its input and reads the first symbol.
    virtual void Open(ModelScannerKind kind, const std::string& text) = 0;
    // Restores the previously selected scanner and releases the lock.
    virtual void Close() = 0;
    virtual int32_t Symbol() = 0;
    virtual void Next() = 0;
    virtual std::string TokenText() = 0;
    // The integer literal's value; 2147483647 when it does not convert.
    virtual int32_t TokenInteger() = 0;
    // The first column of the current token (0-based); at the end, the column after the text.
    virtual int32_t TokenColumn() = 0;
    // The real literal's value.
    virtual double TokenReal() = 0;
    // Records a syntax error by the scanners' code; the first of a parse wins, and from then on the
    // symbol is the end of the input.
    virtual void SyntaxError(int32_t code) = 0;
    virtual bool HasSyntaxError() = 0;
    // A character that may follow the first one of an identifier (letters with the code page's
    // accented ones, digits, "_"); without a scanner of its own, the code page's letters and digits.
    virtual bool IsIdentifierFollowChar(unsigned char c);
    // Skips one item: a whole block with the blocks nested in it, or one symbol; a block close
    // stays.
    virtual void SkipItem() { Next(); }
};
void SetModelScanner(IModelScanner* scanner);
bool HasModelScanner();
// The registered scanner's identifier characters, or the code page's without one.
bool IsModelIdentifierChar(unsigned char c);

// One parse of one text with the registered scanner; without one, the text reads as ended.
class ModelScan {
public:
    ModelScan(ModelScannerKind kind, const std::string& text);
    ModelScan(ModelScannerKind kind, const CString& text) : ModelScan(kind, std::string(text.str())) {}
    ~ModelScan();
    ModelScan(const ModelScan&) = delete;
    ModelScan& operator=(const ModelScan&) = delete;

    int32_t Symbol() const;
    void Next();
    bool AtEnd() const { return Symbol() == model_symbol::kEnd; }
    std::string TokenText() const;
    int32_t TokenInteger() const;
    // The integer literal's exact value (decimal, or 2#, 8#, 16# and its digits; underscores between
    // digits); false when the token is no such literal or its value needs more than 32 bits, where
    // TokenInteger saturates or wraps.
    bool TokenUnsigned(uint32_t* value) const;
    int32_t TokenColumn() const;
    double TokenReal() const;
    void SyntaxError(int32_t code);
    void SkipItem();
    // Without a registered scanner every parse has failed.
    bool Failed() const;

private:
    IModelScanner* scanner_;
    int32_t endColumn_;
};
