#include "runtime/base/codepage.h"

#include "runtime/base/session_log.h"

#include <cmath>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace {

struct CodePageEntry {
    uint32_t codePage;
    const char* name;
};

// Indexed by character-set index.
constexpr CodePageEntry kCharacterSets[] = {
    {1252, "ANSI - Western/Latin I"},
    {1250, "ANSI - Central European"},
    {1251, "ANSI - Cyrillic"},
    {1253, "ANSI - Greek"},
    {1254, "ANSI - Turkish"},
    {1257, "ANSI - Baltic"},
    {874, "ANSI/OEM - Thai"},
    {932, "ANSI/OEM - Japanese, shift-JIS"},
    {936, "ANSI/OEM - Simplified Chinese (PRC, Singapore)"},
    {949, "ANSI/OEM - Korean (Unified Hangeul Code)"},
    {950, "ANSI/OEM - Traditional Chinese (Taiwan, Hong Kong SAR, PRC)"},
    {1255, "ANSI - Hebrew"},
    {1256, "ANSI - Arabic"},
    {1258, "ANSI/OEM - Vietnamese"},
    {1361, "ANSI/OEM - Korean (Johab)"},
};

struct Range {
    uint8_t lo, hi;
};

struct Mapping {
    uint8_t from, to;
};

// The upper half of the class table per character-set index; indices 6..14 have no classes there.
struct UpperHalf {
    std::initializer_list<Range> upper, lower, both, punct;
};

constexpr uint8_t kUpper = kCharUpper, kLower = kCharLower, kDigit = kCharDigit, kPunct = kCharPunct,
                  kPrint = kCharPrintable;

// clang-format off
constexpr UpperHalf kWestern = {
    {{0x8A, 0x8A}, {0x8C, 0x8C}, {0x9F, 0x9F}, {0xC0, 0xD6}, {0xD8, 0xDE}},
    {{0x9A, 0x9A}, {0x9C, 0x9C}, {0xE0, 0xF6}, {0xF8, 0xFF}},
    {{0xDF, 0xDF}},
    {{0x82, 0x89}, {0x8B, 0x8B}, {0x91, 0x99}, {0x9B, 0x9B}, {0xA1, 0xBF}, {0xD7, 0xD7}, {0xF7, 0xF7}},
};

constexpr UpperHalf kCentral = {
    {{0x8A, 0x8A}, {0x8C, 0x8F}, {0xA3, 0xA3}, {0xA5, 0xA5}, {0xAA, 0xAA}, {0xAF, 0xAF}, {0xBC, 0xBC},
     {0xC0, 0xD6}, {0xD8, 0xDE}},
    {{0x9A, 0x9A}, {0x9C, 0x9F}, {0xB3, 0xB3}, {0xB9, 0xBA}, {0xBE, 0xBF}, {0xE0, 0xF6}, {0xF8, 0xFE}},
    {{0xDF, 0xDF}},
    {{0x82, 0x82}, {0x84, 0x87}, {0x89, 0x89}, {0x8B, 0x8B}, {0x91, 0x97}, {0x99, 0x99}, {0x9B, 0x9B},
     {0xA1, 0xA2}, {0xA4, 0xA4}, {0xA6, 0xA9}, {0xAB, 0xAE}, {0xB0, 0xB2}, {0xB4, 0xB8}, {0xBB, 0xBB},
     {0xBD, 0xBD}, {0xD7, 0xD7}, {0xF7, 0xF7}, {0xFF, 0xFF}},
};

constexpr UpperHalf kCyrillic = {
    {{0x80, 0x81}, {0x8A, 0x8A}, {0x8C, 0x8F}, {0xA1, 0xA1}, {0xA3, 0xA3}, {0xA5, 0xA5}, {0xA8, 0xA8},
     {0xAA, 0xAA}, {0xAF, 0xAF}, {0xB2, 0xB2}, {0xBD, 0xBD}, {0xC0, 0xDF}},
    {{0x83, 0x83}, {0x90, 0x90}, {0x9A, 0x9A}, {0x9C, 0x9F}, {0xA2, 0xA2}, {0xB3, 0xB4}, {0xB8, 0xB8},
     {0xBA, 0xBA}, {0xBC, 0xBC}, {0xBE, 0xBF}, {0xE0, 0xFF}},
    {},
    {{0x82, 0x82}, {0x84, 0x87}, {0x89, 0x89}, {0x8B, 0x8B}, {0x91, 0x97}, {0x99, 0x99}, {0x9B, 0x9B},
     {0xA4, 0xA4}, {0xA6, 0xA7}, {0xA9, 0xA9}, {0xAB, 0xAE}, {0xB0, 0xB1}, {0xB5, 0xB7}, {0xB9, 0xB9},
     {0xBB, 0xBB}},
};

constexpr UpperHalf kGreek = {
    {{0xA2, 0xA2}, {0xB8, 0xBA}, {0xBC, 0xBC}, {0xBE, 0xBF}, {0xC1, 0xD1}, {0xD3, 0xDB}},
    {{0xC0, 0xC0}, {0xDC, 0xFE}},
    {},
    {{0x82, 0x87}, {0x89, 0x89}, {0x8B, 0x8B}, {0x91, 0x97}, {0x99, 0x99}, {0x9B, 0x9B}, {0xA1, 0xA1},
     {0xA3, 0xB7}, {0xBB, 0xBB}, {0xBD, 0xBD}},
};

constexpr UpperHalf kBaltic = {
    {{0xAA, 0xAA}, {0xAF, 0xAF}, {0xC0, 0xD6}, {0xD8, 0xDE}},
    {{0xBA, 0xBA}, {0xBF, 0xBF}, {0xE0, 0xF6}, {0xF8, 0xFE}},
    {{0xDF, 0xDF}},
    {{0x82, 0x82}, {0x84, 0x87}, {0x89, 0x89}, {0x8B, 0x8B}, {0x91, 0x97}, {0x99, 0x99}, {0x9B, 0x9B},
     {0xA1, 0xA4}, {0xA6, 0xA9}, {0xAB, 0xAE}, {0xB0, 0xB9}, {0xBB, 0xBE}, {0xD7, 0xD7}, {0xF7, 0xF7},
     {0xFF, 0xFF}},
};

struct CaseExceptions {
    std::initializer_list<Mapping> lower, upper;
};

constexpr CaseExceptions kWesternCase = {
    {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x9F, 0xFF}, {0xDF, 0xDF}},
    {{0x9A, 0x8A}, {0x9C, 0x8C}, {0xFF, 0x9F}, {0xDF, 0xDF}},
};

constexpr CaseExceptions kCentralCase = {
    {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA3, 0xB3}, {0xA5, 0xB9},
     {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE}, {0xDF, 0xDF}},
    {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xB3, 0xA3}, {0xB9, 0xA5},
     {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF}, {0xDF, 0xDF}},
};

constexpr CaseExceptions kCyrillicCase = {
    {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
     {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3},
     {0xBD, 0xBE}},
    {{0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
     {0xA2, 0xA1}, {0xB3, 0xB2}, {0xB4, 0xA5}, {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD},
     {0xBF, 0xAF}},
};

constexpr CaseExceptions kGreekCase = {
    {{0xA2, 0xDC}, {0xB8, 0xDD}, {0xB9, 0xDE}, {0xBA, 0xDF}, {0xBC, 0xFC}, {0xBE, 0xFD}, {0xBF, 0xFE}},
    {{0xDC, 0xA2}, {0xDD, 0xB8}, {0xDE, 0xB9}, {0xDF, 0xBA}, {0xFC, 0xBC}, {0xFD, 0xBE}, {0xFE, 0xBF},
     {0xC0, 0xDA}, {0xE0, 0xDB}, {0xF2, 0xD3}},
};

constexpr CaseExceptions kBalticCase = {
    {{0xAA, 0xBA}, {0xAF, 0xBF}, {0xDF, 0xDF}},
    {{0xBA, 0xAA}, {0xBF, 0xAF}, {0xDF, 0xDF}},
};

// clang-format on

constexpr void Mark(codepage_detail::CharTables& t, std::initializer_list<Range> ranges, uint8_t bits) {
    for (Range r : ranges)
        for (unsigned c = r.lo; c <= r.hi; ++c)
            t.classes[c] |= bits;
}

constexpr codepage_detail::CharTables BuildTables(uint32_t index) {
    codepage_detail::CharTables t{};
    Mark(t, {{'A', 'Z'}}, kUpper);
    Mark(t, {{'a', 'z'}}, kLower);
    Mark(t, {{'0', '9'}}, kDigit);
    Mark(t, {{0x21, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}}, kPunct);
    t.classes[0x20] = kPrint;

    const UpperHalf* half = nullptr;
    const CaseExceptions* exceptions = nullptr;
    switch (index) {
    case 0:
    case 4:
        half = &kWestern;
        exceptions = &kWesternCase;
        break;
    case 1:
        half = &kCentral;
        exceptions = &kCentralCase;
        break;
    case 2:
        half = &kCyrillic;
        exceptions = &kCyrillicCase;
        break;
    case 3:
        half = &kGreek;
        exceptions = &kGreekCase;
        break;
    case 5:
        half = &kBaltic;
        exceptions = &kBalticCase;
        break;
    default:
        break;
    }
    if (half) {
        Mark(t, half->upper, kUpper);
        Mark(t, half->lower, kLower);
        Mark(t, half->both, kUpper | kLower);
        Mark(t, half->punct, kPunct);
        t.classes[0xA0] = kPrint;
    }
    for (unsigned c = 0; c < 256; ++c) {
        if (t.classes[c] & (kUpper | kLower | kDigit | kPunct))
            t.classes[c] |= kPrint;
    }
    for (unsigned c = 0; c < 256; ++c) {
        t.toLower[c] = static_cast<uint8_t>((t.classes[c] & kUpper) ? c + 32 : c);
        t.toUpper[c] = static_cast<uint8_t>((t.classes[c] & kLower) ? c - 32 : c);
    }
    if (exceptions) {
        for (Mapping m : exceptions->lower)
            t.toLower[m.from] = m.to;
        for (Mapping m : exceptions->upper)
            t.toUpper[m.from] = m.to;
    }
    return t;
}

uint32_t activeCodePage = 1252;
uint32_t characterSetIndex = 0;

struct CodesetName {
    const char* codeset;
    uint32_t codePage;
};

// Locale character sets that correspond to one of the supported ANSI code pages.
// clang-format off
constexpr CodesetName kCodesets[] = {
    {"CP1250", 1250},    {"CP1251", 1251},   {"CP1252", 1252},    {"CP1253", 1253},   {"CP1254", 1254},
    {"CP1255", 1255},    {"CP1256", 1256},   {"CP1257", 1257},    {"CP1258", 1258},   {"CP874", 874},
    {"TIS-620", 874},    {"CP932", 932},     {"SHIFT_JIS", 932},  {"SJIS", 932},      {"CP936", 936},
    {"GBK", 936},        {"GB2312", 936},    {"CP949", 949},      {"EUC-KR", 949},    {"CP950", 950},
    {"BIG5", 950},       {"BIG5-HKSCS", 950}, {"JOHAB", 1361},    {"CP1361", 1361},
};
// clang-format on

// "WINDOWS-1251" is the same set as "CP1251".
std::string NormalisedCodeset(const char* codeset) {
    std::string name;
    for (const char* p = codeset; *p; ++p)
        name += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    if (name.rfind("WINDOWS-", 0) == 0)
        name = "CP" + name.substr(8);
    return name;
}

} // namespace

namespace codepage_detail {
constinit CharTables tables = BuildTables(0);
} // namespace codepage_detail

double gPi = 0;
double gTwoPi = 0;

uint32_t CharacterSetIndexOf(uint32_t ansiCodePage) {
    for (uint32_t i = 0; i < std::size(kCharacterSets); ++i) {
        if (kCharacterSets[i].codePage == ansiCodePage)
            return i;
    }
    return 0;
}

const char* CharacterSetName(uint32_t ansiCodePage) {
    for (const CodePageEntry& e : kCharacterSets) {
        if (e.codePage == ansiCodePage)
            return e.name;
    }
    return "Unsupported character set";
}

uint32_t SystemAnsiCodePage() {
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!user)
        return 1252;
    std::string codeset = NormalisedCodeset(nl_langinfo_l(CODESET, user));
    freelocale(user);
    for (const CodesetName& c : kCodesets) {
        if (codeset == c.codeset)
            return c.codePage;
    }
    return 1252;
}

uint32_t ActiveCodePage() {
    return activeCodePage;
}

void InitCodePage() {
    InitCodePage(SystemAnsiCodePage());
}

void InitCodePage(uint32_t ansiCodePage) {
    gPi = 4 * std::atan(1.0);
    gTwoPi = gPi + gPi;
    characterSetIndex = CharacterSetIndexOf(ansiCodePage);
    mPrint(0, "CodePage: %i, Character set: %s", static_cast<int>(ansiCodePage),
           CharacterSetName(ansiCodePage));
    activeCodePage = ansiCodePage;
    codepage_detail::tables = BuildTables(characterSetIndex);
}

void GetCharacterSetNumber(uint32_t* number) {
    *number = characterSetIndex + 1;
}
