#pragma once
// Further names and texts of types, instances and signals that the views, reports and the parameter
// tables read: the declaration time of a type, a function's result type, SIL texts, the texts of a
// signal, pictures of control modules, and the type a member path reaches.

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

#include <cstdint>
#include <vector>

class ObjInst;
class ObjType;
class POUInst;
class POUType;
class Signal;

// text is cleared, then receives the type's declaration time in the "DateAndTimeFormat" setting.
void GetDeclarationTimeText(const ObjType& type, pString text);
// The type name of the function's result type code (empty for other types).
CString GetResultTypeText(const POUType& function);
// The SIL text of the instance's type's level; empty without type.
CString GetSILLevelText(const POUInst& instance);

// The whole description (empty without one), and its first part into text (cut at its maximum).
CString GetSignalDescription(const Signal& signal);
void GetSignalDescriptionText(const Signal& signal, pString text);
// The name of the type of the member that the signal's path addresses, starting in its holding type;
// empty when a part names no member or a member has no type.
CString GetSignalMemberTypeName(const Signal& signal);

// The picture of a control-module type, for an instance that of its type; null otherwise.
void* GetCMPicture(const ObjType* type);
void* GetCMPicture(const ObjInst* instance);

// The type a path of names reaches from the holder (at least one part): the first part is a member of
// the holder; each further part a component of a structure type or an input or output parameter of a
// function-block type, matched by name without regard to case. The walk stops at the first part that
// cannot be followed and gives the type reached so far; a member found without a type gives null.
ObjType* GetPathPartsType(const ObjType* holder, const std::vector<CString>& parts);
