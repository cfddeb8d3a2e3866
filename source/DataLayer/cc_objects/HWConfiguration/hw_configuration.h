#pragma once
// The hardware configuration of one controller: it owns the top unit of the controller's hardware tree
// and the controller's element in the control-system list, knows the controller it belongs to, records
// the controller's type id and simulation flag, and answers for the controller's hardware as a whole.
// It is an element of the typed heap (vCCO_HWConfiguration), made by the two factories below.

#include "runtime/base/cstring.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <cstddef>
#include <cstdint>

class CCO_HWConfiguration : public CC_Objects::IHWConfiguration {
public:
    // Throws std::bad_alloc when the heap has no room.
    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    CCO_HWConfiguration() = default;
    CCO_HWConfiguration(const CCO_HWConfiguration&) = delete;
    CCO_HWConfiguration& operator=(const CCO_HWConfiguration&) = delete;
    // Deletes the top unit and the control-system element; never throws.
    ~CCO_HWConfiguration() override;

    uint32_t GetControllerTypeId() override { return m_ControllerTypeId; }
    void SetControllerTypeId(uint32_t typeId) override { m_ControllerTypeId = typeId; }
    CC_Objects::IHWUnit* GetTopHWUnit() override { return m_pTopHWUnit; }
    void SetTopHWUnit(CC_Objects::IHWUnit* unit) override;
    CC_Objects::IHWControlSysElement* GetHWControlSysElement() override { return m_pHWControlSysElement; }
    void SetHWControlSysElement(CC_Objects::IHWControlSysElement* element) override;
    ControlSystem* GetControlSystem() override { return m_pControlSystem; }
    // The controller learns of its configuration; the one it leaves forgets it.
    void SetControlSystem(ControlSystem* controller) override;
    ChangeStamp* GetStructureTimeStampSum(ChangeStamp* stamp) override;
    ChangeStamp* GetSettingsTimeStampSum(ChangeStamp* stamp) override;
    ChangeStamp* GetStructureTimeStampCoex(ChangeStamp* stamp) override;
    ChangeStamp* GetSettingsTimeStampCoex(ChangeStamp* stamp) override;
    bool GetSimulationFlag() override { return m_bSimulation; }
    bool SetSimulationFlag(bool on) override;
    bool IsHighIntegrity() override;
    HWType* GetTopHWType() override;
    bool IsSoftHighIntegrity() override;
    uint32_t GetTopHWTypeDescription(pString text) override;
    CC_Objects::IHWUnit* CreateTopHWUnit(IHWTypeInfo* typeInfo) override;
    CC_Objects::IHWUnit* CreateUndefTopHWUnit(HWTypeIdentifier* identifier, const GUID& typeGuid) override;
    CC_Objects::IHWUnit* CreateDefaultTopHWUnit() override;
    CC_Objects::IHWUnit* GetHWUnitByAddress(const CHWAddress& address) override;
    CC_Objects::IHWUnit* GetHWUnitByLogicalAddress(const CHWAddress& address) override;
    uint32_t FindHWUnitOfType(uint32_t interfaceType, CC_Objects::IHWUnit** unit) override;
    void ConnectToHWType(HWLibraryUnit* library, CC_Objects::HWUnitList* connected,
                         CC_Objects::HWUnitList* unconnected) override;
    void ReplaceHWType(HWLibraryUnit* oldLibrary, HWLibraryUnit* newLibrary, CC_Objects::HWUnitList* rebound,
                       CC_Objects::HWUnitList* notFound, CC_Objects::HWUnitList* newlyBound) override;
    void RecreateTopHWUnit() override;
    void Reserved(uint32_t, uint32_t) override {}

    // The controller's system address, as the controller last handed it over.
    const CString& GetSystemAddress() const { return m_SystemAddress; }
    void SetSystemAddress(const CString& address) { m_SystemAddress = address; }

    // The configuration of a new controller of a controller type (null for a type that is no
    // controller type); without controller it has no top unit and no control-system element.
    static CCO_HWConfiguration* CreateHWConfiguration(HWType* controllerType, ControlSystem* controller);
    static CCO_HWConfiguration* CreateHWConfiguration(IHWTypeInfo* controllerType, ControlSystem* controller);
    // A configuration with a default top unit (controller type id 0).
    static CCO_HWConfiguration* CreateEmptyHWConfiguration(ControlSystem* controller);

private:
    // The controller's element and the controller, for a controller that is given.
    void AttachController(ControlSystem* controller);
    ChangeStamp* RunStampVisitor(ChangeStamp* stamp, uint32_t mode, bool sum);

    uint32_t m_ControllerTypeId = 0;
    CC_Objects::IHWUnit* m_pTopHWUnit = nullptr;
    CC_Objects::IHWControlSysElement* m_pHWControlSysElement = nullptr;
    ControlSystem* m_pControlSystem = nullptr;
    bool m_bSimulation = false;
    CString m_SystemAddress;
};

// Finds the first unit (parent before children) whose type's interface type is the wanted one.
class FindHWUnitsOfTypeVisitor : public CC_Objects::IHWUnitVisitor {
public:
    explicit FindHWUnitsOfTypeVisitor(uint32_t interfaceType) : m_InterfaceType(interfaceType) {}
    bool Visit(CC_Objects::IHWUnit* unit) override;
    bool IsOk(CC_Objects::IHWUnit* unit) override;
    CC_Objects::IHWUnit* GetFound() const { return m_pFound; }

private:
    uint32_t m_InterfaceType;
    CC_Objects::IHWUnit* m_pFound = nullptr;
};
