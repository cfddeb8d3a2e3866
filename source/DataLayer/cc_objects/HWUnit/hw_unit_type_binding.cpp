// A unit's binding to its hardware type: the redundancy role the type gives it, and the switch between
// the real type and the simulation type information that takes its place while the hardware is
// simulated.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_simulation.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_visitors.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Controller-side classes of units that are never simulated.
constexpr GUID kNeverSimulated[] = {
    {0x654fea26, 0xa4f9, 0x4317, {0xa9, 0x79, 0x98, 0x47, 0x64, 0x84, 0x8f, 0x5c}},
    {0x7a2d75f8, 0x40ba, 0x41c5, {0x83, 0x4f, 0xe7, 0x2b, 0xde, 0xd8, 0xed, 0x91}},
    {0x8c26a73b, 0x70e0, 0x462b, {0xb0, 0x67, 0x92, 0x3d, 0x1a, 0xa9, 0x82, 0x0c}},
    {0x89f13d75, 0xe3fd, 0x495c, {0x91, 0xa6, 0x4c, 0x8d, 0x3f, 0xdf, 0x5c, 0x9a}},
};

constexpr uint32_t kListedTypeIdentifiers[] = {0x02400805, 0x02400810, 0x02400811, 0x02400812};

constexpr uint32_t kSingle = 1;
constexpr uint32_t kPartner = 2;
constexpr uint16_t kNoBackupPosition = 0xFFFF;

} // namespace

bool CCO_HWUnit::HasUndefinedType() {
    return m_pHWTypeInfo != nullptr && m_pHWTypeInfo->IsUndefinedType();
}

bool CCO_HWUnit::IsRedundancyType() {
    return CHWDRedundancy::GetInstance()->HasRedundancyInfo(m_pHWTypeInfo);
}

bool CCO_HWUnit::HasListedTypeIdentifier() {
    if (m_pHWTypeIdentifier == nullptr)
        return false;
    return std::any_of(std::begin(kListedTypeIdentifiers), std::end(kListedTypeIdentifiers),
                       [&](uint32_t code) { return *m_pHWTypeIdentifier == HWTypeIdentifier(code); });
}

void CCO_HWUnit::SetHWTypeIdentifier(const HWTypeIdentifier& identifier) {
    auto* copy = new HWTypeIdentifier(identifier);
    delete m_pHWTypeIdentifier;
    m_pHWTypeIdentifier = copy;
}

uint32_t CCO_HWUnit::UpdateRedundancyRole() {
    if (m_pHWUnitParent == nullptr)
        return kHWUnitNoSuchNumber;
    if (!IsRedundancyType() && m_RedundancyState != kPartner) {
        m_RedundancyState = 0;
        m_BackupPosition = kNoBackupPosition;
        m_RedundancyKind = 0;
    } else {
        if (m_RedundancyState == 0)
            m_RedundancyState = kSingle;
        m_RedundancyKind = CHWDRedundancy::GetInstance()->GetSupportSwitchover(m_pHWTypeInfo);
    }
    return HasUndefinedType() ? kHWUnitOk : CreateFacade();
}

void CCO_HWUnit::SaveHWTypeInfo(bool simulate) {
    if (m_pHWTypeInfo == nullptr || m_pHWTypeInfo->IsUndefinedType())
        return;
    if (simulate) {
        GUID controllerClass;
        GetInterfaceClassGuid(controllerClass);
        if (std::find(std::begin(kNeverSimulated), std::end(kNeverSimulated), controllerClass) !=
            std::end(kNeverSimulated))
            return;
    }
    if ((m_bSimulation != 0) == simulate)
        return;
    m_bSimulation = simulate ? 1 : 0;
    if (IsTopHWUnit())
        return;
    Assertion(m_pHWTypeInfo != nullptr, "CCO_HWUnit::SaveHWTypeInfo m_pHWTypeInfo is NULL");
    std::swap(m_pHWTypeInfo, m_pSavedHWTypeInfo);
    std::swap(m_Facades, m_SavedFacades);
    if (simulate && m_pHWTypeInfo == nullptr)
        m_pHWTypeInfo = CHWDSimulation::GetInstance()->CreateSimulationTypeInfo(m_pSavedHWTypeInfo);
}

bool CCO_HWUnit::SetSimulationFlag(bool on) {
    if ((m_bSimulation != 0) == on)
        return true;
    CC_Objects::SetSimulationFlagVisitor setter(on);
    Accept(setter);
    CCO_HWUnit* highest = this;
    while (highest->m_pHWUnitParent != nullptr && (highest->m_pHWUnitParent->m_bSimulation != 0) == on)
        highest = highest->m_pHWUnitParent;
    CC_Objects::CreateSimulateFacadeVisitor facades(on);
    if (highest->Accept(facades))
        return true;
    if (on) {
        CC_Objects::SetSimulationFlagVisitor reset(false);
        Accept(reset);
    }
    return false;
}

bool CCO_HWUnit::RecreateFacades() {
    const uint32_t deleted = DeleteAllFacades();
    const uint32_t role = UpdateRedundancyRole();
    return deleted == kHWUnitOk && role == kHWUnitOk;
}
