#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_control_sys_element.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_visitors.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kNoTopUnit = 6000;
constexpr uint32_t kKindTwo = 2;
constexpr int32_t kSimulationStampShift = 10; // milliseconds

} // namespace

void* CCO_HWConfiguration::operator new(std::size_t size) {
    void* elem = NewElem(0, static_cast<uint32_t>(size), 0, vCCO_HWConfiguration);
    if (elem == nullptr)
        throw std::bad_alloc();
    std::memset(elem, 0, size);
    return elem;
}

void CCO_HWConfiguration::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

CCO_HWConfiguration::~CCO_HWConfiguration() {
    try {
        delete m_pTopHWUnit;
        m_pTopHWUnit = nullptr;
        delete m_pHWControlSysElement;
        m_pHWControlSysElement = nullptr;
        SetControlSystem(nullptr);
    } catch (...) {
        mPrint(3, "E: %s(): Unexpected exception.", "CCO_HWConfiguration::~CCO_HWConfiguration");
    }
}

void CCO_HWConfiguration::SetControlSystem(ControlSystem* controller) {
    if (m_pControlSystem != nullptr && m_pControlSystem->GetHWConfiguration() == this)
        m_pControlSystem->SetHWConfiguration(nullptr);
    m_pControlSystem = controller;
    if (controller != nullptr)
        controller->SetHWConfiguration(this);
}

void CCO_HWConfiguration::SetTopHWUnit(CC_Objects::IHWUnit* unit) {
    m_pTopHWUnit = unit;
    if (unit != nullptr) {
        unit->SetParentUnitHWConfiguration(this);
        unit->MarkChanged();
    }
}

void CCO_HWConfiguration::SetHWControlSysElement(CC_Objects::IHWControlSysElement* element) {
    m_pHWControlSysElement = element;
}

ChangeStamp* CCO_HWConfiguration::RunStampVisitor(ChangeStamp* stamp, uint32_t mode, bool sum) {
    Assertion(m_pTopHWUnit != nullptr, "CCO_HWConfiguration time stamps without top unit");
    if (sum) {
        CC_Objects::TimeStampSumVisitor visitor(mode);
        m_pTopHWUnit->Accept(visitor);
        *stamp = visitor.GetTimeStamp();
    } else {
        CC_Objects::TimeStampCoexVisitor visitor(mode);
        m_pTopHWUnit->Accept(visitor);
        *stamp = visitor.GetTimeStamp();
    }
    return stamp;
}

ChangeStamp* CCO_HWConfiguration::GetStructureTimeStampSum(ChangeStamp* stamp) {
    return RunStampVisitor(stamp, CC_Objects::kStructureStamps, true);
}

ChangeStamp* CCO_HWConfiguration::GetSettingsTimeStampSum(ChangeStamp* stamp) {
    return RunStampVisitor(stamp, CC_Objects::kSettingsStamps, true);
}

ChangeStamp* CCO_HWConfiguration::GetStructureTimeStampCoex(ChangeStamp* stamp) {
    return RunStampVisitor(stamp, CC_Objects::kStructureStamps, false);
}

ChangeStamp* CCO_HWConfiguration::GetSettingsTimeStampCoex(ChangeStamp* stamp) {
    return RunStampVisitor(stamp, CC_Objects::kSettingsStamps, false);
}

// The structure stamp of the top unit moves by a few milliseconds with the flag, so that the
// configuration compares as changed without a real change of time.
bool CCO_HWConfiguration::SetSimulationFlag(bool on) {
    if (m_bSimulation == on)
        return false;
    m_bSimulation = on;
    Assertion(m_pTopHWUnit != nullptr, "CCO_HWConfiguration::SetSimulationFlag without top unit");
    ChangeStamp::ChangeTime time = m_pTopHWUnit->GetHWStructureTS().m_ChangeTime;
    time.Time += on ? kSimulationStampShift : -kSimulationStampShift;
    m_pTopHWUnit->SetHWStructureTS(time);
    return true;
}

bool CCO_HWConfiguration::IsHighIntegrity() {
    return m_pTopHWUnit != nullptr && (m_ControllerTypeId == 0x0F500000 || m_ControllerTypeId == 0x0F700000 ||
                                       m_ControllerTypeId == 0x0F800000);
}

bool CCO_HWConfiguration::IsSoftHighIntegrity() {
    return m_pTopHWUnit != nullptr && (m_ControllerTypeId == 0x0F700000 || m_ControllerTypeId == 0x0F800000);
}

HWType* CCO_HWConfiguration::GetTopHWType() {
    return m_pTopHWUnit != nullptr ? m_pTopHWUnit->GetHWTypeInfo()->GetHWType() : nullptr;
}

uint32_t CCO_HWConfiguration::GetTopHWTypeDescription(pString text) {
    if (m_pTopHWUnit == nullptr || m_pTopHWUnit->GetUnitKind() == kKindTwo)
        return kNoTopUnit;
    IHWTypeInfo* typeInfo = CCO_HWUnit::From(m_pTopHWUnit)->GetBoundHWTypeInfo();
    if (typeInfo == nullptr)
        return kNoTopUnit;
    return CHWDUnitInfo::GetInstance()->GetDescriptionText(typeInfo, text);
}

CC_Objects::IHWUnit* CCO_HWConfiguration::CreateTopHWUnit(IHWTypeInfo* typeInfo) {
    return typeInfo != nullptr ? IHWUnit_Creator::CreateTopHWUnit(typeInfo, this) : nullptr;
}

CC_Objects::IHWUnit* CCO_HWConfiguration::CreateUndefTopHWUnit(HWTypeIdentifier* identifier,
                                                               const GUID& typeGuid) {
    const uint32_t code = identifier != nullptr ? identifier->GetIntValue() : 0;
    return IHWUnit_Creator::CreateUndefHWUnit(code, typeGuid, this);
}

CC_Objects::IHWUnit* CCO_HWConfiguration::CreateDefaultTopHWUnit() {
    return IHWUnit_Creator::CreateEmptyTopHWUnit(this);
}

CC_Objects::IHWUnit* CCO_HWConfiguration::GetHWUnitByAddress(const CHWAddress& address) {
    return m_pTopHWUnit != nullptr ? m_pTopHWUnit->FindHWUnitByAddress(address) : nullptr;
}

CC_Objects::IHWUnit* CCO_HWConfiguration::GetHWUnitByLogicalAddress(const CHWAddress& address) {
    return m_pTopHWUnit != nullptr ? m_pTopHWUnit->FindHWUnitByLogicalAddress(address) : nullptr;
}

uint32_t CCO_HWConfiguration::FindHWUnitOfType(uint32_t interfaceType, CC_Objects::IHWUnit** unit) {
    Assertion(m_pTopHWUnit != nullptr, "CCO_HWConfiguration::FindHWUnitOfType without top unit");
    FindHWUnitsOfTypeVisitor visitor(interfaceType);
    m_pTopHWUnit->Accept(visitor);
    *unit = visitor.GetFound();
    return 0;
}

void CCO_HWConfiguration::RecreateTopHWUnit() {
    Assertion(m_pTopHWUnit != nullptr,
              "CHWLibraryOperations::PostReplaceConnectedHardwareLibrary No HWUnit in HWConfiguration");
    const GUID identity = m_pTopHWUnit->GetHWUnitGuid();
    IHWTypeInfo* typeInfo = CCO_HWUnit::From(m_pTopHWUnit)->GetBoundHWTypeInfo();
    const HWTypeIdentifier* old = m_pTopHWUnit->GetHWTypeIdentifier();
    const bool hadIdentifier = old != nullptr;
    HWTypeIdentifier identifier = hadIdentifier ? *old : HWTypeIdentifier();
    const GUID typeGuid = m_pTopHWUnit->GetHWTypeGuid();
    delete m_pTopHWUnit;
    m_pTopHWUnit = nullptr;
    CC_Objects::IHWUnit* replacement = nullptr;
    if (typeInfo != nullptr && !typeInfo->IsUndefinedType())
        replacement = CreateTopHWUnit(typeInfo);
    else if (typeInfo != nullptr)
        replacement = CreateUndefTopHWUnit(&identifier, typeGuid);
    // A top unit that had no type, or an undefined one that the creators cannot keep (a type given by
    // GUID), comes back without type but with what it knew of its type.
    if (replacement == nullptr) {
        replacement = CreateDefaultTopHWUnit();
        if (hadIdentifier)
            replacement->SetHWTypeIdentifier(identifier);
        replacement->SetHWTypeGuid(typeGuid);
    }
    replacement->SetHWUnitGuid(identity);
    if (m_bSimulation)
        replacement->SaveHWTypeInfo(true);
    SetTopHWUnit(replacement);
}

// ---- Factories ----

void CCO_HWConfiguration::AttachController(ControlSystem* controller) {
    const CString name = ControllerName(controller);
    if (CC_Objects::IHWControlSysElement* element = CC_Objects::NewHWControlSysElement(name.GetString()))
        SetHWControlSysElement(element);
}

CCO_HWConfiguration* CCO_HWConfiguration::CreateHWConfiguration(IHWTypeInfo* controllerType,
                                                                ControlSystem* controller) {
    if (controllerType == nullptr || !CHWDUnitInfo::GetInstance()->IsControllerType(controllerType))
        return nullptr;
    auto* configuration = new CCO_HWConfiguration();
    const HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(controllerType);
    configuration->SetControllerTypeId(identifier != nullptr ? identifier->GetIntValue() : 0);
    if (controller == nullptr)
        return configuration;
    configuration->AttachController(controller);
    configuration->SetTopHWUnit(configuration->CreateTopHWUnit(controllerType));
    configuration->SetControlSystem(controller);
    return configuration;
}

CCO_HWConfiguration* CCO_HWConfiguration::CreateEmptyHWConfiguration(ControlSystem* controller) {
    auto* configuration = new CCO_HWConfiguration();
    if (controller != nullptr) {
        configuration->AttachController(controller);
        configuration->SetTopHWUnit(configuration->CreateDefaultTopHWUnit());
        configuration->SetControlSystem(controller);
    }
    return configuration;
}

// ---- FindHWUnitsOfTypeVisitor ----

bool FindHWUnitsOfTypeVisitor::Visit(CC_Objects::IHWUnit* unit) {
    if (CHWDInterfaceInfo::GetInstance()->GetInterfaceType(unit->GetHWTypeInfo()) == m_InterfaceType) {
        m_pFound = unit;
        return false;
    }
    return m_pFound == nullptr;
}

bool FindHWUnitsOfTypeVisitor::IsOk(CC_Objects::IHWUnit*) {
    return m_pFound == nullptr;
}
