#include "runtime/base/codepage_language.h"

#include <strings.h>

namespace {

struct LocaleInfo {
    uint16_t id;              // Windows locale identifier with the default sort order
    const char* abbreviation; // three-letter language abbreviation
    uint16_t ansiCodePage;    // default ANSI code page of the locale
};

// The locales this system knows, in ascending order of identifier as the machine enumerates them.
constexpr LocaleInfo kLocales[] = {
    {0x0401, "ARA", 1256}, {0x0402, "BGR", 1251}, {0x0403, "CAT", 1252}, {0x0404, "CHT", 950},
    {0x0405, "CSY", 1250}, {0x0406, "DAN", 1252}, {0x0407, "DEU", 1252}, {0x0408, "ELL", 1253},
    {0x0409, "ENU", 1252}, {0x040A, "ESP", 1252}, {0x040B, "FIN", 1252}, {0x040C, "FRA", 1252},
    {0x040D, "HEB", 1255}, {0x040E, "HUN", 1250}, {0x040F, "ISL", 1252}, {0x0410, "ITA", 1252},
    {0x0411, "JPN", 932},  {0x0412, "KOR", 949},  {0x0413, "NLD", 1252}, {0x0414, "NOR", 1252},
    {0x0415, "PLK", 1250}, {0x0416, "PTB", 1252}, {0x0418, "ROM", 1250}, {0x0419, "RUS", 1251},
    {0x041A, "HRV", 1250}, {0x041B, "SKY", 1250}, {0x041C, "SQI", 1250}, {0x041D, "SVE", 1252},
    {0x041E, "THA", 874},  {0x041F, "TRK", 1254}, {0x0421, "IND", 1252}, {0x0422, "UKR", 1251},
    {0x0423, "BEL", 1251}, {0x0424, "SLV", 1250}, {0x0425, "ETI", 1257}, {0x0426, "LVI", 1257},
    {0x0427, "LTH", 1257}, {0x042A, "VIT", 1258}, {0x0804, "CHS", 936},  {0x0807, "DES", 1252},
    {0x0809, "ENG", 1252}, {0x080A, "ESM", 1252}, {0x080C, "FRB", 1252}, {0x0810, "ITS", 1252},
    {0x0813, "NLB", 1252}, {0x0814, "NON", 1252}, {0x0816, "PTG", 1252}, {0x0C04, "ZHH", 950},
    {0x0C07, "DEA", 1252}, {0x0C09, "ENA", 1252}, {0x0C0A, "ESN", 1252}, {0x0C0C, "FRC", 1252},
    {0x1004, "ZHI", 936},  {0x1009, "ENC", 1252}, {0x100C, "FRS", 1252}, {0x1409, "ENZ", 1252},
    {0x1809, "ENI", 1252}, {0x1C09, "ENS", 1252},
};

uint16_t systemLanguageId = 0x0409;
locale_t cLocale = static_cast<locale_t>(0);

} // namespace

uint16_t GetSystemLanguageId() {
    return systemLanguageId;
}

const char* GetLanguageAbbreviation(uint16_t languageId) {
    for (const LocaleInfo& locale : kLocales)
        if (locale.id == languageId)
            return locale.abbreviation;
    return nullptr;
}

void SetSystemLanguage(const char* abbreviation) {
    if (!abbreviation)
        return;
    for (const LocaleInfo& locale : kLocales) {
        if (strcasecmp(locale.abbreviation, abbreviation) == 0) {
            systemLanguageId = locale.id;
            return;
        }
    }
}

bool IsMultiByteLanguage(uint16_t languageId) {
    for (const LocaleInfo& locale : kLocales) {
        if (locale.id == languageId) {
            switch (locale.ansiCodePage) {
            case 932:
            case 936:
            case 949:
            case 950:
            case 1361:
                return true;
            default:
                return false;
            }
        }
    }
    return false;
}

locale_t GetCLocale() {
    if (!cLocale)
        cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale;
}
