#pragma once
// The HWUnit element: one unit of a controller's hardware tree with its parameter settings, written
// and read in one place, and the operations that address a unit by its path (the controller's name,
// a full stop and the unit's hardware address).

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class ControlSystem;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace CC_Objects {
class IHWUnit;
}
namespace platform::xml {
class Node;
}

// "TypeID": the type's number in decimal, or its GUID in upper case when the number is 0.
CString GetHWTypeIdText(CC_Objects::IHWUnit& unit);
// The controller's name and, when the unit has an address, a full stop and the address.
CString GetControllerHWUnitPath(const ControlSystem* controller, CC_Objects::IHWUnit& unit);
// The unit at the path, with its controller; null (and the controller too when it is missing) when
// the path does not lead to one. False when the path cannot be split.
bool FindHWUnitByPath(const CString& path, ControlSystem*& controller, CC_Objects::IHWUnit*& unit);

// One HWUnit element; sub-units to the depth given (-1 unlimited) when includeSubUnits is set.
void WriteHWUnit(XMLTextWriter& writer, const OIComponent& component, const ControlSystem* controller,
                 CC_Objects::IHWUnit& unit, bool includeSubUnits, int32_t depth);
// HWUnits with the unit's children; nothing for a null unit or depth 0.
void WriteHWUnits(XMLTextWriter& writer, const OIComponent& component, const ControlSystem* controller,
                  CC_Objects::IHWUnit* unit, int32_t depth);
// The hardware part of a controller document: below the top unit, or the unit at the address path
// (OpenIFError OI_E_DOESNTEXIST when there is none).
void WriteControllerHWUnits(XMLTextWriter& writer, const OIComponent& component, ControlSystem& controller,
                            const CString& path, int32_t depth);
// The ParameterSetting elements of the unit's shown parameters (in source-code form only those kept
// with the unit).
void WriteParameterSettings(XMLTextWriter& writer, CC_Objects::IHWUnit& unit, bool sourceCodeForm);

// GetHardwareUnit by path, and the entry for callers that hold the unit already.
HRESULT GetHardwareUnit(OpenIF* scope, const CString& path, bool includeSubUnits, XMLTextWriter& writer);
HRESULT GetHardwareUnit(OpenIF* scope, ControlSystem* controller, CC_Objects::IHWUnit* unit,
                        bool includeSubUnits, XMLTextWriter& writer);

// ---- Reading ----

// The element reader: identity, binding, position and redundancy (storage form), name, parameter
// settings and time stamps. messages receives the messages document once the entry checks passed,
// the empty text when they failed.
HRESULT ReadHWUnitElement(OIComponent& component, CC_Objects::IHWUnit* unit,
                          const platform::xml::Node& element, std::u16string* messages);
// SetHardwareUnit: parses the content and reads its root.
HRESULT SetHardwareUnit(OpenIF* scope, CC_Objects::IHWUnit* unit, const CString& content,
                        std::u16string* messages);
// The storage's entry for a unit document it has parsed, in its own scope.
HRESULT ReadStoredHWUnit(OpenIF* scope, CC_Objects::IHWUnit* unit, const platform::xml::Node& element,
                         std::u16string* messages);
// A refusal before the content is read: the failure's text (when given), an empty messages text, the
// code to return.
HRESULT RefuseWithoutMessages(OIComponent& component, std::u16string& messages, HRESULT code,
                              uint32_t messageId);

// One parameter by name from its text; true when set, or skipped as not settable.
bool ApplyHWParameterSetting(CC_Objects::IHWUnit& unit, const CString& name, const CString& value,
                             bool storageForm, bool copyMode, bool hiddenAllowed);

// The unit an insert creates (the null GUID outside an insert), and whether the reader had to place
// it elsewhere than the document said.
bool WasHWUnitPositionAdjusted();
void ResetHWUnitPositionAdjusted();
