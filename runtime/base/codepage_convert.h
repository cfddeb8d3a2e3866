#pragma once
// Conversions between the system's 8-bit text in the active code page and Unicode, for the boundaries
// that need Unicode (automation strings, the window system, file names, the terminal). A character the
// code page cannot hold becomes "?".

#include <string>
#include <string_view>

std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
