#pragma once
// The built-in types of the system library: the elementary types, the two time structures, the
// object-reference types, the any-type, the group structure and the system function types made from
// the firmware function table. Their names and GUIDs come from the configuration file's type-name
// table ("SIMPLENAMES").

#include "runtime/base/cstring.h"

#include <cstdint>

class ObjType;
class DataType;
class TypeDefs;

// Type ids of the built-in types (the firmware's names in the comments).
inline constexpr int32_t kTypeIdBool = 100001;     // "Bool"
inline constexpr int32_t kTypeIdTime = 100009;     // "Time": date_and_time
inline constexpr int32_t kTypeIdDuration = 100010; // "Duration": time
inline constexpr int32_t kTypeIdGroup = 100014;    // "GroupType"
inline constexpr int32_t kTypeIdAny = 100015;      // "AnyType"

// The firmware's name of a built-in type id, "" outside 100000 to 100016.
const char* FirmwareTypeName(int32_t id);
// 32-bit words of a value of that base type code: 0 for code 0, 2 for 15 and 16, 3 for 20, else 1.
int32_t SizeOfTypeCode(int32_t code);
// The type-name text and the GUID text of a code from the type-name table; empty when it has none.
void TypeNameOfCode(int32_t code, CString& text);
CString TypeGuidTextOfCode(int32_t code);

// Both change times of the type from a value: modulo 2,000,000,000, split into days of 86,400,000 ms
// (reduced modulo 6691) and the remaining milliseconds.
void SetChangeTimesFromValue(ObjType* type, int32_t value);

// Creates the built-in types in the container (the system library's), in the fixed order, and
// registers the string-length settings between the elementary and the object types.
void CreateBuiltInTypes(TypeDefs& library);
DataType* CreateBuiltInSimpleType(int32_t code, int32_t id, bool visible, int32_t changeTimeValue,
                                  TypeDefs& library, const char* description);
void CreateBuiltInTimeTypes(TypeDefs& library);
// The elementary type made for a code up to 9; null for others and before CreateBuiltInTypes.
DataType* GetBuiltInTypeByCode(int32_t code);
// Forgets the types of the table (the system library that held them is going).
void ClearBuiltInTypeTable();
// A type for a value of the code, linked nowhere: codes 1 to 8 and the time structures 15 and 16;
// null for any other code.
DataType* CreateFreeBuiltInType(int32_t code);
// One function type for every valid entry of the firmware function table whose library name equals
// the given 32-character name (case-insensitive); the result of the last insertion, null when none.
ObjType* CreateSystemFunctionTypes(TypeDefs& unit, const char* libraryName);
ObjType* CreateSystemFunctionTypesByText(TypeDefs& unit, const CString& libraryName);
// The change-time value of a system function: its id folded with the 32 characters of its name.
int32_t SystemFunctionChangeTimeValue(int32_t id, const char* ident);
// "StringLength", "IdentStringLength", "TagStringLength", "LineStringLength", in this order.
void GetStringLengthSettings(int32_t values[4]);
