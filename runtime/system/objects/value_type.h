#pragma once
// Value records of the older modules: a type code and one 32-bit value, with the type names, the
// type classes and the conversions between records and texts.

#include "runtime/base/pstring.h"

#include <cstdint>
#include <cstdio>

// Type codes; codes above 20 have no name.
inline constexpr uint32_t kValUndefined = 0;
inline constexpr uint32_t kValBool = 1;
inline constexpr uint32_t kValWord = 2;
inline constexpr uint32_t kValDWord = 3;
inline constexpr uint32_t kValInt = 4;
inline constexpr uint32_t kValDInt = 5;
inline constexpr uint32_t kValUInt = 6;
inline constexpr uint32_t kValReal = 7;
inline constexpr uint32_t kValString = 8;
inline constexpr uint32_t kValTask = 9;
inline constexpr uint32_t kValMemoryRef = 10;
inline constexpr uint32_t kValGroupRef = 11;
inline constexpr uint32_t kValObject = 12;
inline constexpr uint32_t kValArrayObject = 13;
inline constexpr uint32_t kValQueueObject = 14;
inline constexpr uint32_t kValDuration = 15;
inline constexpr uint32_t kValTime = 16;
inline constexpr uint32_t kValExternalSource = 17;
inline constexpr uint32_t kValDefault = 18;
inline constexpr uint32_t kValError = 19;
inline constexpr uint32_t kValAnyType = 20;
// An integer type of the modules that create such values; it has no name here.
inline constexpr uint32_t kValIntegerExtra = 27;

// The value: a boolean in its low byte, an integer, the bits of a 32-bit float, or a counted string
// for the string, duration and time types.
union TaggedPayload {
    uint8_t b;
    int32_t i;
    uint32_t u;
    float r;
    pString s;
};

struct TaggedValue {
    uint32_t ValType;
    TaggedPayload Value;
};
static_assert(sizeof(TaggedValue) == 8, "a type code and one 32-bit value");

// The type's name ("dword"), nil above 20.
const char* ValTypeName(uint32_t type);
// Writes the name; nothing for a code without one.
void PrintValTypeName(uint32_t type, FILE* stream);

bool IsBitValType(uint32_t type);     // 1 to 3
bool IsIntegerValType(uint32_t type); // 4, 5, 6 and 27
bool IsNumericValType(uint32_t type); // 4 to 7 and 27
bool IsRealValType(uint32_t type);    // 7

// Reads the text by the record's type into its value: bool true only for "true" in any case; word and
// dword as an unsigned IEC integer literal; int, dint and uint as a signed decimal; real as float bits
// (a text that does not read gives 0); string, duration and time are copied into the record's counted
// string (a record without one gets a new string, which it then owns). Another type logs a warning and
// leaves the record alone. A nil text reads as the empty text.
void StringToValue(const CountedString* text, TaggedValue* value);
// The record's text in out (emptied first): "true" or "false"; word and dword in hexadecimal with
// "16#"; integers in decimal; the real text of the number texts; a string in apostrophes with every
// apostrophe inside it dropped; duration and time as stored. Other types leave out empty.
void ValueToString(const TaggedValue* value, pString out);
