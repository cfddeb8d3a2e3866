#pragma once
// Small queries on types and instances that editors, the storage and the compilers share.

#include "runtime/base/cstring.h"

#include <cstdint>

class DataInst;
class ObjInst;
class ObjType;
class POUInst;
class POUType;

// All 32 characters blank.
bool IsBlankIdentifier(const char* ident);
// The base data type code of the instance's type; 0 without one.
int32_t GetTypeCode(const ObjInst& instance);
// Word 2 of the instance's layout record.
int32_t GetLayoutIndex(ObjInst& instance);
// A member of the type's own lists (a structure's components) has the "reverse" attribute.
bool AnyMemberReversed(const ObjType& type);
bool HasReverseSubPart(const ObjType& structType);
// A structured type whose flag is set; false for null.
bool IsFlaggedStructType(const ObjType* type);
// The instance's qualifying unit name is not blank.
bool HasQualifier(const ObjInst& instance);
// An initial-value text, and not an in-out parameter passed by reference.
bool HasTextValue(const DataInst& instance);
// Bool, DInt, DWord, Real and the hardware I/O types BoolIO, DIntIO, RealIO, DWordIO, HwStatus; the
// value form leaves HwStatus out.
bool IsIOConnectableType(const ObjType* type);
bool IsIOConnectableValueType(const ObjType* type);
// The instance has a single-type reference.
bool IsSingleInst(const ObjInst& instance);
bool IsNotSingleInst(const ObjInst& instance);
bool IsCMInstanceOfType(const ObjInst& instance, const POUType& type);
// The application's root module instance, and that instance's type.
bool IsRootInstance(const ObjInst& instance);
bool IsRootType(const ObjType& type);
// The type's unit is not the active program unit; true for null.
bool IsForeignToActiveUnit(const ObjType* type);
// The list holds an instance of the type or of a type that uses it.
bool ListHoldsOrUsesType(const void* list, const ObjType* type);
// The parameters of the instance's module type (the fourth list the member pass visits) are not empty.
bool TypeListNotEmpty(const ObjInst& instance);
bool HasName(const ObjInst& instance, const char* ident);
bool HasTypeName(const ObjInst& instance, const char* ident);
// The type's identifier; a single type answers its single instance's.
void GetTypeIdent(const ObjType& type, char* ident);
// No program, control-module, function-block or diagram instance in the type's lists.
bool HasNoInstances(const ObjType& type);
// Each function-block instance of the type is marked when word 6 of its layout record is 1.
void MarkFBInstancesFromLayout(POUType& type);
// The type reference name with "[length]" when a string length is declared.
CString GetTypeRefNameWithLength(const ObjInst& instance);
// The type reference name with "[count]" when the instance's 16-bit value is not 0.
CString GetTypeRefNameWithCount(const POUInst& instance);
// The value text; without one, the text of the initial value.
CString GetInitialValueText(const DataInst& instance);
// The qualified name of the task the instance runs with; empty without one.
CString GetWithTask(const POUInst& instance);
// A text that starts with "(" loses its first and last characters.
CString StripParentheses(const CString& text);
// The object's name and its type's, for debugging, in the session log.
void DumpModelObject(const void* object);
