#pragma once
// What makes a text an IEC identifier: the character classes of identifiers and the words the
// scanners reserve (keywords, operators, pragmas and the elementary type names). The dialogs, the
// model and the open interface judge names with these before a name reaches a parser.

#include "source/ApplicationLayer/AppCompiler/scanner/scanner_symbols.h"

#include <string>

// Letters (with the code page's accented letters) and "_"; the follow class adds the digits.
bool ValidFirstCharInIdent(unsigned char ch);
bool ValidFollowCharInIdent(unsigned char ch);

struct IParsing_Util {
    // At most 32 characters, one identifier from start to end, and no reserved word.
    static bool IsValidIdent(const std::string& text);
    // The same for a 32-character identifier, up to its last non-blank.
    static bool IsValidIdentIdent(const char* ident);
};
