#pragma once
// The user-interface language chosen at start-up, what is known of the machine's languages, and the
// "C" locale for number texts that must not follow the user's regional settings.

#include <cstdint>
#include <locale.h>

// The 16-bit language identifier of the user interface; 0x0409 until SetSystemLanguage finds another.
uint16_t GetSystemLanguageId();

// The three-letter abbreviation of a language ("ENU" for 0x0409); null for an identifier the system
// does not know.
const char* GetLanguageAbbreviation(uint16_t languageId);

// Selects the first installed locale whose three-letter language abbreviation ("enu", "deu" ...) equals
// the given one ignoring case; without a match the identifier keeps its value.
void SetSystemLanguage(const char* abbreviation);

// True when the default ANSI code page of the language has characters of more than one byte; false
// also for a language whose code page is not known.
bool IsMultiByteLanguage(uint16_t languageId);

// The process's "C" locale, created on the first call and kept for the life of the process.
locale_t GetCLocale();
