// A unit's identifying and bookkeeping data as the storage, the object XML translation and the editors
// set it (type GUID, identity GUID, save date, change stamps, instance name, storage values), the flags
// of its type's external-configuration description, and the debug print of a subtree.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/utc.h"
#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"
#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_external_config.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/external_config_store.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<ExternalConfigDataStore> gExternalConfigStore{nullptr};

constexpr int kMaxInstanceNameLength = 240;
// The storage refused the external configuration data.
constexpr uint32_t kExternalConfigNotStored = 2;

bool IsInstanceNameChar(unsigned char c, bool allowHyphen) {
    return ValidFollowCharInIdent(c) || c == '.' || (allowHyphen && c == '-');
}

} // namespace

void SetExternalConfigDataStore(ExternalConfigDataStore store) {
    NoteHookSlot("SetExternalConfigDataStore", store != nullptr);
    gExternalConfigStore.store(store);
}

void CCO_HWUnit::SetHWTypeGuid(const GUID& guid) {
    m_HWTypeGuid = guid;
}

void CCO_HWUnit::SetHWUnitGuid(const GUID& guid) {
    if (m_pHWUnitGuid == nullptr)
        m_pHWUnitGuid = new GUIDTuple();
    SetGUIDFromGUID(m_pHWUnitGuid, guid);
}

void CCO_HWUnit::SetSaveDate(const TimeValue& date) {
    m_SaveDate = date;
}

void CCO_HWUnit::SetSaveDateNow() {
    TimeValue now;
    UTChandl::Instance()->GetUTCNow(now);
    SetSaveDate(now);
}

void CCO_HWUnit::MarkChanged() {
    m_HWStructureTS.SetNow();
}

void CCO_HWUnit::MarkChangedAlias() {
    MarkChanged();
}

void CCO_HWUnit::MarkSettingsStampChanged() {
    m_HWSettingsTS.SetNow();
}

void CCO_HWUnit::SetHWStructureTS(const ChangeStamp::ChangeTime& time) {
    m_HWStructureTS = ChangeStamp(time.Date, time.Time, false);
}

void CCO_HWUnit::SetHWSettingsTS(const ChangeStamp::ChangeTime& time) {
    m_HWSettingsTS = ChangeStamp(time.Date, time.Time, false);
}

void CCO_HWUnit::SetUnitKind(uint32_t kind) {
    m_UnitKind = kind;
}

void CCO_HWUnit::SetStorageValue(uint32_t value) {
    m_StorageValue = value;
}

void CCO_HWUnit::SetStorageShort(uint16_t value) {
    m_StorageShort = value;
}

void CCO_HWUnit::SetReservedByFunction(const CString& text) {
    m_ReservedByFunction = text;
}

void CCO_HWUnit::SetInstanceName(const CString& name) {
    if (name.Compare(m_InstanceName) != 0)
        MarkChanged();
    m_InstanceName = name;
}

bool CCO_HWUnit::IsValidInstanceName(const CString& name) {
    CString text = name;
    text.Trim();
    const int length = text.GetLength();
    if (length == 0)
        return true;
    if (length > kMaxInstanceNameLength)
        return false;
    for (int i = 0; i < length; ++i)
        if (!IsInstanceNameChar(static_cast<unsigned char>(text[i]), i > 0))
            return false;
    return text[length - 1] != '-';
}

uint32_t CCO_HWUnit::SetExternalConfigData(void* data, const GUID& aspect) {
    if (m_pHWUnitGuid == nullptr)
        return kHWUnitOk;
    mPrint(0, "%s called for %s with AspectID %s\n", "CCO_HWUnit::SetExternalConfigData",
           FormatGuidBraced(GetHWUnitGuid()).GetString(), FormatGuidBraced(aspect).GetString());
    if (data == nullptr)
        return kHWUnitOk;
    const ExternalConfigDataStore store = gExternalConfigStore.load();
    // Without a storage the data cannot be kept: that is a failure, not a success.
    if (store == nullptr || store(this, data) < 0)
        return kExternalConfigNotStored;
    return kHWUnitOk;
}

bool CCO_HWUnit::UseExternalSignalInfo() {
    return CHWDExternalConfig::GetInstance()->GetUseExternalSignalInfo(m_pHWTypeInfo) != 0;
}

bool CCO_HWUnit::ShowExternalChannelDescriptionColumn() {
    return CHWDExternalConfig::GetInstance()->GetShowExternalChannelDescriptionColumn(m_pHWTypeInfo) != 0;
}

bool CCO_HWUnit::IsConfigOnDemand() {
    if (m_pHWTypeInfo != nullptr && m_pHWTypeInfo->IsSimulationClone())
        return false;
    return CHWDExternalConfig::GetInstance()->GetConfigOnDemand(m_pHWTypeInfo) != 0;
}

void CCO_HWUnit::Print(FILE* stream) {
    CString typeText;
    if (m_pHWTypeIdentifier != nullptr)
        m_pHWTypeIdentifier->ToString(typeText, true);
    CString description = " HWTypeDescription not defined ";
    if (m_pHWTypeInfo != nullptr) {
        CHWDUnitInfo::GetInstance()->GetDescription(m_pHWTypeInfo, description);
        description.AppendFormat(" Ref: %p", static_cast<void*>(m_pHWTypeInfo));
    }
    const int children = static_cast<int>(m_ChildUnits.size());
    const int siblings =
        m_pHWUnitParent != nullptr ? static_cast<int>(m_pHWUnitParent->m_ChildUnits.size()) : -1;
    const int values = static_cast<int>(m_UserDataValues.size());
    CHWAddress address;
    GetHWAddress(address);
    if (stream != nullptr) {
        const std::string text = address.ToString();
        std::fprintf(stream,
                     " HWAddress : %s\n  TypeID   : %s\n  HWDesc   : %s\n  NoSubUnts: %d\n  NoSiblings: %d\n"
                     "  UserData : %d\n----------\n",
                     text.c_str(), typeText.GetString(), description.GetString(), children, siblings, values);
    }
    for (IHWUnit* child : m_ChildUnits)
        child->Print(stream);
}
