#pragma once
// The machine's 8-bit code page and the character tables every case-insensitive compare, identifier check
// and case conversion of the program reads. The tables hold the Western set until InitCodePage runs, so
// nothing that compares text before start-up sees empty tables.

#include <cstdint>

namespace codepage_detail {
struct CharTables {
    uint8_t classes[256];
    uint8_t toLower[256];
    uint8_t toUpper[256];
};
extern CharTables tables;
} // namespace codepage_detail

// Class bits of the class table.
constexpr uint8_t kCharUpper = 0x01;
constexpr uint8_t kCharLower = 0x02;
constexpr uint8_t kCharDigit = 0x04;
constexpr uint8_t kCharPunct = 0x08;
constexpr uint8_t kCharPrintable = 0x20;

// Read by the graphics; set by InitCodePage.
extern double gPi;
extern double gTwoPi;

// Start-up initialisation: detects the machine's code page, logs it and builds the tables.
void InitCodePage();
// Builds the tables for a given ANSI code page number (start-up calls it with the detected one).
void InitCodePage(uint32_t ansiCodePage);

// The ANSI code page of this machine: taken from the user's locale when that names one of the
// supported 8-bit or double-byte sets, otherwise Windows-1252.
uint32_t SystemAnsiCodePage();

// The code page the tables were built for (1252 before InitCodePage).
uint32_t ActiveCodePage();

// Character-set index 0..14 of a code page and its logged name; unknown code pages give 0.
uint32_t CharacterSetIndexOf(uint32_t ansiCodePage);
const char* CharacterSetName(uint32_t ansiCodePage);

// The character-set index plus 1 (1..15), as sent to controllers.
void GetCharacterSetNumber(uint32_t* number);

inline uint8_t CharClass(uint8_t c) {
    return codepage_detail::tables.classes[c];
}
inline bool IsAlphaNumChar(uint8_t c) {
    return (CharClass(c) & 0x07) != 0;
}
inline bool IsDigitChar(uint8_t c) {
    return (CharClass(c) & kCharDigit) != 0;
}
inline bool IsLetterChar(uint8_t c) {
    return (CharClass(c) & 0x03) != 0;
}
inline bool IsPrintableChar(uint8_t c) {
    return (CharClass(c) & kCharPrintable) != 0;
}
inline uint8_t ToLowerChar(uint8_t c) {
    return codepage_detail::tables.toLower[c];
}
inline uint8_t ToUpperChar(uint8_t c) {
    return codepage_detail::tables.toUpper[c];
}
