#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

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
    m_HWTypeInfos.clear();
}

IHWTypeInfo* HWTypeInfoHandler::FindHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) {
    for (CHWTypeInfo* typeInfo : m_HWTypeInfos) {
        HWUnitInfo* record = typeInfo->GetHWUnitInfoReference();
        if (record != nullptr && record->pHWUnitID != nullptr && *record->pHWUnitID == unitID &&
            typeInfo->IsInLibrary(libraryGUID))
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
    m_AutoAttachingHWTypeInfos.remove(removed);
    m_AutoAttachableHWTypeInfos.remove(removed);
    for (CHWTypeInfo* attaching : m_AutoAttachingHWTypeInfos)
        ToCHWTypeInfo(attaching)->RemoveAutoAttachedSubType(removed);
    delete typeInfo;
    typeInfo = nullptr;
}

void HWTypeInfoHandler::ResolveAutoAttachedSubTypes() {
    for (CHWTypeInfo* attaching : m_AutoAttachingHWTypeInfos)
        ToCHWTypeInfo(attaching)->BuildAutoAttachedSubTypes(m_AutoAttachableHWTypeInfos);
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
    for (CHWTypeInfo* typeInfo : m_HWTypeInfos) {
        HWUnitInfo* record = typeInfo->GetHWUnitInfoReference();
        if (record != nullptr && record->pHWUnitID != nullptr && *record->pHWUnitID == unitID)
            typeInfos.push_back(typeInfo);
    }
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
