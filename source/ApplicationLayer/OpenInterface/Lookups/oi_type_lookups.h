#pragma once
// Look-ups of types by the dotted paths of the open interface: a unit name (an application or a
// library, versioned or plain) first, then type names. Each returns the type or null with a result
// code and message; the component forms (OIComponent::FindObjTypeByPath ...) put them into the
// component.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class ObjType;
class SourceCodeUnit;

// Type kinds are the identity classes of the POU model (kIdClassData ... kIdClassProgram).

// Instance kinds of the instance look-up.
inline constexpr int32_t kOIInstControlModule = 1;
inline constexpr int32_t kOIInstDiagram = 2;
inline constexpr int32_t kOIInstFunctionBlock = 3;
inline constexpr int32_t kOIInstProgram = 4;
inline constexpr int32_t kOIInstAny = 6;

// The parameter and variable kinds of the automation interface.
enum TavOpenIFParameterType : int32_t { OI_PARAMETER = 0, OI_EXTENSIBLEPARAMETER = 1, OI_CMPARAMETER = 2 };
enum TavOpenIFVariableType : int32_t {
    OI_VARIABLE = 0,
    OI_EXTERNALVARIABLE = 1,
    OI_GLOBALVARIABLE = 2,
    OI_COMMUNICATIONVARIABLE = 3,
};

// A unit alone: an application's root module type. Unit and name: a control-module, function-block or
// diagram type of the unit. Longer: a type path inside the unit; and an application's program or
// diagram of that name gives its type.
ObjType* FindObjTypeByPath(const CString& path, CString& message, HRESULT& code);
// Exactly a unit and a name; programs and diagrams of an application first for those kinds.
ObjType* FindObjTypeOfKind(const CString& path, int32_t kind, CString& message, HRESULT& code);
// The kinds control module, function block, data and diagram, in this order.
ObjType* FindObjTypeAnyKind(const CString& path, CString& message, HRESULT& code);
ObjType* FindTypeInUnit(SourceCodeUnit* unit, const CString& name, int32_t kind, CString& message,
                        HRESULT& code);
// The path without its last item as a type path; failing that, the path after the unit as an object
// path in the unit.
ObjType* ResolveTypeOrObjectPath(const CString& path, CString& message, HRESULT& code);
// The type of that identity in a list of types, the single types of control-module types and of the
// instances of a list included.
ObjType* FindTypeByGuid(ObjType* first, const GUID& guid);

// The type takes the GUID of the text when it is one in the 36-character form; otherwise it keeps
// its own.
void SetObjTypeGuidFromText(ObjType* type, const CString& text);
