#pragma once
// The interface of a controller's hardware configuration: the top unit of its hardware tree, the
// controller's element in the control-system list, the controller it belongs to, and the questions
// other subsystems ask about the controller's hardware as a whole. The order of its operations is fixed.

#include "runtime/base/pstring.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <vector>

class CHWAddress;
class ControlSystem;
class HWLibraryUnit;
class HWType;
class HWTypeIdentifier;
class IHWTypeInfo;
struct GUID;

namespace CC_Objects {

class IHWControlSysElement;
class IHWUnit;

// Units collected by the library visitors; the caller owns the list, not the units.
using HWUnitList = std::vector<IHWUnit*>;

class IHWConfiguration : public IUnknown {
public:
    virtual uint32_t GetControllerTypeId() = 0;
    virtual void SetControllerTypeId(uint32_t typeId) = 0;
    virtual IHWUnit* GetTopHWUnit() = 0;
    // Makes this the unit's configuration and marks the unit changed; a previous top unit is not
    // deleted.
    virtual void SetTopHWUnit(IHWUnit* unit) = 0;
    virtual IHWControlSysElement* GetHWControlSysElement() = 0;
    virtual void SetHWControlSysElement(IHWControlSysElement* element) = 0;
    virtual ControlSystem* GetControlSystem() = 0;
    virtual void SetControlSystem(ControlSystem* controller) = 0;
    // The latest structure (settings) stamp of the tree, or the top unit's alone (Coex).
    virtual ChangeStamp* GetStructureTimeStampSum(ChangeStamp* stamp) = 0;
    virtual ChangeStamp* GetSettingsTimeStampSum(ChangeStamp* stamp) = 0;
    virtual ChangeStamp* GetStructureTimeStampCoex(ChangeStamp* stamp) = 0;
    virtual ChangeStamp* GetSettingsTimeStampCoex(ChangeStamp* stamp) = 0;
    virtual bool GetSimulationFlag() = 0;
    // True when the flag changed.
    virtual bool SetSimulationFlag(bool on) = 0;
    virtual bool IsHighIntegrity() = 0;
    virtual HWType* GetTopHWType() = 0;
    virtual bool IsSoftHighIntegrity() = 0;
    // 0, 1000 cut, 2 no text, 6000 no top unit, a top unit of kind 2 or without type.
    virtual uint32_t GetTopHWTypeDescription(pString text) = 0;
    virtual IHWUnit* CreateTopHWUnit(IHWTypeInfo* typeInfo) = 0;
    virtual IHWUnit* CreateUndefTopHWUnit(HWTypeIdentifier* identifier, const GUID& typeGuid) = 0;
    virtual IHWUnit* CreateDefaultTopHWUnit() = 0;
    virtual IHWUnit* GetHWUnitByAddress(const CHWAddress& address) = 0;
    virtual IHWUnit* GetHWUnitByLogicalAddress(const CHWAddress& address) = 0;
    // The first unit (parent before children) whose interface type is the wanted one; always 0.
    virtual uint32_t FindHWUnitOfType(uint32_t interfaceType, IHWUnit** unit) = 0;
    // Binds the units of undefined type to the library's types.
    virtual void ConnectToHWType(HWLibraryUnit* library, HWUnitList* connected, HWUnitList* unconnected) = 0;
    // Moves the units of the old library's types to the new library's.
    virtual void ReplaceHWType(HWLibraryUnit* oldLibrary, HWLibraryUnit* newLibrary, HWUnitList* rebound,
                               HWUnitList* notFound, HWUnitList* newlyBound) = 0;
    // After a connected hardware library was replaced: a new top unit with the old one's identity.
    virtual void RecreateTopHWUnit() = 0;
    // Has no effect.
    virtual void Reserved(uint32_t first, uint32_t second) = 0;
};

} // namespace CC_Objects
