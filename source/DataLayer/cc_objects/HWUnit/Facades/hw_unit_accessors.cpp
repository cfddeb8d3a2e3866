// What a unit answers about itself and its hardware type without changing anything (and the marking of
// its settings as changed).

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/string_edit.h"
#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

namespace {

constexpr uint32_t kDontDisplayPosition = 0x1000;
constexpr int kMaxPrintableName = 240;
constexpr int32_t kMaxDescription = 150;

} // namespace

uint16_t CCO_HWUnit::GetPosition() {
    return m_pHWUnitParent != nullptr ? m_Position : 0;
}

int32_t CCO_HWUnit::GetHWUnitBackupPosition() {
    return IsRedundant() ? int32_t{m_BackupPosition} : -1;
}

bool CCO_HWUnit::IsChannelInverted(uint32_t channel) {
    return m_InvertedChannels.count(channel) != 0;
}

uint32_t CCO_HWUnit::GetFacadeStatus() {
    return m_FacadeStatus;
}

IHWTypeInfo* CCO_HWUnit::GetSavedHWTypeInfo() {
    return m_pSavedHWTypeInfo;
}

bool CCO_HWUnit::IsRedundant() {
    return m_RedundancyState == 2;
}

bool CCO_HWUnit::GetSimulationFlag() {
    return m_bSimulation != 0;
}

uint16_t CCO_HWUnit::GetStorageShort() {
    return m_StorageShort;
}

uint32_t CCO_HWUnit::GetStorageValue() {
    return m_StorageValue;
}

CString CCO_HWUnit::GetReservedByFunction() {
    return m_ReservedByFunction;
}

CString CCO_HWUnit::GetInstanceName() {
    return m_InstanceName;
}

TimeValue CCO_HWUnit::GetSaveDate() {
    return m_SaveDate;
}

uint32_t CCO_HWUnit::GetUnitKind() {
    return m_UnitKind;
}

bool CCO_HWUnit::IsSavedAsEntity() {
    return m_bSavedAsEntity != 0;
}

bool CCO_HWUnit::SetSavedAsEntity(bool saved) {
    m_bSavedAsEntity = saved ? 1 : 0;
    return saved;
}

GUID CCO_HWUnit::GetHWUnitGuid() {
    return m_pHWUnitGuid != nullptr ? GUIDTupleToGUID(m_pHWUnitGuid) : GUID_NULL;
}

GUID CCO_HWUnit::GetHWTypeGuid() {
    return m_HWTypeGuid;
}

HWTypeIdentifier* CCO_HWUnit::GetHWTypeIdentifier() {
    return m_pHWTypeIdentifier;
}

IHWTypeInfo* CCO_HWUnit::GetHWTypeInfo() {
    CheckHWTypeInfo("CCO_HWUnit::GetHWTypeInfo");
    return m_pHWTypeInfo;
}

uint32_t CCO_HWUnit::SetRedundancyState(uint32_t state) {
    m_RedundancyState = state;
    return state;
}

uint32_t CCO_HWUnit::GetParentUnit(IHWUnit** parent) {
    if (parent == nullptr)
        return kHWUnitInvalidArgument;
    *parent = m_pHWUnitParent;
    return m_pHWUnitParent != nullptr ? kHWUnitOk : kHWUnitNoParent;
}

ChangeStamp CCO_HWUnit::GetHWStructureTS() {
    return m_HWStructureTS;
}

ChangeStamp CCO_HWUnit::GetHWSettingsTS() {
    return m_HWSettingsTS;
}

Reservable* CCO_HWUnit::GetReservableFromIHWUnit() {
    return this;
}

Reservable* CCO_HWUnit::GetReservable() {
    return this;
}

uint32_t CCO_HWUnit::GetHWUnitGuidString(pString text) {
    if (m_pHWUnitGuid == nullptr)
        return kHWUnitNoIdentity;
    GetGUIDAsString(GUIDTupleToGUID(m_pHWUnitGuid), text, true, false);
    return StringEmpty(text) ? kHWUnitNoIdentity : kHWUnitOk;
}

CString CCO_HWUnit::GetPrintableInstanceName() {
    CString printable = m_InstanceName.Left(kMaxPrintableName);
    for (int i = 0; i < printable.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(printable[i]);
        if (c < 32 || c >= 127)
            printable.SetAt(i, '_');
    }
    return printable;
}

CString FormatGuidBraced(const GUID& guid) {
    CString text;
    text.Format("{%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(guid.Data1),
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// ---- Questions about the unit's type ----

bool CCO_HWUnit::HasSubUnitCreationMode() {
    return CHWDUnitInfo::GetInstance()->HasAutoCreateSubUnits(m_pHWTypeInfo);
}

bool CCO_HWUnit::IsPositionDisplayed() {
    return (CHWDUnitInfo::GetInstance()->GetAttributes(m_pHWTypeInfo) & kDontDisplayPosition) == 0;
}

HWChannelInfo* CCO_HWUnit::GetFirstChannel() {
    return CHWDChannels::GetInstance()->GetFirstChannel(m_pHWTypeInfo);
}

uint16_t CCO_HWUnit::GetFirstPosition(uint32_t& status) {
    status = kHWDOk;
    return CHWDTopology::GetInstance()->GetFirstPosition(m_pHWTypeInfo);
}

uint16_t CCO_HWUnit::GetNextPosition(uint16_t position, uint32_t& status) {
    return CHWDTopology::GetInstance()->GetNextPosition(m_pHWTypeInfo, position, status);
}

uint16_t CCO_HWUnit::GetPreviousPosition(uint16_t position, uint32_t& status) {
    return CHWDTopology::GetInstance()->GetPreviousPosition(m_pHWTypeInfo, position, status);
}

uint16_t CCO_HWUnit::GetLastPosition(uint32_t& status) {
    status = kHWDOk;
    return CHWDTopology::GetInstance()->GetLastPosition(m_pHWTypeInfo);
}

bool CCO_HWUnit::HasParametersOrChannels() {
    return GetFirstUserParameter() != nullptr || GetFirstChannel() != nullptr;
}

void CCO_HWUnit::GetInterfaceGuid(GUID& guid) {
    guid = CHWDInterfaceInfo::GetInstance()->GetCLSID(m_pHWTypeInfo);
}

void CCO_HWUnit::GetInterfaceClassGuid(GUID& guid) {
    guid = CHWDInterfaceInfo::GetInstance()->GetCtrlCLSID(m_pHWTypeInfo);
}

uint32_t CCO_HWUnit::GetHWTypeIdentifierKind() {
    const uint32_t code = m_pHWTypeIdentifier != nullptr ? m_pHWTypeIdentifier->GetIntValue() : 0;
    if (code == 0)
        return 1;
    if ((code & (1u << 23)) == 0)
        return 0;
    if ((code & (1u << 20)) != 0)
        return 2;
    if ((code & (1u << 21)) != 0)
        return 3;
    return 0;
}

int32_t CCO_HWUnit::GetMaxChannelSize() {
    return CHWDUnitInfo::GetInstance()->GetMaxChannelSIL(m_pHWTypeInfo);
}

uint32_t CCO_HWUnit::GetHWTypeDescription(CString& description) {
    pString text = __NewTempString(kMaxDescription);
    if (text == nullptr)
        return kHWUnitOk;
    uint32_t status = CHWDUnitInfo::GetInstance()->GetDescriptionText(m_pHWTypeInfo, text);
    pStringToCString(text, description);
    DeleteString(&text);
    return MapHWDResultCode(&status);
}

// ---- Questions about the unit's tree ----

ControlSystem* CCO_HWUnit::GetControlSystem() {
    CC_Objects::IHWConfiguration* configuration = GetHWConfiguration();
    return configuration != nullptr ? configuration->GetControlSystem() : nullptr;
}

uint32_t CCO_HWUnit::GetRedundancyInfo(uint32_t& state, int32_t& logicalBackupPosition, uint8_t& kind) {
    state = m_RedundancyState;
    kind = m_RedundancyKind;
    logicalBackupPosition = -1;
    if (!IsRedundant())
        return kHWUnitOk;
    Assertion(m_pHWUnitParent != nullptr, "CCO_HWUnit::GetRedundancyInfo redundant unit without parent");
    uint32_t status = kHWDOk;
    const uint16_t logical = CHWDTopology::GetInstance()->GetPositionNumber(m_pHWUnitParent->m_pHWTypeInfo,
                                                                            m_BackupPosition, status);
    if (status != kHWDOk)
        return kHWUnitPositionRefused;
    logicalBackupPosition = logical;
    return kHWUnitOk;
}

// ---- Change marking ----

void CCO_HWUnit::MarkSettingsChanged() {
    MarkSettingsStampChanged();
    CHWAddress address;
    GetHWAddress(address);
    if (!address.IsEmpty() && address[0] == 0 && GetMaxChannelSize() != 0)
        MarkChanged();
}
