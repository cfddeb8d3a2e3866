#pragma once
// The operations that change the shape of a hardware tree through the open interface: the hardware
// type an argument names, the positions a parent offers a type, and the creation of a unit (or of a
// redundant partner) at a hardware path with its content.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class IHWTypeInfo;
class OpenIF;
class XMLTextWriter;
namespace CC_Objects {
class IHWUnit;
}

// The type argument as the automation shell hands it over: a text (VT_BSTR), a 32-bit number (VT_I4,
// VT_UI4) or anything else, which every operation refuses.
struct OIHWTypeArgument {
    static constexpr uint16_t kText = 8;    // VT_BSTR
    static constexpr uint16_t kInt32 = 3;   // VT_I4
    static constexpr uint16_t kUInt32 = 19; // VT_UI4
    uint16_t variantType = kText;
    CString text;
    uint32_t number = 0;
};

// The type of the number, GUID text or name that may be placed under the parent, in the parent's
// catalogue; a qualifier is a type GUID or a hardware library's versioned name. 0 and the type, or
// 2003 and null.
int32_t ResolveHardwareType(CC_Objects::IHWUnit* parent, const CString& text, uint32_t number,
                            const CString& qualifier, IHWTypeInfo*& type);

// GetValidHardwarePositions: an HWPositions document of the parent's positions that take the type.
HRESULT GetValidHardwarePositions(OpenIF* scope, CC_Objects::IHWUnit* parent, const OIHWTypeArgument& type,
                                  const CString& qualifier, XMLTextWriter& writer);

// The creator behind NewHardwareUnit: a unit of the type at the address's last level under the
// parent. 0 created and inserted; 2003 no such type; 1004 position refused; 1 nothing created;
// another model code when the insertion was refused.
int32_t CreateHWUnit(OpenIF* scope, CC_Objects::IHWUnit* parent, uint16_t position, const CString& text,
                     uint32_t number, const CString& qualifier, CC_Objects::IHWUnit*& unit);

// NewHardwareUnit: a unit at hwPath (or, with redundantTo, the unit there made a redundant pair whose
// partner sits at hwPath's last level), then its content.
HRESULT NewHardwareUnit(OpenIF* scope, const CString& hwPath, const OIHWTypeArgument& type,
                        const CString& qualifier, const CString& content, const CString& redundantTo,
                        std::u16string* messages);

// MoveHardwareUnitTo: the unit at oldHwPath to the position newHwPath names under the same parent;
// with doSwap a unit there takes the old position. Variable connections move with the units.
HRESULT MoveHardwareUnitTo(OpenIF* scope, const CString& oldHwPath, const CString& newHwPath, bool doSwap);

// ReplaceHardwareUnitType: the unit at hwPath takes the type; its values and connections go over to
// the new type's parameters and channels, and sub-units stay where the new type takes them.
HRESULT ReplaceHardwareUnitType(OpenIF* scope, const CString& hwPath, const OIHWTypeArgument& type,
                                const CString& qualifier);

// DeleteHardwareUnit: the unit at hwPath with its sub-units and their variable connections; with
// removeRedundantOnly the unit stays and is no longer one of a redundant pair. A unit at a position its
// parent's type fixes stays, and so does every sub-unit of a unit that makes its sub-units read-only
// (unless the scope configures by IEC 61850).
HRESULT DeleteHardwareUnit(OpenIF* scope, const CString& hwPath, bool removeRedundantOnly);

// The path names a unit open to the open interface whose type is configured from outside (at download
// or on demand).
bool IsExternallyConfigurableHWUnitPath(const CString& path);
