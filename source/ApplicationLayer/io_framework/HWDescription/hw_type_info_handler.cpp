#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <algorithm>

namespace {

// The hardware definition syntax the parser accepts.
constexpr int kSyntaxMajor = 3;
constexpr int kSyntaxMinor = 23;

uint8_t* gAllowAddClassicHWTypes = nullptr;
uint8_t* gAllowAddHWTypesFromAllLibraries = nullptr;
uint8_t* gPrintHWDAlarmsAndEvents = nullptr;
uint8_t* gHWDShowWarnings = nullptr;

bool SettingOn(const uint8_t* value) {
    return value != nullptr && *value != 0;
}

// FNV-1a, continued from the hash given.
size_t HashBytes(const void* data, size_t size, uint32_t hash = 2166136261u) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

struct GuidHash {
    size_t operator()(const GUID& guid) const { return HashBytes(&guid, sizeof guid); }
};

CString DescriptionOf(IHWTypeInfo* typeInfo) {
    CString text;
    pStringToCString(GetHWUnitInfo(typeInfo)->Description, text);
    return text;
}

} // namespace

bool GetPrintHWDAlarmsAndEvents() {
    return HWTypeInfoHandler::PrintHWDAlarmsAndEvents();
}

IHWTypeInfoHandler* IHWTypeInfoHandler::GetInterface() {
    return HWTypeInfoHandler::GetInstance();
}

IHWDSafety* IHWDSafety::GetInterface() {
    return HWTypeInfoHandler::GetInstance();
}

HWTypeInfoHandler::IdentifierKey HWTypeInfoHandler::KeyOf(const HWTypeIdentifier& unitID) {
    const uint32_t number = unitID.GetIntValue();
    return {number, number != 0 ? GUID_NULL : unitID.GetGuidValue()};
}

size_t HWTypeInfoHandler::IdentifierKeyHash::operator()(const IdentifierKey& key) const {
    return HashBytes(&key.guid, sizeof key.guid,
                     static_cast<uint32_t>(HashBytes(&key.number, sizeof key.number)));
}

HWTypeInfoHandler* HWTypeInfoHandler::GetInstance() {
    static HWTypeInfoHandler instance;
    return &instance;
}

HWTypeInfoHandler::HWTypeInfoHandler() : m_pUndefinedHWTypeInfo(nullptr) {
    HWUnitInfo* record = CreateUndefinedHWUnitInfo();
    if (record != nullptr)
        m_pUndefinedHWTypeInfo = new CHWTypeInfo(record);
}

HWTypeInfoHandler::~HWTypeInfoHandler() {
    try {
        delete m_pUndefinedHWTypeInfo;
    } catch (...) {
        mPrint(3, "E: %s(): Unexpected exception.", "HWTypeInfoHandler::~HWTypeInfoHandler");
    }
    m_pUndefinedHWTypeInfo = nullptr;
    // The registered types themselves stay: their records went with the module lists.
    m_AutoAttachableHWTypeInfos.clear();
    m_AutoAttachingHWTypeInfos.clear();
    m_HWTypeInfosByID.clear();
    m_IdentifierKeys.clear();
    m_HWTypeInfos.clear();
}

IHWTypeInfo* HWTypeInfoHandler::FindHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) {
    auto found = m_HWTypeInfosByID.find(KeyOf(unitID));
    if (found == m_HWTypeInfosByID.end())
        return nullptr;
    for (CHWTypeInfo* typeInfo : found->second) {
        if (typeInfo->IsInLibrary(libraryGUID))
            return typeInfo;
    }
    return nullptr;
}

IHWTypeInfo* HWTypeInfoHandler::LookUpHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) {
    return FindHWTypeInfo(unitID, libraryGUID);
}

IHWTypeInfo* HWTypeInfoHandler::FindHWTypeInfoByGUID(const GUID& guid) {
    if (guid == GUID_NULL)
        return nullptr;
    for (CHWTypeInfo* typeInfo : m_HWTypeInfos) {
        if (typeInfo->HasHWTypeGUID(guid))
            return typeInfo;
    }
    for (void* elem = First(lParsedHWUnitInfo); elem != nullptr; elem = SuccElem(elem)) {
        auto* record = static_cast<HWUnitInfo*>(elem);
        if (record->pHWUnitID != nullptr && record->pHWUnitID->GetGuidValue() == guid)
            return record->pHWTypeInfo;
    }
    return nullptr;
}

void HWTypeInfoHandler::RemoveHWTypeInfo(IHWTypeInfo*& typeInfo) {
    auto* removed = dynamic_cast<CHWTypeInfo*>(typeInfo);
    m_HWTypeInfos.remove(removed);
    if (auto key = m_IdentifierKeys.find(removed); key != m_IdentifierKeys.end()) {
        auto sameID = m_HWTypeInfosByID.find(key->second);
        if (sameID != m_HWTypeInfosByID.end()) {
            std::erase(sameID->second, removed);
            if (sameID->second.empty())
                m_HWTypeInfosByID.erase(sameID);
        }
        m_IdentifierKeys.erase(key);
    }
    m_AutoAttachingHWTypeInfos.remove(removed);
    m_AutoAttachableHWTypeInfos.remove(removed);
    for (CHWTypeInfo* attaching : m_AutoAttachingHWTypeInfos)
        ToCHWTypeInfo(attaching)->RemoveAutoAttachedSubType(removed);
    delete typeInfo;
    typeInfo = nullptr;
}

// Each attaching type meets only the attachable types whose GUID one of its entries names, not all.
void HWTypeInfoHandler::ResolveAutoAttachedSubTypes() {
    std::unordered_map<GUID, std::list<CHWTypeInfo*>, GuidHash> attachableByGUID;
    for (CHWTypeInfo* attachable : m_AutoAttachableHWTypeInfos) {
        HWUnitInfo* record = attachable->GetHWUnitInfoReference();
        if (record != nullptr && record->pAutoAttachInfo != nullptr)
            attachableByGUID[record->pAutoAttachInfo->AutoAttachTo].push_back(attachable);
    }
    std::list<CHWTypeInfo*> candidates;
    for (CHWTypeInfo* attaching : m_AutoAttachingHWTypeInfos) {
        HWUnitInfo* record = attaching->GetHWUnitInfoReference();
        if (record == nullptr || record->pAutoAttachInfo == nullptr)
            continue;
        candidates.clear();
        for (const AutoAttachEntry& entry : record->pAutoAttachInfo->AutoAttachEntries) {
            auto found = attachableByGUID.find(entry.SubTypeGUID);
            if (found != attachableByGUID.end())
                candidates.insert(candidates.end(), found->second.begin(), found->second.end());
        }
        attaching->BuildAutoAttachedSubTypes(candidates);
    }
}

uint32_t HWTypeInfoHandler::VerifyHWUnitInfoCRCs() {
    for (CHWTypeInfo* typeInfo : m_HWTypeInfos) {
        HWUnitInfo* record = typeInfo->GetHWUnitInfoReference();
        uint32_t crc = CCRCHWUnitInfo(record).CalculateCRC();
        if (crc == 0 || record->UnitInfoCRC == 0 || crc != record->UnitInfoCRC)
            return kHWUnitInfoCRCMismatch;
    }
    return 0;
}

void HWTypeInfoHandler::CreateHWTypeInfo(HWUnitInfo*& record, HWLibraryUnit* library,
                                         CHWTypeInfo*& typeInfo) {
    typeInfo = new CHWTypeInfo(record);
    CString idText;
    if (record->pHWUnitID != nullptr)
        record->pHWUnitID->ToString(idText, false);
    CString name;
    pStringToCString(record->Description, name);
    IHWTypeInfoModel& model = HWTypeInfoModel();
    HWType* hwType = model.GetOrCreateHWType(library, idText, name);
    typeInfo->SetHWType(hwType);
    if (hwType != nullptr)
        model.SetHWTypeInfo(hwType, typeInfo);
}

void HWTypeInfoHandler::AddHWTypeInfo(CHWTypeInfo* typeInfo) {
    m_HWTypeInfos.push_back(typeInfo);
    HWUnitInfo* record = typeInfo->GetHWUnitInfoReference();
    if (record != nullptr && record->pHWUnitID != nullptr) {
        IdentifierKey key = KeyOf(*record->pHWUnitID);
        m_HWTypeInfosByID[key].push_back(typeInfo);
        m_IdentifierKeys.emplace(typeInfo, key);
    }
    if (record == nullptr || record->pAutoAttachInfo == nullptr)
        return;
    if (!record->pAutoAttachInfo->AutoAttachEntries.empty())
        m_AutoAttachingHWTypeInfos.push_back(typeInfo);
    if (record->pAutoAttachInfo->AutoAttachTo != GUID_NULL)
        m_AutoAttachableHWTypeInfos.push_back(typeInfo);
}

CHWTypeInfo* HWTypeInfoHandler::FindReplacedHWTypeInfo(CHWTypeInfo* newType) {
    for (CHWTypeInfo* typeInfo : m_HWTypeInfos) {
        if (newType->HasSameHWTypeGUID(typeInfo))
            return typeInfo;
    }
    return nullptr;
}

void HWTypeInfoHandler::CollectHWTypeInfosByIdentifier(const HWTypeIdentifier& unitID,
                                                       HWTypeInfoList& typeInfos) {
    auto found = m_HWTypeInfosByID.find(KeyOf(unitID));
    if (found != m_HWTypeInfosByID.end())
        typeInfos.insert(typeInfos.end(), found->second.begin(), found->second.end());
}

void HWTypeInfoHandler::ReplaceHWTypeInfo(CHWTypeInfo* newType, IHWTypeInfo*& oldType, bool update) {
    if (oldType == nullptr)
        return;
    CString oldName = DescriptionOf(oldType);
    CString newName = DescriptionOf(newType);
    newType->TakeOverFrom(oldType);
    if (oldType->GetHWType() != newType->GetHWType())
        newType->SetHWType(oldType->GetHWType());
    RemoveHWTypeInfo(oldType);
    if (update && newType->GetHWType() != nullptr)
        HWTypeInfoModel().SetChanged(newType->GetHWType());
    mPrint(0, "Hardware type \"%s\" was replaced by \"%s\".", oldName.GetString(), newName.GetString());
}

void HWTypeInfoHandler::ReadSettings() {
    DefineSysVarBool("AllowAddClassicHWTypes", false, &gAllowAddClassicHWTypes, false);
    DefineSysVarBool("AllowAddHWTypesFromAllLibraries", false, &gAllowAddHWTypesFromAllLibraries, false);
    DefineSysVarBool("PrintHWDAlarmsAndEvents", false, &gPrintHWDAlarmsAndEvents, false);
    DefineSysVarBool("HWDShowWarnings", false, &gHWDShowWarnings, true);
    // A second start (the tests start the module more than once) keeps the lists it has.
    if (lParsedHWUnitInfo == nullptr)
        __NewList(0, &lParsedHWUnitInfo);
    if (lCIGIODataCopies == nullptr)
        __NewList(0, &lCIGIODataCopies);
    if (lRedundancyDataCopies == nullptr)
        __NewList(0, &lRedundancyDataCopies);
    mPrint(0, "Supported hardware definition syntax: %d.%d", kSyntaxMajor, kSyntaxMinor);
}

void HWTypeInfoHandler::ReleaseGlobalLists(int32_t phase) {
    if (phase != 3)
        return;
    DisposeList(&lParsedHWUnitInfo);
    DisposeList(&lCIGIODataCopies);
    DisposeList(&lRedundancyDataCopies);
}

bool HWTypeInfoHandler::AllowAddClassicHWTypes() {
    return SettingOn(gAllowAddClassicHWTypes);
}

bool HWTypeInfoHandler::AllowAddHWTypesFromAllLibraries() {
    return SettingOn(gAllowAddHWTypesFromAllLibraries);
}

bool HWTypeInfoHandler::PrintHWDAlarmsAndEvents() {
    return SettingOn(gPrintHWDAlarmsAndEvents);
}

bool HWTypeInfoHandler::HWDShowWarnings() {
    return SettingOn(gHWDShowWarnings);
}
