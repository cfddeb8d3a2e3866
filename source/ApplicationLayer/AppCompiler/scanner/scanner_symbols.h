#pragma once
// The symbols of the IEC scanners: their numbers, the texts with which they are written and read
// back, the elementary type names, and the message numbers that syntax-error codes stand for.

#include <cstdint>
#include <string>
#include <string_view>

// Symbols with a fixed meaning; every other number is a keyword or punctuation.
enum ScanSymbol : int32_t {
    kSymLoneApostrophe = 2,
    kSymInteger = 3,
    kSymReal = 4,
    kSymIdentifier = 5,
    kSymString = 6,
    kSymComment = 7,
    kSymDuration = 8,
    kSymDateAndTime = 9,
    kSymLeftParen = 12,
    kSymRightParen = 13,
    kSymDot = 14,
    kSymEqual = 19,
    kSymPlus = 21,
    kSymMinus = 22,
    kSymTrue = 37,
    kSymFalse = 38,
    kSymOn = 39,
    kSymOff = 40,
    kSymEndOfLine = 63,
    kSymLabel = 108,
    kSymLeftBracket = 212,
    kSymRightBracket = 213,
    kSymHidden = 216,
    kSymRetain = 217,
    kSymColdRetain = 218,
    kSymNoSort = 219,
    kSymByRef = 220,
    kSymSignalIn = 221,
    kSymSignalOut = 222,
    kSymBatch = 230,
    kSymIn = 231,
    kSymOut = 232,
    kSymInOut = 233,
    kSymUnspecified = 234,
    kSymReverse = 235,
    kSymDisplayValue = 236,
    kSymYes = 237,
    kSymNo = 238,
    kSymLeft = 239,
    kSymRight = 240,
    kSymReadOnly = 252,
    kSymNoUserAccess = 253,
    kSymGuid = 270,
    kSymConstant = 280,
    kSymState = 282,
    NoSymbol = 417,
    kSymUnknownChar = 418,
};

// The text of a symbol (empty when it has none).
const std::string& TokenTextOf(int32_t symbol);
// The symbol whose text equals the text without regard to letter case, else NoSymbol.
int32_t LookupSymbol(std::string_view text);
// The identifier form: its characters up to the first blank, at most 32.
int32_t LookupSymbolIdent(const char* ident);
// One of the 21 elementary type names, in any letter case; canonical receives the capitals form.
bool IsTypeName(std::string_view text, std::string* canonical = nullptr);
bool IsTypeNameIdent(const char* ident);
// A symbol's text or a type name, without regard to letter case.
bool IsReservedWord(std::string_view text);
bool IsReservedWordIdent(const char* ident);
// Flag 1 and 2: the word operators.
uint32_t GetSymbolFlags(int32_t symbol);
bool IsWordOperator(std::string_view text);

// The compiler message number of a syntax-error code (0 for codes outside the table and for 0 and 1).
uint32_t SyntaxErrorMessageNumber(uint32_t code);
