// Placing a unit under a parent (plain paste, paste of a redundant partner), checking a move, removing
// and sorting children, the parent and position setters, and the placement predicates. The rules come
// from the topology and redundancy descriptions of the parent's and the child's types; here they are
// combined and tried in their order.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <algorithm>

namespace {

constexpr uint32_t kQCGInterface = 24;
constexpr uint32_t kQCGIOSystem = 4;
constexpr uint32_t kKindOne = 1;
constexpr uint32_t kPlacementKindTwo = 2;

// Controllers whose children are told apart by the CPU-unit flag (a CPU unit sits on position 0).
bool IsPositionZeroController(uint32_t code) {
    switch (code) {
    case 0x0F100000:
    case 0x0F200000:
    case 0x0F700000:
    case 0x0F800000:
    case 0x0F400012:
    case 0x0F400011:
    case 0x0F400000:
    case 0x0F500000:
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t CCO_HWUnit::InsertIntoParent(IHWUnit* parent, uint16_t position) {
    CCO_HWUnit* newParent = From(parent);
    if (newParent == nullptr)
        return kHWUnitInvalidArgument;
    uint32_t index = 0;
    if (newParent->GetChildIndex(this, index))
        return kHWUnitAlreadyChild;
    std::vector<IHWUnit*>& children = newParent->m_ChildUnits;
    auto before = std::find_if(children.begin(), children.end(),
                               [&](IHWUnit* child) { return child->GetPosition() >= position; });
    if (before != children.end() && (*before)->GetPosition() == position)
        return kHWUnitPositionOccupied;
    m_Position = position;
    m_pHWUnitParent = newParent;
    const uint32_t result = UpdateRedundancyRole();
    if (result != kHWUnitOk)
        return result;
    children.insert(before, this);
    return kHWUnitOk;
}

uint32_t CCO_HWUnit::PasteHWUnit(IHWUnit* parent, uint16_t position, bool force) {
    if (parent == nullptr || (!force && HasAncestorWithUndefinedType()))
        return kHWUnitUndefinedType;
    CCO_HWUnit* newParent = From(parent);
    uint32_t result = kHWUnitOk;
    if (!force && !HasUndefinedType()) {
        IHWTypeInfo* parentType = newParent->m_pHWTypeInfo;
        if (parentType != nullptr && !parentType->IsUndefinedType() &&
            !CHWDTopology::GetInstance()->IsSubUnitAllowed(parentType, m_pHWTypeInfo, nullptr))
            result = kHWUnitTypeNotAllowed;
        else
            result = newParent->CheckPlacement(m_pHWTypeInfo, position, false, 0, nullptr);
    }
    if (result == kHWUnitOk)
        newParent->GetLogicalChildPosition(position, result);
    const bool parentSimulated = newParent->GetHWConfiguration()->GetSimulationFlag();
    if ((m_bSimulation != 0) != parentSimulated)
        SaveHWTypeInfo(parentSimulated);
    if (result != kHWUnitOk)
        return result;
    result = InsertIntoParent(parent, position);
    if (result == kHWUnitOk)
        MarkChanged();
    return result;
}

uint32_t CCO_HWUnit::PasteRedundantHWUnit(IHWUnit* parent, uint16_t position, uint16_t backupPosition,
                                          bool allowOccupied) {
    Assertion(parent != nullptr, "CCO_HWUnit::PasteRedundantHWUnit pHWUnitParent is NULL");
    CheckHWTypeInfo("CCO_HWUnit::PasteRedundantHWUnit");
    if (HasAncestorWithUndefinedType() || HasUndefinedType())
        return kHWUnitUndefinedType;
    CCO_HWUnit* newParent = From(parent);
    IHWDTopology* topology = CHWDTopology::GetInstance();
    if (!topology->IsSubUnitAllowed(newParent->m_pHWTypeInfo, m_pHWTypeInfo, nullptr))
        return kHWUnitTypeNotAllowed;
    const uint32_t placement =
        newParent->CheckPlacement(m_pHWTypeInfo, position, true, backupPosition, nullptr);
    if (placement == kHWUnitOk) {
        if (!IsPositionOfType(newParent->m_pHWTypeInfo, position))
            return kHWUnitPositionRefused;
    } else if (placement != kHWUnitPositionOccupied || !allowOccupied) {
        return placement;
    }
    const uint32_t result = InsertIntoParent(parent, position);
    if (result == kHWUnitOk) {
        m_BackupPosition = backupPosition;
        m_RedundancyState = 2;
        MarkChanged();
    }
    return result;
}

uint32_t CCO_HWUnit::PasteHWUnitWithPartner(IHWUnit* parent, uint16_t position, bool allowOccupied) {
    if (HasAncestorWithUndefinedType())
        return kHWUnitUndefinedType;
    if (!IsRedundant())
        return PasteHWUnit(parent, position, false);
    uint16_t backupPosition = m_BackupPosition;
    IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();
    if (IsRedundancyType() && redundancy->GetBackupPositionOffset(m_pHWTypeInfo) != 0) {
        backupPosition = static_cast<uint16_t>(position + redundancy->GetBackupPositionOffset(m_pHWTypeInfo));
    } else if (IsRedundancyType() && redundancy->GetBackupInPair(m_pHWTypeInfo) != 0) {
        const HWPartnerPosition partner = redundancy->GetPartnerPosition(position);
        if (partner.Valid == 0)
            return kHWUnitNoUnitAtAddress;
        backupPosition = partner.Position;
    }
    return PasteRedundantHWUnit(parent, position, backupPosition, allowOccupied);
}

bool CCO_HWUnit::MoveToPositionIsValid(uint16_t position) {
    Assertion(m_pHWUnitParent != nullptr, "CCO_HWUnit::MoveToPositionIsValid m_pHWUnitParent is NULL");
    IHWUnit* holder = m_pHWUnitParent->FindChildAtPosition(position);
    if (holder != nullptr && holder->IsOnPrescribedPosition())
        return false;
    uint16_t partner = 0;
    const bool redundant = IsRedundant();
    if (redundant && IsRedundancyType()) {
        IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();
        if (redundancy->GetBackupPositionOffset(m_pHWTypeInfo) != 0) {
            partner = static_cast<uint16_t>(position + redundancy->GetBackupPositionOffset(m_pHWTypeInfo));
        } else if (redundancy->GetBackupInPair(m_pHWTypeInfo) != 0) {
            const HWPartnerPosition pair = redundancy->GetPartnerPosition(position);
            if (pair.Valid == 0)
                return false;
            partner = pair.Position;
        }
    }
    if (!m_pHWUnitParent->CanHoldChildType(m_pHWTypeInfo, position))
        return false;
    if (m_pHWUnitParent->CheckSiblingPositionRules(m_pHWTypeInfo, position, redundant, partner, this) !=
        kHWUnitOk)
        return false;
    return m_pHWUnitParent->FindChildAtBackupPosition(position) == nullptr;
}

bool CCO_HWUnit::CanHoldChildType(IHWTypeInfo* childType, uint16_t position) {
    if (childType == nullptr)
        return false;
    if (m_pHWTypeIdentifier != nullptr && IsPositionZeroController(m_pHWTypeIdentifier->GetIntValue())) {
        const bool cpuUnit = (CHWDUnitInfo::GetInstance()->GetAttributes(childType) & kCPUUnitAttribute) != 0;
        if (cpuUnit != (position == 0))
            return false;
    }
    IHWDTopology* topology = CHWDTopology::GetInstance();
    if (!topology->IsSubUnitAllowed(m_pHWTypeInfo, childType, &position))
        return false;
    return IsPositionOfType(m_pHWTypeInfo, position);
}

bool CCO_HWUnit::ChildrenAcceptListedPosition(uint16_t value) {
    return std::all_of(m_ChildUnits.begin(), m_ChildUnits.end(), [&](IHWUnit* child) {
        return child->GetUnitKind() != kKindOne ||
               CHWDTopology::GetInstance()->IsAllowedSiblingPosition(From(child)->m_pHWTypeInfo, value);
    });
}

bool CCO_HWUnit::IsFull() {
    if (m_UnitKind != kKindOne)
        return true;
    IHWDTopology* topology = CHWDTopology::GetInstance();
    uint32_t count = 0;
    for (IHWUnit* child : m_ChildUnits)
        count += child->IsTopChildAtPositionZero() || child->IsRedundant() ? 2 : 1;
    if (count >= static_cast<uint32_t>(topology->GetNrOfSubUnits(m_pHWTypeInfo)))
        return true;
    auto listed = std::find_if(m_ChildUnits.begin(), m_ChildUnits.end(), [&](IHWUnit* child) {
        return child->GetUnitKind() == kKindOne &&
               topology->HasAllowedSiblingPositions(From(child)->m_pHWTypeInfo);
    });
    if (listed == m_ChildUnits.end())
        return false;
    IHWTypeInfo* listType = From(*listed)->m_pHWTypeInfo;
    const uint32_t length = topology->GetNrOfAllowedSiblingPositions(listType);
    uint16_t position = length != 0 ? topology->GetFirstSiblingPosition(listType) : 0;
    for (uint32_t step = 0; step < length; ++step) {
        const bool acceptedByLater = std::all_of(listed + 1, m_ChildUnits.end(), [&](IHWUnit* child) {
            return topology->IsAllowedSiblingPosition(From(child)->m_pHWTypeInfo, position);
        });
        if (IsChildPositionFree(position) && acceptedByLater)
            return false;
        position = topology->GetNextSiblingPosition(listType, position);
    }
    return true;
}

bool CCO_HWUnit::IsOnPrescribedPosition() {
    if (m_pHWUnitParent == nullptr || m_pHWUnitParent->m_pHWTypeInfo == nullptr ||
        m_pHWTypeIdentifier == nullptr)
        return false;
    return CHWDTopology::GetInstance()->IsFixedPosition(m_pHWUnitParent->m_pHWTypeInfo, *m_pHWTypeIdentifier,
                                                        m_Position);
}

bool CCO_HWUnit::TypeUnitInfoFlagClear() {
    CheckHWTypeInfo("CCO_HWUnit::TypeUnitInfoFlagClear");
    return CHWDUnitInfo::GetInstance()->IsUnitFlagByteClear(m_pHWTypeInfo);
}

bool CCO_HWUnit::IsTopChildAtPositionZero() {
    return m_pHWConfiguration == nullptr && m_pHWUnitParent != nullptr && m_pHWUnitParent->IsTopHWUnit() &&
           m_Position == 0;
}

bool CCO_HWUnit::IsTopChildAtOtherPosition() {
    return m_pHWConfiguration == nullptr && m_pHWUnitParent != nullptr && m_pHWUnitParent->IsTopHWUnit() &&
           m_Position != 0;
}

bool CCO_HWUnit::IsTopHWUnit() {
    return m_pHWConfiguration != nullptr && m_pHWUnitParent == nullptr;
}

bool CCO_HWUnit::IsKindOne() {
    if (m_UnitKind != kKindOne)
        return false;
    CheckHWTypeInfo("CCO_HWUnit::IsKindOne");
    return true;
}

uint16_t CCO_HWUnit::GetLogicalChildPosition(uint16_t position, uint32_t& result) {
    uint32_t status = kHWDOk;
    const uint16_t logical = CHWDTopology::GetInstance()->GetPositionNumber(m_pHWTypeInfo, position, status);
    result = MapHWDResultCode(&status);
    return logical;
}

void CCO_HWUnit::ToLogicalChannelAddress(CHWAddress& address, uint32_t& result) {
    const uint16_t channel = address.Pop();
    IHWUnit* unit = FindHWUnitByAddress(address);
    if (unit == nullptr) {
        result = kHWUnitNoUnitAtAddress;
    } else {
        uint32_t status = kHWDOk;
        unit->GetLogicalHWAddress(address, status);
        result = MapHWDResultCode(&status);
    }
    address.Push(channel);
}

bool CCO_HWUnit::RemoveChildUnit(IHWUnit* child) {
    auto found = std::find(m_ChildUnits.begin(), m_ChildUnits.end(), child);
    if (found == m_ChildUnits.end())
        return false;
    m_ChildUnits.erase(found);
    child->SetParentUnit(nullptr);
    return true;
}

void CCO_HWUnit::SortChildUnits() {
    std::sort(m_ChildUnits.begin(), m_ChildUnits.end(),
              [](IHWUnit* a, IHWUnit* b) { return a->GetPosition() < b->GetPosition(); });
}

void CCO_HWUnit::SetPosition(uint16_t position) {
    if (m_pHWUnitParent != nullptr)
        m_Position = position;
}

void CCO_HWUnit::SetParentUnit(IHWUnit* parent) {
    Assertion(parent == nullptr || m_pHWConfiguration == nullptr,
              "CCO_HWUnit::SetParentUnit TopHWUnit cannot have a HWUnit as parent");
    m_pHWUnitParent = From(parent);
}

void CCO_HWUnit::SetParentUnitHWConfiguration(CC_Objects::IHWConfiguration* configuration) {
    Assertion(configuration != nullptr, "CCO_HWUnit::SetParentUnitHWConfiguration called with pParent NULL");
    Assertion(m_pHWUnitParent == nullptr,
              "CCO_HWUnit::SetParentUnitHWConfiguration: Only TopHWUnit can have HWConfig as Parent");
    m_pHWConfiguration = configuration;
}

uint32_t CCO_HWUnit::SetHWUnitBackupPosition(int32_t logicalBackupPosition) {
    if (m_pHWUnitParent == nullptr)
        return kHWUnitNoParentForBackup;
    if (logicalBackupPosition == -1) {
        m_BackupPosition = kNoBackupPosition;
        return kHWUnitOk;
    }
    Assertion(logicalBackupPosition < 65535,
              "CCO_HWUnit::SetHWUnitBackupPosition parameter LogicalBckpPos >= 65535");
    m_BackupPosition = static_cast<uint16_t>(logicalBackupPosition);
    return kHWUnitOk;
}

bool CCO_HWUnit::Accept(CC_Objects::IHWUnitVisitor& visitor) {
    if (visitor.Visit(this)) {
        for (IHWUnit* child : m_ChildUnits) {
            if (!child->Accept(visitor))
                break;
        }
    }
    return visitor.IsOk(this);
}

bool CCO_HWUnit::HasDistinctProtocolHandler() {
    if (m_UnitKind != kKindOne || m_pHWUnitParent == nullptr ||
        CHWDInterfaceInfo::GetInstance()->GetInterfaceType(m_pHWTypeInfo) != kQCGInterface)
        return false;
    GUID own, parents;
    GetInterfaceClassGuid(own);
    if (m_pHWUnitParent->m_UnitKind == kKindOne)
        m_pHWUnitParent->GetInterfaceClassGuid(parents);
    return own != parents;
}

bool CCO_HWUnit::HasInterfaceRole() {
    if (m_UnitKind == kPlacementKindTwo)
        return false;
    IHWDInterfaceInfo* info = CHWDInterfaceInfo::GetInstance();
    return info->GetInterfaceType(m_pHWTypeInfo) == kQCGInterface ||
           info->GetIoSysType(m_pHWTypeInfo) == kQCGIOSystem;
}

bool CCO_HWUnit::InheritsParentInterface() {
    if (m_pHWUnitParent == nullptr || HasUndefinedType())
        return false;
    IHWDInterfaceInfo* info = CHWDInterfaceInfo::GetInstance();
    if (info->GetInterfaceType(m_pHWTypeInfo) != 0 || info->GetIoSysType(m_pHWTypeInfo) != 0)
        return false;
    if (m_pHWUnitParent->m_UnitKind != kPlacementKindTwo &&
        info->GetIoSysType(m_pHWUnitParent->m_pHWTypeInfo) == kQCGIOSystem)
        return true;
    return m_pHWUnitParent->InheritsParentInterface();
}
