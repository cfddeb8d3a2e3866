#pragma once
// What makes a text an IEC identifier: the character classes of identifiers and the words the
// scanners reserve (keywords, operators, pragmas and the elementary type names). The dialogs, the
// model and the open interface judge names with these before a name reaches a parser.

#include <string>
#include <string_view>

// Letters (with the code page's accented letters) and "_"; the follow class adds the digits.
bool ValidFirstCharInIdent(unsigned char ch);
bool ValidFollowCharInIdent(unsigned char ch);

// A word of the scanners' token table or an elementary type name, without regard to letter case.
bool IsReservedWord(std::string_view text);

struct IParsing_Util {
    // At most 32 characters, one identifier from start to end, and no reserved word.
    static bool IsValidIdent(const std::string& text);
};
