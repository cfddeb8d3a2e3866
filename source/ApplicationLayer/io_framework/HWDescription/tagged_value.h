#pragma once
// Operations on tagged values (a data-type number and a 32-bit payload): copying with ownership of
// texts, clearing, comparing, initialising by tag, and the table of data-type names. The string-like
// tags (string, duration, time) own a counted string as payload; every other tag owns nothing.

#include "runtime/system/objects/value_type.h"

#include <cstdint>

class CString;

// The data-type numbers are the value-type codes (kValUndefined ...); the type model adds these.
inline constexpr uint32_t kValMemoryLoc = 21;
inline constexpr uint32_t kValParamSize = 23;
inline constexpr uint32_t kValMemCellPtr = 24;
inline constexpr uint32_t kValAmbiguous = 30;

// Set by InitTaggedValueModule: tag 0 with payload 0, and the not-set word of other modules.
extern TaggedValue UndefinedTaggedValue;
extern uint32_t UndefinedWord;

// The number of a type name ("UndefType" ... "AmbiguousType"), compared exactly; 30 with found
// false for any other text.
uint32_t DataTypeFromName(CString name, bool& found);

bool IsStringLikeTag(uint32_t tag);
// Overwrites the destination without freeing what it held; a string-like payload is duplicated.
void CopyTaggedValue(const TaggedValue* source, TaggedValue* destination);
// Frees a string-like payload and leaves UndefinedTaggedValue.
void ClearTaggedValue(TaggedValue* value);
// Frees a string-like payload and leaves it nil, the tag unchanged.
void FreeTaggedValuePayload(TaggedValue* value);
bool TaggedValuesEqual(const TaggedValue* a, const TaggedValue* b);
bool TaggedValueTypesEqual(const TaggedValue* a, const TaggedValue* b);
// The tag and its default payload; string-like tags refer to the shared empty string, not owned.
void InitTaggedValue(uint32_t tag, TaggedValue* value);
// The integer for tags 2 to 6, else payload 0.
void MakeIntegerTaggedValue(uint32_t tag, int32_t integer, TaggedValue* value);
// Heap bytes of a string-like payload, else 0.
uint32_t TaggedValuePayloadSize(const TaggedValue* value);
// 0 undefined, 2 duration and time, 3 any type, 1 every other type.
int32_t DataTypeClass(uint32_t type);
// An object type with an array or queue object type, in either order.
bool AreCompatibleObjectTypes(uint32_t a, uint32_t b);

void InitTaggedValueModule();
