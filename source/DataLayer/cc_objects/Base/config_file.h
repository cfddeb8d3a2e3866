#pragma once
// The configuration text file: the language-dependent texts of the older modules, one file per
// user-interface language ("config_enu" ...) in the installation's "data" folder, opened once at module
// initialisation and positioned on a named section for every read.
//
// Format: a line starting with "." is a section header (the name ends at a blank, a tab or the end of
// the line); a line starting with a blank is a data line whose value begins after that blank; "!"
// starts a comment line; empty lines are ignored. Texts may hold the escapes \n (carriage return), \t
// and \<character>, and a backslash at the end of a line continues the text on the next data line.

#include "runtime/base/pstring.h"

#include <cstdint>
#include <cstdio>

// Module initialisation: opens the file of the user-interface language from the "data" folder found
// on the program's path, else "config_enu" there, and makes it the file the system services read
// (small_helpers.h). Without a file the program stops with its message.
void InitConfig();
void CloseConfig();
// The late step of start-up: the reader serves the session from the top of the file (opened again when
// it was closed since), and the system services read through it.
void OpenConfigFileReader();

// Positions the file just behind the named section's header; found tells whether it exists (names are
// compared without regard to case; a missing section is reported in the session log).
void FindConfigSection(const char* name, uint8_t* found);
// Moves to the next data line of the current section, just behind its leading blank.
void NextConfigLine();
// Reads a text value from the current position: with allocate into a new counted string whose maximum
// is its length, stored through target; without into the string at target, cut to its maximum.
void ReadConfigText(pString* target, uint8_t allocate);
void ReadConfigTextAlloc(pString* target);
// One character of a value with the escapes and continuations of a text; 0 at the end of the line, of
// the section or of the file.
void ReadConfigChar(char* character);
// The first value of the section: 0 (0.0) when the section is missing or its line holds no number.
int32_t GetConfigInt(const char* name);
float GetConfigFloat(const char* name);
// The first text of the section into a new counted string; target stays unchanged when the section is
// missing.
void GetConfigText(const char* name, pString* target);
// The same into the string target already holds (cut to its maximum); nothing is read without one.
void GetConfigTextIfSet(const char* name, pString* target);

// The open file (null while none is open), for readers that read their own values from it.
FILE* ConfigFileStream();

namespace config_detail {
// InitConfig for a given program path and language abbreviation; false (nothing open) when no file
// was found.
bool OpenConfigFile(const char* programPath, const char* language);
// The name of the file tried last.
const char* ConfigFileName();
// The number of the line the file is positioned on (1 for the first).
int32_t ConfigLineNumber();
} // namespace config_detail
