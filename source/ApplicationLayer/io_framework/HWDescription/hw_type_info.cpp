#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kNoVersion = "0.0.0.0";
constexpr uint32_t kUndefinedTypeNumber = 0xFFFFFFFFu;
constexpr uint32_t kClassicTypeNumber = 0x02400810;
constexpr uint32_t kNeverInsertableTypes[] = {0x02430851, 0x02440852};

// Types that are neither inserted nor offered as sub-types.
bool IsNotInsertableTypeNumber(uint32_t number) {
    if (std::find(std::begin(kNeverInsertableTypes), std::end(kNeverInsertableTypes), number) !=
        std::end(kNeverInsertableTypes))
        return true;
    return number == kClassicTypeNumber && !HWTypeInfoHandler::AllowAddClassicHWTypes();
}

} // namespace

HWUnitInfo* GetHWUnitInfo(IHWTypeInfo* typeInfo) {
    Assertion(typeInfo != nullptr, "pHWTypeInfo is NULL");
    HWUnitInfo* unit = typeInfo->GetHWUnitInfoReference();
    Assertion(unit != nullptr, "GetHWUnitInfoReference() returned NULL");
    return unit;
}

CHWTypeInfo* ToCHWTypeInfo(IHWTypeInfo* typeInfo) {
    auto* result = dynamic_cast<CHWTypeInfo*>(typeInfo);
    Assert(result != nullptr);
    return result;
}

CHWTypeInfo::CHWTypeInfo(HWUnitInfo*& record)
    : puHWUnitInfo(record), m_pHWType(nullptr), m_pCloneSource(nullptr) {
    if (record != nullptr)
        record->pHWTypeInfo = this;
}

CHWTypeInfo::~CHWTypeInfo() {
    if (IsSimulationClone()) {
        Assertion(m_HWUnitReferences.empty(), "HWTypeInfo simulation clone with HWUnit references");
        Assertion(m_AutoAttachedSubTypes.empty(), "HWTypeInfo simulation clone with AutoAttached SubTypes");
        Assertion(puHWUnitInfo == nullptr, "HWTypeInfo simulation clone with puHWUnitInfo");
    } else {
        // Each unit moves to the undefined type, which takes it out of this list through the call-back;
        // it is removed here as well, so that the loop ends whatever the unit does.
        while (!m_HWUnitReferences.empty()) {
            CC_Objects::IHWUnit* unit = m_HWUnitReferences.front();
            HWTypeInfoModel().SetUndefinedHWType(unit);
            m_HWUnitReferences.remove(unit);
        }
        m_AutoAttachedSubTypes.clear();
        Assertion(puHWUnitInfo != nullptr, "HWTypeInfo without puHWUnitInfo");
        ReleaseHWUnitInfo(&puHWUnitInfo);
    }
    m_pCloneSource = nullptr;
    m_pHWType = nullptr;
}

CHWTypeInfo* CHWTypeInfo::CreateSimulationClone(IHWTypeInfo* source) {
    CHWTypeInfo* original = ToCHWTypeInfo(source);
    HWUnitInfo* noRecord = nullptr;
    auto* clone = new CHWTypeInfo(noRecord);
    clone->m_pHWType = original->m_pHWType;
    clone->m_pCloneSource = original;
    return clone;
}

bool CHWTypeInfo::IsUndefinedType() {
    HWUnitInfo* unit = GetHWUnitInfoReference();
    return unit != nullptr && unit->pHWUnitID != nullptr &&
           unit->pHWUnitID->GetIntValue() == kUndefinedTypeNumber;
}

void CHWTypeInfo::GetHWTypeGUID(GUID& guid) {
    guid = m_pHWType != nullptr ? HWTypeInfoModel().GetHWTypeGUID(m_pHWType) : GUID_NULL;
}

HWUnitInfo* CHWTypeInfo::GetHWUnitInfoReference() {
    return m_pCloneSource != nullptr ? m_pCloneSource->GetHWUnitInfoReference() : puHWUnitInfo;
}

HWType* CHWTypeInfo::SetHWType(HWType* hwType) {
    m_pHWType = hwType;
    return m_pHWType;
}

void CHWTypeInfo::AddHWUnitReference(CC_Objects::IHWUnit* unit) {
    Assert(!IsSimulationClone());
    if (std::find(m_HWUnitReferences.begin(), m_HWUnitReferences.end(), unit) == m_HWUnitReferences.end())
        m_HWUnitReferences.push_back(unit);
}

void CHWTypeInfo::RemoveHWUnitReference(CC_Objects::IHWUnit* unit) {
    Assert(!IsSimulationClone());
    m_HWUnitReferences.remove(unit);
}

void CHWTypeInfo::TakeOverFrom(IHWTypeInfo* pHWTypeInfoOld) {
    Assert(!IsSimulationClone());
    Assertion(pHWTypeInfoOld != nullptr, "pHWTypeInfoOld is NULL");
    IHWTypeInfoModel& model = HWTypeInfoModel();
    // The units change both lists while they move, so each walk goes over a copy.
    const HWUnitReferenceList moving = pHWTypeInfoOld->GetHWUnitReferences();
    for (CC_Objects::IHWUnit* unit : moving)
        model.SetHWTypeRef(unit, this);
    const HWUnitReferenceList relinking = m_HWUnitReferences;
    for (CC_Objects::IHWUnit* unit : relinking) {
        model.UnlinkFromHWTypeInfo(unit);
        model.LinkToHWTypeInfo(unit);
    }
    model.StoreHWUnits(relinking, true);
}

void CHWTypeInfo::GetLibraryGUID(GUID& guid) {
    guid = GUID_NULL;
    if (m_pHWType == nullptr)
        return;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    if (HWLibraryUnit* library = model.GetHWLibrary(m_pHWType))
        guid = model.GetLibraryGUID(library);
}

bool CHWTypeInfo::HasSameHWTypeGUID(IHWTypeInfo* other) {
    Assert(other != nullptr && other->GetHWType() != nullptr);
    GUID guid;
    other->GetHWTypeGUID(guid);
    return HasHWTypeGUID(guid);
}

bool CHWTypeInfo::HasHWTypeGUID(const GUID& guid) {
    return m_pHWType != nullptr && HWTypeInfoModel().GetHWTypeGUID(m_pHWType) == guid;
}

bool CHWTypeInfo::IsInLibrary(const GUID& libraryGUID) {
    GUID guid;
    GetLibraryGUID(guid);
    return guid == libraryGUID;
}

void CHWTypeInfo::GetPossibleSubTypes(HWTypeInfoList& subTypes) {
    CString libraryName;
    GetLibraryName(libraryName);
    GUID libraryGUID;
    GetLibraryGUID(libraryGUID);
    const bool allLibraries = HWTypeInfoHandler::AllowAddHWTypesFromAllLibraries();
    IHWDTopology* topology = CHWDTopology::GetInstance();
    const uint32_t count = topology->GetNrOfSubUnitTypes(this);
    for (uint32_t i = 0; i < count; ++i) {
        const HWTypeIdentifier* unitID = topology->GetSubUnitType(this, i);
        if (unitID == nullptr || IsNotInsertableTypeNumber(unitID->GetIntValue()))
            continue;
        HWTypeInfoList candidates;
        HWTypeInfoHandler::GetInstance()->CollectHWTypeInfosByIdentifier(*unitID, candidates);
        for (IHWTypeInfo* candidate : candidates) {
            // Of the libraries that share this type's library name (other versions of it), only this
            // type's own library offers sub-types, unless the setting allows all.
            CString candidateLibraryName;
            candidate->GetLibraryName(candidateLibraryName);
            if (candidateLibraryName.CompareNoCase(libraryName) != 0 || allLibraries ||
                candidate->IsInLibrary(libraryGUID))
                subTypes.push_back(candidate);
        }
    }
    CollectAutoAttachedSubTypes(subTypes, nullptr);
}

void CHWTypeInfo::GetPossibleSubTypesAtPosition(HWTypeInfoList& subTypes, uint16_t position) {
    HWTypeInfoList all;
    GetPossibleSubTypes(all);
    auto* topology = static_cast<CHWDTopology*>(CHWDTopology::GetInstance());
    for (IHWTypeInfo* candidate : all) {
        const HWUnitInfo* record = candidate->GetHWUnitInfoReference();
        if (record != nullptr && record->pHWUnitID != nullptr &&
            topology->IsSubUnitTypeAllowedAtPosition(this, *record->pHWUnitID, position))
            subTypes.push_back(candidate);
    }
    CollectAutoAttachedSubTypes(subTypes, &position);
}

void CHWTypeInfo::GetPossiblePositions(CC_Objects::IHWUnit* parent, HWPositionList& positions) {
    positions.clear();
    IHWTypeInfoModel& model = HWTypeInfoModel();
    IHWTypeInfo* parentType = parent != nullptr ? model.GetHWTypeInfo(parent) : nullptr;
    if (parentType == nullptr)
        return;
    IHWDTopology* topology = CHWDTopology::GetInstance();
    uint32_t status = kHWDOk;
    for (uint16_t position = topology->GetFirstPosition(parentType); status == kHWDOk;
         position = topology->GetNextPosition(parentType, position, status)) {
        if (model.IsPositionFree(parent, position) && model.CanAddSubUnit(parent, this, position))
            positions.push_back(position);
    }
}

void CHWTypeInfo::GetRedundantPartnerPositions(CC_Objects::IHWUnit* parent, uint16_t position,
                                               HWPositionList& positions) {
    positions.clear();
    IHWTypeInfoModel& model = HWTypeInfoModel();
    IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();
    if (parent == nullptr || !redundancy->HasRedundancyInfo(this) ||
        !model.IsPositionFree(parent, position) || !model.CanAddSubUnit(parent, this, position))
        return;
    const uint16_t offset = redundancy->GetBackupPositionOffset(this);
    const bool inPair = redundancy->GetBackupInPair(this) != 0;

    if (offset == 0 && !inPair) {
        // The partner may go to any other position of the parent that takes it.
        IHWTypeInfo* parentType = model.GetHWTypeInfo(parent);
        IHWDTopology* topology = CHWDTopology::GetInstance();
        if (parentType == nullptr || topology->GetNrOfSubUnits(parentType) == 0)
            return;
        const uint32_t last = topology->GetLastPosition(parentType);
        for (uint32_t candidate = topology->GetFirstPosition(parentType); candidate <= last; ++candidate) {
            const auto at = static_cast<uint16_t>(candidate);
            if (at != position && model.CanAddSubUnit(parent, this, at) &&
                model.IsPositionAvailable(parent, this, at))
                positions.push_back(at);
        }
        return;
    }

    uint16_t partner = static_cast<uint16_t>(position + offset);
    if (offset == 0) {
        const HWPartnerPosition pairPartner = redundancy->GetPartnerPosition(position);
        if (pairPartner.Valid == 0)
            return;
        partner = pairPartner.Position;
    }
    if (model.IsPositionAvailable(parent, this, partner))
        positions.push_back(partner);
}

HWUnitReferenceList& CHWTypeInfo::GetHWUnitReferences() {
    Assert(!IsSimulationClone());
    return m_HWUnitReferences;
}

bool CHWTypeInfo::HasHWUnitReferences() {
    Assert(!IsSimulationClone());
    return !m_HWUnitReferences.empty();
}

bool CHWTypeInfo::IsUsedInHWConfiguration(CC_Objects::IHWConfiguration* configuration) {
    Assert(!IsSimulationClone());
    IHWTypeInfoModel& model = HWTypeInfoModel();
    return std::any_of(m_HWUnitReferences.begin(), m_HWUnitReferences.end(), [&](CC_Objects::IHWUnit* unit) {
        return model.GetHWConfiguration(unit) == configuration;
    });
}

HWFileObject* CHWTypeInfo::GetFileObject(int32_t kind) {
    if (m_pHWType == nullptr)
        return nullptr;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    switch (kind) {
    case kPHControllerFileKind: {
        std::vector<HWFileObject*> files = model.GetPHControllerFiles(m_pHWType);
        return files.empty() ? nullptr : files.front();
    }
    case kPHTavrinFileKind:
        return model.GetTypeFile(m_pHWType, HWTypeFile::PHTavrinFile);
    case kFWFileKind:
        return model.GetTypeFile(m_pHWType, HWTypeFile::FWFile);
    case kUpdateFileKind:
        return model.GetTypeFile(m_pHWType, HWTypeFile::UpdateFile);
    case kHWDFileKind:
        return model.GetTypeFile(m_pHWType, HWTypeFile::HWDFile);
    default:
        return nullptr;
    }
}

HWFileObject* CHWTypeInfo::FindCompatiblePHControllerFile(uint32_t versionA, uint32_t versionB,
                                                          const CString& buildVersion) {
    if (m_pHWType == nullptr)
        return nullptr;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    CString collected;
    for (HWFileObject* file : model.GetPHControllerFiles(m_pHWType)) {
        CString errorText;
        if (model.IsCompatiblePHControllerFile(model.GetCompleteFileName(file), versionA, versionB,
                                               buildVersion, errorText))
            return file;
        // Why files were refused matters only during an online upgrade.
        if (model.GetOnlineUpgradeState() != 0)
            collected += errorText;
    }
    if (model.GetOnlineUpgradeState() != 0 && !collected.IsEmpty())
        mPrint(2, "%s", collected.GetString());
    return nullptr;
}

HRESULT CHWTypeInfo::GetFileName(int32_t kind, CString& fileName) {
    HWFileObject* file = GetFileObject(kind);
    if (file == nullptr)
        return E_FAIL;
    fileName = HWTypeInfoModel().GetCompleteFileName(file);
    return S_OK;
}

HRESULT CHWTypeInfo::GetFileVersion(int32_t kind, CString& version) {
    HWFileObject* file = GetFileObject(kind);
    if (file == nullptr)
        return E_FAIL;
    version = HWTypeInfoModel().GetFileVersion(file);
    return S_OK;
}

HRESULT CHWTypeInfo::GetCompatiblePHControllerFileVersion(uint32_t versionA, uint32_t versionB,
                                                          const CString& buildVersion, CString& version) {
    version = kNoVersion;
    if (HWFileObject* file = FindCompatiblePHControllerFile(versionA, versionB, buildVersion))
        version = HWTypeInfoModel().GetFileVersion(file);
    return S_OK;
}

int64_t CHWTypeInfo::GetFileTimeStamp(int32_t kind) {
    HWFileObject* file = GetFileObject(kind);
    return file != nullptr ? HWTypeInfoModel().GetFileTimeStamp(file) : 0;
}

int64_t CHWTypeInfo::GetCompatiblePHControllerFileTimeStamp(uint32_t versionA, uint32_t versionB,
                                                            const CString& buildVersion) {
    HWFileObject* file = FindCompatiblePHControllerFile(versionA, versionB, buildVersion);
    return file != nullptr ? HWTypeInfoModel().GetFileTimeStamp(file) : 0;
}

CString& CHWTypeInfo::GetFirmwareBuildVersion(CString& version) {
    version = kNoVersion;
    if (HWFileObject* firmware = GetFileObject(kFWFileKind))
        version = HWTypeInfoModel().GetFirmwareBuildVersion(firmware);
    return version;
}

bool CHWTypeInfo::IsNotInsertable() {
    HWUnitInfo* unit = GetHWUnitInfoReference();
    if (unit == nullptr || unit->pHWUnitID == nullptr)
        return false;
    return IsNotInsertableTypeNumber(unit->pHWUnitID->GetIntValue());
}

CString& CHWTypeInfo::GetLibraryName(CString& name) {
    name.Empty();
    if (m_pHWType == nullptr)
        return name;
    IHWTypeInfoModel& model = HWTypeInfoModel();
    if (HWLibraryUnit* library = model.GetHWLibrary(m_pHWType))
        name = model.GetLibraryName(library);
    return name;
}

void CHWTypeInfo::BuildAutoAttachedSubTypes(const std::list<CHWTypeInfo*>& candidates) {
    HWUnitInfo* unit = GetHWUnitInfoReference();
    AutoAttachInfo* own = unit != nullptr ? unit->pAutoAttachInfo : nullptr;
    for (CHWTypeInfo* candidate : candidates) {
        if (own == nullptr)
            continue;
        HWUnitInfo* candidateUnit = candidate->GetHWUnitInfoReference();
        AutoAttachInfo* other = candidateUnit != nullptr ? candidateUnit->pAutoAttachInfo : nullptr;
        if (other == nullptr)
            continue;
        for (AutoAttachEntry& entry : own->AutoAttachEntries) {
            if (entry.SubTypeGUID == other->AutoAttachTo) {
                Assert(!IsSimulationClone());
                m_AutoAttachedSubTypes.emplace(candidate, &entry);
            }
        }
    }
}

void CHWTypeInfo::RemoveAutoAttachedSubType(CHWTypeInfo* subType) {
    Assert(!IsSimulationClone());
    m_AutoAttachedSubTypes.erase(subType);
}

CHWTypeInfo* CHWTypeInfo::AutoAttachOwner() {
    if (m_pCloneSource == nullptr)
        return this;
    Assertion(m_AutoAttachedSubTypes.empty(), "HWTypeInfo simulation clone with AutoAttached SubTypes");
    return m_pCloneSource;
}

bool CHWTypeInfo::IsAutoAttachPositionAllowed(IHWTypeInfo* subType, const uint16_t* position) {
    const auto& attached = AutoAttachOwner()->m_AutoAttachedSubTypes;
    auto found = attached.find(dynamic_cast<CHWTypeInfo*>(subType));
    Assertion(found != attached.end(), "pSubType is not AutoAttached to this type");
    if (position == nullptr)
        return true;
    const HWPositionSet& allowed = found->second->Positions;
    if (allowed.empty())
        return CHWDTopology::GetInstance()->IsValidPosition(this, *position);
    return allowed.count(*position) != 0;
}

bool CHWTypeInfo::IsAutoAttachedSubTypeAt(IHWTypeInfo* subType, const uint16_t* position) {
    auto* sub = dynamic_cast<CHWTypeInfo*>(subType);
    if (sub != nullptr && sub->m_pCloneSource != nullptr)
        sub = sub->m_pCloneSource;
    const auto& attached = AutoAttachOwner()->m_AutoAttachedSubTypes;
    if (sub == nullptr || attached.count(sub) == 0)
        return false;
    return IsAutoAttachPositionAllowed(sub, position);
}

void CHWTypeInfo::CollectAutoAttachedSubTypes(HWTypeInfoList& subTypes, const uint16_t* position) {
    // Over a copy, so that the walk does not rest on the map staying as it is.
    const std::map<CHWTypeInfo*, AutoAttachEntry*> attached = AutoAttachOwner()->m_AutoAttachedSubTypes;
    for (const auto& [subType, entry] : attached) {
        if (std::find(subTypes.begin(), subTypes.end(), subType) == subTypes.end() &&
            IsAutoAttachPositionAllowed(subType, position))
            subTypes.push_back(subType);
    }
}
