// Building a unit's subtree (a child with the sub-units its type creates automatically), cutting it
// out, walking the tree, and the position checks that decide whether a unit of a type may sit at a
// position.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_connection_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <algorithm>

namespace {

constexpr uint32_t kStatusMissing = 2;
constexpr uint32_t kStatusBelowUndefinedType = 2203;

// Whether the unit occupies the position, as its position or as the backup position of a partner.
bool Occupies(CC_Objects::IHWUnit* unit, uint16_t position) {
    return unit->GetPosition() == position ||
           (unit->IsRedundant() && unit->GetHWUnitBackupPosition() == int32_t{position});
}

} // namespace

// ---- Creation and insertion ----

bool CCO_HWUnit::AddHWUnit(uint16_t position, IHWTypeInfo* type, uint16_t backupPosition) {
    uint32_t result = type == nullptr ? kStatusMissing : 0;
    if (HasAncestorWithUndefinedType())
        result = kStatusBelowUndefinedType;
    if (result == 0) {
        uint32_t status = kHWUnitOk;
        IHWUnit* child = CreateHWUnitRec(type, status);
        if (child == nullptr) {
            result = kStatusMissing;
        } else {
            result = MapHWResultCode(&status);
            if (result == 0) {
                uint32_t paste = position == backupPosition
                                     ? child->PasteHWUnit(this, position, false)
                                     : child->PasteRedundantHWUnit(this, position, backupPosition, false);
                result = MapHWResultCode(&paste);
            }
            // A child that did not get into the tree would be nobody's.
            if (result != 0)
                delete child;
        }
    }
    if (result != 0)
        mPrint(2, "%s() failed in CreateHWUnitRec/PasteHWUnit ErrorCode = 0x%.4X", "CCO_HWUnit::AddHWUnit",
               result);
    return result == 0;
}

CC_Objects::IHWUnit* CCO_HWUnit::CreateHWUnitRec(IHWTypeInfo* childType, uint32_t& status) {
    status = kHWUnitInvalidArgument;
    if (childType == nullptr)
        return nullptr;
    Assertion(!childType->IsSimulationClone(),
              "CCO_HWUnit::CreateHWUnitRec() Child HWTypeInfo is simulation clone");
    if (m_bSimulation != 0 && m_pSavedHWTypeInfo != nullptr)
        Assertion(childType != m_pSavedHWTypeInfo,
                  "CCO_HWUnit::CreateHWUnitRec() Child and original parent HWTypeInfo are identical");
    else
        Assertion(childType != m_pHWTypeInfo,
                  "CCO_HWUnit::CreateHWUnitRec Child and parent HWTypeInfo are identical");

    auto* child = new CCO_HWUnit(childType, nullptr);
    child->m_pHWUnitParent = this;
    child->InitializeUserDataValues();
    if (child->m_bSimulation != m_bSimulation)
        child->SaveHWTypeInfo(m_bSimulation != 0);

    // Automatic sub-units come from the library of the child's type.
    GUID library;
    childType->GetLibraryGUID(library);
    status = kHWUnitOk;
    HWDefaultSubUnitMap subUnits;
    CHWDTopology::GetInstance()->GetDefaultSubUnits(childType, subUnits);
    bool noted = false;
    for (const auto& [position, identifier] : subUnits) {
        if (status != kHWUnitOk)
            break;
        IHWTypeInfo* subType = HWTypeInfoHandler::GetInstance()->FindHWTypeInfo(*identifier, library);
        if (subType == nullptr) {
            if (!noted)
                mPrint(0, "NOTE! All AutoCreated subunits must be placed in the same hardware library as the "
                          "parent.");
            noted = true;
            CString text;
            identifier->ToString(text, true);
            mPrint(2, "%s(): Unable to AutoCreate the subunit with TypeID %s.", "CCO_HWUnit::CreateHWUnitRec",
                   text.GetString());
            continue;
        }
        uint32_t subStatus = kHWUnitOk;
        IHWUnit* subUnit = child->CreateHWUnitRec(subType, subStatus);
        if (subUnit != nullptr && subStatus == kHWUnitOk)
            subStatus = subUnit->PasteHWUnit(child, position, false);
        if (subUnit == nullptr || subStatus != kHWUnitOk) {
            mPrint(2, "%s pChildHWUnit %p ErrorCode 0x%.4X", "CCO_HWUnit::CreateHWUnitRec",
                   static_cast<void*>(subUnit), subStatus);
            // A sub-unit that is not in the tree would be nobody's.
            delete subUnit;
        }
        status = subStatus;
    }
    return child;
}

CC_Objects::IHWUnit* CCO_HWUnit::CreateChildUnit(IHWTypeInfo* type) {
    auto* child = new CCO_HWUnit(type, nullptr);
    child->SetParentUnit(this);
    child->InitializeUserDataValues();
    return child;
}

CC_Objects::IHWUnit* CCO_HWUnit::CreateChildUnitAtPosition(uint16_t position) {
    auto* child = new CCO_HWUnit();
    child->SetParentUnit(this);
    child->m_Position = position;
    m_ChildUnits.push_back(child);
    return child;
}

uint32_t CCO_HWUnit::CutHWUnits() {
    MarkChanged();
    if (m_pHWUnitParent != nullptr) {
        Assertion(!m_pHWUnitParent->m_ChildUnits.empty(),
                  "CCO_HWUnit::CutHWUnits called but Parent m_ChildUnits empty");
        const bool removed = m_pHWUnitParent->RemoveChildUnit(this);
        Assertion(removed, "CCO_HWUnit::CutHWUnits This HWUnit not found in Parents m_ChildUnits");
    } else if (m_pHWConfiguration != nullptr) {
        m_pHWConfiguration->SetTopHWUnit(nullptr);
    }
    return DeleteAllFacades();
}

// ---- Navigation ----

CC_Objects::IHWUnit* CCO_HWUnit::GetTopHWUnit() {
    CCO_HWUnit* unit = this;
    int steps = 0;
    while (unit->m_pHWUnitParent != nullptr && steps < kMaxTreeLevels) {
        unit = unit->m_pHWUnitParent;
        ++steps;
    }
    if (unit->m_pHWConfiguration == nullptr) {
        if (steps == kMaxTreeLevels)
            Assertion(
                false,
                "Too many levels in HWTree, should be prevented by the HWLibs. Crash to prevent insertion "
                "to Vorl.");
        CString message;
        message.Format("%s found Unit, %p, but which HWConfiguration is %p", "CCO_HWUnit::GetTopHWUnit",
                       static_cast<void*>(unit), static_cast<void*>(unit->m_pHWConfiguration));
        Assertion(false, message.GetString());
    }
    return unit;
}

CC_Objects::IHWConfiguration* CCO_HWUnit::GetHWConfiguration() {
    return From(GetTopHWUnit())->m_pHWConfiguration;
}

bool CCO_HWUnit::IsSubUnitOf(IHWUnit* other) {
    if (other == nullptr)
        return false;
    IHWUnit* unit = this;
    for (int level = 0; level <= kMaxTreeLevels && unit != nullptr; ++level) {
        if (unit == other)
            return true;
        IHWUnit* parent = nullptr;
        unit->GetParentUnit(&parent);
        unit = parent;
    }
    return false;
}

bool CCO_HWUnit::HasAncestorWithUndefinedType() {
    for (CCO_HWUnit* unit = m_pHWUnitParent; unit != nullptr; unit = unit->m_pHWUnitParent) {
        if (unit->HasUndefinedType())
            return true;
    }
    return false;
}

bool CCO_HWUnit::HasDescendantWithUndefinedType() {
    return std::any_of(m_ChildUnits.begin(), m_ChildUnits.end(), [](IHWUnit* child) {
        return child->HasUndefinedType() || child->HasDescendantWithUndefinedType();
    });
}

CC_Objects::IHWUnit* CCO_HWUnit::FindByAddress(const CHWAddress& address, bool logical) {
    IHWUnit* unit = GetTopHWUnit();
    for (int level = 0; level < address.Length() && unit != nullptr; ++level) {
        IHWUnit* found = nullptr;
        for (uint32_t i = 0; i < unit->GetNumberOfChildUnits() && found == nullptr; ++i) {
            IHWUnit* child = unit->GetChildUnitAtIndex(i);
            if (!logical) {
                if (child->GetPosition() == address[level])
                    found = child;
            } else {
                uint32_t status = kHWDOk;
                if (child->GetLogicalPosition(status) == address[level] && status == kHWDOk)
                    found = child;
            }
        }
        unit = found;
    }
    return unit;
}

CC_Objects::IHWUnit* CCO_HWUnit::FindHWUnitByAddress(const CHWAddress& address) {
    return FindByAddress(address, false);
}

CC_Objects::IHWUnit* CCO_HWUnit::FindHWUnitByLogicalAddress(const CHWAddress& address) {
    return FindByAddress(address, true);
}

uint32_t CCO_HWUnit::GetNumberOfChildUnits() {
    return static_cast<uint32_t>(m_ChildUnits.size());
}

CC_Objects::IHWUnit* CCO_HWUnit::GetChildUnitAtIndex(uint32_t index) {
    if (index >= m_ChildUnits.size())
        return nullptr;
    IHWUnit* child = m_ChildUnits[index];
    Assertion(child != nullptr, "GetChildUnitAtIndex returns NULL when Index < Count");
    return child;
}

CC_Objects::IHWUnit* CCO_HWUnit::FindChildAtPosition(uint16_t position) {
    auto found = std::find_if(m_ChildUnits.begin(), m_ChildUnits.end(),
                              [&](IHWUnit* child) { return child->GetPosition() == position; });
    return found != m_ChildUnits.end() ? *found : nullptr;
}

CC_Objects::IHWUnit* CCO_HWUnit::FindChildAtBackupPosition(uint16_t position) {
    auto found = std::find_if(m_ChildUnits.begin(), m_ChildUnits.end(), [&](IHWUnit* child) {
        return child->IsRedundant() && child->GetHWUnitBackupPosition() == int32_t{position};
    });
    return found != m_ChildUnits.end() ? *found : nullptr;
}

bool CCO_HWUnit::GetChildIndex(IHWUnit* child, uint32_t& index) {
    auto found = std::find(m_ChildUnits.begin(), m_ChildUnits.end(), child);
    if (found == m_ChildUnits.end())
        return false;
    index = static_cast<uint32_t>(found - m_ChildUnits.begin());
    return true;
}

uint32_t CCO_HWUnit::GetNextSiblingUnit(IHWUnit** sibling) {
    IHWUnit* parent = nullptr;
    const uint32_t result = GetParentUnit(&parent);
    if (result != kHWUnitOk || sibling == nullptr)
        return result;
    uint32_t index = 0;
    if (parent->GetChildIndex(this, index))
        *sibling = parent->GetChildUnitAtIndex(index + 1);
    return result;
}

void CCO_HWUnit::GetParentGuid(GUID& guid) {
    if (m_pHWUnitParent != nullptr) {
        guid = m_pHWUnitParent->GetHWUnitGuid();
        return;
    }
    if (m_pHWConfiguration == nullptr)
        return;
    if (ControlSystem* controller = m_pHWConfiguration->GetControlSystem())
        guid = ControllerGuid(controller);
}

CC_Objects::IHWUnit* CCO_HWUnit::GetClassControlRoot() {
    CCO_HWUnit* unit = this;
    for (int step = 0; step < kMaxTreeLevels; ++step) {
        CCO_HWUnit* parent = unit->m_pHWUnitParent;
        if (parent == nullptr)
            return unit;
        GUID own, parents;
        unit->GetInterfaceClassGuid(own);
        parent->GetInterfaceClassGuid(parents);
        if (own != GUID_NULL && own != parents)
            return unit;
        unit = parent;
    }
    return unit;
}

CC_Objects::IHWUnit* CCO_HWUnit::GetIOConnectUnit() {
    for (CCO_HWUnit* unit = this; unit != nullptr; unit = unit->m_pHWUnitParent) {
        const int32_t connectType = CHWDConnectionInfo::GetInstance()->GetConnectType(unit->m_pHWTypeInfo);
        if (connectType != 0)
            return connectType >= 1 && connectType <= 3 ? unit : nullptr;
    }
    return nullptr;
}

// ---- Position checks ----

bool CCO_HWUnit::IsPositionOfType(IHWTypeInfo* type, uint16_t position) {
    return CHWDTopology::GetInstance()->IsPositionValid(type, position);
}

bool CCO_HWUnit::IsPositionAllowedByParent(uint16_t position) {
    if (m_pHWUnitParent == nullptr)
        return true;
    return IsPositionOfType(m_pHWUnitParent->m_pHWTypeInfo, position);
}

bool CCO_HWUnit::IsPositionValid(uint16_t position) {
    if (IsTopChildAtPositionZero())
        return position == CHWDRedundancy::GetInstance()->GetBackupPositionOffset(m_pHWTypeInfo);
    if (m_pHWUnitParent == nullptr)
        return true;
    const std::vector<IHWUnit*>& siblings = m_pHWUnitParent->m_ChildUnits;
    if (std::any_of(siblings.begin(), siblings.end(),
                    [&](IHWUnit* child) { return Occupies(child, position); }))
        return false;
    return IsPositionAllowedByParent(position);
}

bool CCO_HWUnit::IsChildPositionValid(IHWTypeInfo* childType, uint16_t position) {
    if ((CHWDUnitInfo::GetInstance()->GetAttributes(childType) & kCPUUnitAttribute) != 0)
        return position == CHWDRedundancy::GetInstance()->GetBackupPositionOffset(childType);
    for (IHWUnit* child : m_ChildUnits) {
        if (child->GetPosition() == position)
            return false;
        if (!CHWDTopology::GetInstance()->IsAllowedSiblingPosition(From(child)->m_pHWTypeInfo, position))
            return false;
        if (child->IsRedundant() && child->GetHWUnitBackupPosition() == int32_t{position})
            return false;
    }
    return IsPositionOfType(m_pHWTypeInfo, position);
}

bool CCO_HWUnit::IsChildPositionFree(uint16_t position) {
    return std::none_of(m_ChildUnits.begin(), m_ChildUnits.end(),
                        [&](IHWUnit* child) { return Occupies(child, position); });
}

uint16_t CCO_HWUnit::GetLogicalPosition(uint32_t& status) {
    Assertion(m_pHWUnitParent != nullptr, "CCO_HWUnit::GetLogicalPosition without parent");
    return CHWDTopology::GetInstance()->GetPositionNumber(m_pHWUnitParent->m_pHWTypeInfo, m_Position, status);
}

bool CCO_HWUnit::CanAddHWUnitOfType(IHWTypeInfo* type, uint16_t position) {
    if (type == nullptr || type->IsNotInsertable())
        return false;
    return CanHoldChildType(type, position) && CheckPlacement(type, position, false, 0, nullptr) == kHWUnitOk;
}

uint32_t CCO_HWUnit::CheckSiblingPositionRules(IHWTypeInfo* type, uint16_t position, bool redundant,
                                               uint16_t backupPosition, IHWUnit* /*leaveOut*/) {
    if (!ChildrenAcceptListedPosition(position) ||
        (redundant && !ChildrenAcceptListedPosition(backupPosition)))
        return kHWUnitPositionRefused;
    IHWDTopology* topology = CHWDTopology::GetInstance();
    if (topology->HasAllowedSiblingPositions(type)) {
        for (IHWUnit* child : m_ChildUnits) {
            if (!topology->IsAllowedSiblingPosition(type, child->GetPosition()))
                return kHWUnitPositionRefused;
            if (child->IsRedundant() && !topology->IsAllowedSiblingPosition(
                                            type, static_cast<uint16_t>(child->GetHWUnitBackupPosition())))
                return kHWUnitPositionRefused;
        }
    }
    return kHWUnitOk;
}

uint32_t CCO_HWUnit::CheckPlacement(IHWTypeInfo* type, uint16_t position, bool redundant,
                                    uint16_t backupPosition, IHWUnit* leaveOut) {
    const uint32_t result = CheckSiblingPositionRules(type, position, redundant, backupPosition, leaveOut);
    if (result != kHWUnitOk)
        return result;
    return CheckPositionOccupancy(type, position, redundant, backupPosition, leaveOut);
}

uint32_t CCO_HWUnit::CheckPositionOccupancy(IHWTypeInfo* type, uint16_t position, bool redundant,
                                            uint16_t backupPosition, IHWUnit* leaveOut) {
    if (m_pHWTypeInfo != nullptr && !m_pHWTypeInfo->IsUndefinedType()) {
        const HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(type);
        uint16_t maximum = 0;
        if (identifier != nullptr &&
            CHWDTopology::GetInstance()->GetSubUnitTypeInstances(m_pHWTypeInfo, *identifier, maximum)) {
            const HWUnitInfo* record = type->GetHWUnitInfoReference();
            const auto count = std::count_if(m_ChildUnits.begin(), m_ChildUnits.end(), [&](IHWUnit* child) {
                IHWTypeInfo* childType = From(child)->m_pHWTypeInfo;
                return child != leaveOut && childType != nullptr &&
                       childType->GetHWUnitInfoReference() == record;
            });
            if (count >= maximum)
                return kHWUnitPositionOccupied;
        }
    }
    for (IHWUnit* child : m_ChildUnits) {
        if (child == leaveOut)
            continue;
        if (Occupies(child, position) || (redundant && Occupies(child, backupPosition)))
            return kHWUnitPositionOccupied;
    }
    return kHWUnitOk;
}
