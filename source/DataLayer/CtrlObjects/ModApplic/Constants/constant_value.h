#pragma once
// The value side of project constants: the literal syntax of a constant's text, the conversion of a
// parsed value to the type the constant names, and the type tag of a simple type name.

#include <cstdint>

struct TaggedValue;
struct TimeValue;

// Parses a whole literal: a signed integer (tag 5) or real (tag 7), a quoted string (tag 8), true,
// false, on, off or BOOL#... (tag 1), WORD#n and DWORD#n, T#... (tag 15, a valid duration) and DT#...
// (tag 16). The string-like tags get a new counted string. False, with the value left undefined, when
// the text is not one literal.
bool ParseConstantValue(const char* text, TaggedValue* value);

// Retags the value when it may be assigned to the type: equal tags (a duration must still read as one),
// any value for the any-type, an integer for a real (converted), a double integer within range for
// int, uint, bool, word and dword. False, value unchanged, otherwise.
bool ConvertValueToType(uint32_t tag, TaggedValue* value);

// The tag of a simple type name (case-insensitive); 0 for a blank or unknown name.
uint32_t TypeTagFromName(const char* ident);

// A time in the date-and-time format; false, time unchanged, when the text is not one.
bool ParseProjConstTime(const char* text, TimeValue& time);
