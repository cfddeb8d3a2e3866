// A unit's binding to its hardware type: finding the type of a stored unit, switching to another type
// with the unit's values and channels carried over, letting go of a type, the redundancy role the type
// gives it, and the switch between the real type and the simulation type information that takes its
// place while the hardware is simulated.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_simulation.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/channel_kind.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_type_lookup.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_visitors.h"

#include <algorithm>
#include <atomic>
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
constexpr int kChannelNameSize = 1500;

std::atomic<HWTypeInfoLookup> gTypeLookup{nullptr};

CString ChannelNameOf(HWChannelInfo* channel) {
    pString name = __NewString(0, kChannelNameSize);
    CHWDChannels::GetInstance()->GetChannelName(channel, name);
    CString text(StringTextPtr(name), StringLength(name));
    DeleteString(&name);
    return text;
}

// Whether the unit's channels must be carried over from the old type to the new one.
bool ChannelLayoutsDiffer(IHWTypeInfo* oldType, IHWTypeInfo* newType) {
    if (oldType == nullptr || newType == nullptr || oldType == newType || oldType->IsUndefinedType())
        return false;
    IHWDChannels* channels = CHWDChannels::GetInstance();
    if (channels->GetNrOfChannels(oldType) != channels->GetNrOfChannels(newType))
        return true;
    HWChannelInfo* b = channels->GetFirstChannel(newType);
    for (HWChannelInfo* a = channels->GetFirstChannel(oldType); a != nullptr;
         a = channels->GetNextChannel(a), b = channels->GetNextChannel(b)) {
        if (b == nullptr || channels->IsHidden(a) != channels->IsHidden(b) ||
            channels->GetChannelNumber(a) != channels->GetChannelNumber(b) ||
            ChannelNameOf(a) != ChannelNameOf(b) ||
            ChannelKindCategory(channels->GetDataType(a)) != ChannelKindCategory(channels->GetDataType(b)))
            return true;
    }
    return false;
}

} // namespace

void SetHWTypeInfoLookup(HWTypeInfoLookup lookup) {
    NoteHookSlot("SetHWTypeInfoLookup", lookup != nullptr);
    gTypeLookup.store(lookup);
}

IHWTypeInfo* CCO_HWUnit::GetDefinedHWTypeInfo() const {
    return m_pHWTypeInfo != nullptr && !m_pHWTypeInfo->IsUndefinedType() ? m_pHWTypeInfo : nullptr;
}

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

// ---- Binding and switching types ----

void CCO_HWUnit::LinkToHWTypeInfo() {
    Assertion(m_pHWTypeInfo == nullptr, "HWUnit already linked");
    ControlSystem* controller = GetControlSystem();
    Assertion(controller != nullptr, "CCO_HWUnit::LinkToHWTypeInfo unit without controller");
    const HWTypeInfoLookup lookup = gTypeLookup.load();
    IHWTypeInfo* found = lookup != nullptr ? lookup(controller, m_HWTypeGuid) : nullptr;
    if (found != nullptr) {
        const HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(found);
        Assertion(identifier != nullptr && m_pHWTypeIdentifier != nullptr &&
                      *identifier == *m_pHWTypeIdentifier,
                  "Inconsistent HWTypeIdentifier");
        m_pHWTypeInfo = found;
    } else {
        m_pHWTypeInfo = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
    }
    CheckHWTypeInfo("CCO_HWUnit::LinkToHWTypeInfo");
    m_pHWTypeInfo->AddHWUnitReference(this);
    if (IsTopHWUnit()) {
        Assertion(m_pHWConfiguration != nullptr, "HWConfiguration is NOT set for HWDescription");
        if (HasUndefinedType()) {
            m_pHWConfiguration->SetControllerTypeId(m_pHWTypeIdentifier->GetIntValue());
        } else {
            if (!CHWDUnitInfo::GetInstance()->IsControllerType(m_pHWTypeInfo)) {
                CString text;
                m_pHWTypeIdentifier->ToString(text, true);
                const CString message = "HWDescription is not a product type: " + text;
                Assertion(false, message.GetString());
            }
            m_pHWConfiguration->SetControllerTypeId(
                CHWDUnitInfo::GetInstance()->GetHWUnitID(m_pHWTypeInfo)->GetIntValue());
        }
    } else {
        Assertion(m_pHWUnitParent != nullptr, "HWConfiguration is NOT set for HWDescription");
    }
    CC_Objects::IHWConfiguration* configuration = GetHWConfiguration();
    if (configuration != nullptr && configuration->GetSimulationFlag())
        SaveHWTypeInfo(true);
    UpdateRedundancyRole();
    InitializeChannels();
    InitializeUserDataValues();
}

void CCO_HWUnit::SetTypeInfo(IHWTypeInfo* typeInfo) {
    Assertion(typeInfo != nullptr, "CCO_HWUnit::SetTypeInfo called with NULL type info!");
    const bool newRedundant = CHWDRedundancy::GetInstance()->HasRedundancyInfo(typeInfo);
    if (newRedundant != IsRedundancyType()) {
        if (m_RedundancyState == 0 && newRedundant)
            m_RedundancyState = kSingle;
        else if (m_RedundancyState == kSingle && !newRedundant)
            m_RedundancyState = 0;
    }
    const bool simulated = m_bSimulation != 0 && m_pSavedHWTypeInfo != nullptr;
    IHWTypeInfo*& real = simulated ? m_pSavedHWTypeInfo : m_pHWTypeInfo;
    IHWTypeInfo*& simulation = simulated ? m_pHWTypeInfo : m_pSavedHWTypeInfo;
    if (typeInfo != real) {
        if (real == nullptr) {
            FillUserDataValuesFromType(typeInfo, m_UserDataValues);
        } else if (CHWDParameters::GetInstance()->GetNrOfParameters(typeInfo) != 0) {
            if (ParamDefinitionsDiffer(real, typeInfo))
                MapUserDataValues(real, typeInfo, m_UserDataValues);
        } else {
            m_UserDataValues.clear();
        }
    }
    if (ChannelLayoutsDiffer(real, typeInfo))
        CarryChannelsOver(real, typeInfo);
    if (real != nullptr)
        real->RemoveHWUnitReference(this);
    real = typeInfo;
    if (!typeInfo->IsUndefinedType() && typeInfo->GetHWType() != nullptr)
        m_HWTypeGuid = HWTypeInfoModel().GetHWTypeGUID(typeInfo->GetHWType());
    if (simulation != nullptr) {
        CHWDSimulation::GetInstance()->ReleaseSimulationTypeInfo(simulation);
        simulation = CHWDSimulation::GetInstance()->CreateSimulationTypeInfo(typeInfo);
    }
}

void CCO_HWUnit::SetHWTypeRef(IHWTypeInfo* typeInfo) {
    if (typeInfo == nullptr) {
        CString message;
        message.Format("%s parameter HWTypeInfo is NULL", "CCO_HWUnit::SetHWTypeRef");
        Assertion(false, message.GetString());
        return;
    }
    const bool leavesUndefined = HasUndefinedType() && !typeInfo->IsUndefinedType();
    SetTypeInfo(typeInfo);
    typeInfo->AddHWUnitReference(this);
    if (!leavesUndefined)
        return;
    CreateFacadesWithChildren();
    CC_Objects::IHWConfiguration* configuration = GetHWConfiguration();
    if (configuration != nullptr && configuration->GetSimulationFlag())
        SaveHWTypeInfo(true);
    UpdateRedundancyRole();
    InitializeChannels();
}

void CCO_HWUnit::LinkToUndefinedHWTypeInfo() {
    if (HasUndefinedType())
        return;
    if (m_pHWTypeInfo != nullptr)
        UnlinkHWTypeInfo();
    m_pHWTypeInfo = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
    CheckHWTypeInfo("CCO_HWUnit::LinkToUndefinedHWTypeInfo");
    m_pHWTypeInfo->AddHWUnitReference(this);
}

void CCO_HWUnit::UnlinkHWTypeInfo() {
    if (m_pHWTypeInfo != nullptr && !m_pHWTypeInfo->IsUndefinedType()) {
        for (CC_Objects::IHWVarConnection* connection : CC_Objects::CollectConnectionsOfUnitOnly(this)) {
            connection->Unregister();
            delete connection;
        }
    }
    SaveHWTypeInfo(false);
    ReleaseTypeInfo(m_pSavedHWTypeInfo);
    ReleaseTypeInfo(m_pHWTypeInfo);
    DeleteAllFacades();
    m_InvertedChannels.clear();
    m_pHWRange->DeleteAll();
    m_UserDataValues.clear();
}
