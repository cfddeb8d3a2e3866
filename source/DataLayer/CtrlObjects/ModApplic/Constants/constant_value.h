#pragma once
// The value side of project constants: the conversion of a parsed value to the type the constant
// names, and the type tag of a simple type name. A constant's text is read by the model's value parser
// (ParseConstantValue of the POU model's value texts), the same that reads initial values and
// connections, so that a text means one value wherever it stands.

#include <cstdint>

struct TaggedValue;
struct TimeValue;

// Retags the value when it may be assigned to the type: equal tags (a duration must still read as one),
// any value for the any-type, an integer for a real (converted), a double integer within range for
// int, uint, bool, word and dword. False, value unchanged, otherwise.
bool ConvertValueToType(uint32_t tag, TaggedValue* value);

// The tag of a simple type name (case-insensitive); 0 for a blank or unknown name.
uint32_t TypeTagFromName(const char* ident);

// A time in the date-and-time format; false, time unchanged, when the text is not one.
bool ParseProjConstTime(const char* text, TimeValue& time);
