#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"

#include "runtime/base/cstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

namespace {

// The value of AutoCreateSubUnits that makes the created sub-units read-only.
constexpr int32_t kReadOnlyCreateSubUnits = 2;

} // namespace

IHWDUnitInfo* CHWDUnitInfo::GetInstance() {
    static CHWDUnitInfo instance;
    return &instance;
}

IHWTypeInfo* CHWDUnitInfo::GetHWTypeInfo(HWUnitInfo* record) {
    return record != nullptr ? record->pHWTypeInfo : nullptr;
}

CString& CHWDUnitInfo::GetInformation(IHWTypeInfo* typeInfo, CString& information) {
    pStringToCString(GetHWUnitInfo(typeInfo)->Information, information);
    return information;
}

uint32_t CHWDUnitInfo::GetInformationText(IHWTypeInfo* typeInfo, pString destination) {
    if (destination == nullptr)
        return kHWDMissing;
    return CopyTextWithStatus(GetHWUnitInfo(typeInfo)->Information, destination);
}

uint32_t CHWDUnitInfo::GetDescriptionText(IHWTypeInfo* typeInfo, pString destination) {
    if (destination == nullptr)
        return kHWDMissing;
    return CopyTextWithStatus(GetHWUnitInfo(typeInfo)->Description, destination);
}

CString& CHWDUnitInfo::GetDescription(IHWTypeInfo* typeInfo, CString& description) {
    pStringToCString(GetHWUnitInfo(typeInfo)->Description, description);
    return description;
}

int32_t CHWDUnitInfo::GetIconType(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->IconType;
}

uint32_t CHWDUnitInfo::GetAttributes(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->Attributes;
}

uint16_t CHWDUnitInfo::GetModuleType(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->ModuleType;
}

uint32_t CHWDUnitInfo::GetMaxNrOfHardwareUnits(IHWTypeInfo* typeInfo) {
    return IsCPUUnit(typeInfo) ? GetHWUnitInfo(typeInfo)->MaxNrOfHardwareUnits : 0;
}

uint32_t CHWDUnitInfo::GetMaxNrOfVariableConnections(IHWTypeInfo* typeInfo) {
    return IsCPUUnit(typeInfo) ? GetHWUnitInfo(typeInfo)->MaxNrOfVariableConnections : 0;
}

HWTypeIdentifier* CHWDUnitInfo::GetHWUnitID(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->pHWUnitID;
}

CString& CHWDUnitInfo::GetHWUnitIDText(IHWTypeInfo* typeInfo, CString& text) {
    GetHWUnitID(typeInfo)->ToString(text, false);
    return text;
}

bool CHWDUnitInfo::IsHWUnitID(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID) {
    return unitID == *GetHWUnitID(typeInfo);
}

bool CHWDUnitInfo::IsControllerType(IHWTypeInfo* typeInfo) {
    return IsControllerTypeCode(GetHWUnitID(typeInfo)->GetIntValue());
}

bool CHWDUnitInfo::IsCPUUnit(IHWTypeInfo* typeInfo) {
    return (GetAttributes(typeInfo) & kCPUUnitAttribute) != 0;
}

bool CHWDUnitInfo::HasAutoCreateSubUnits(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->AutoCreateSubUnits != 0;
}

bool CHWDUnitInfo::IsReadOnlyCreateSubUnits(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->AutoCreateSubUnits == kReadOnlyCreateSubUnits;
}

void CHWDUnitInfo::WriteXML(IHWTypeInfo* typeInfo, XMLTextWriter& writer) {
    HWUnitInfo* unit = GetHWUnitInfo(typeInfo);
    writer.StartElement("HWDefinition");
    writer.AddAttributeString("Description", unit->Description);
    writer.AddAttributeString("Info", unit->Information);
    writer.StartElement("HWTypeIdentifier");
    writer.AddAttributeInt("TypeID", static_cast<int32_t>(unit->pHWUnitID->GetIntValue()));
    writer.EndElement();
    writer.StartElement("HWDCRCs");
    writer.AddAttributeInt("CRC", static_cast<int32_t>(unit->UnitInfoCRC));
    writer.AddAttributeInt("HWDCRC", static_cast<int32_t>(unit->HWDCRC));
    writer.EndElement();
    writer.EndElement();
}

uint8_t CHWDUnitInfo::GetDownloadNamesForSubUnits(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->DownloadNamesForSubUnits;
}

bool CHWDUnitInfo::IsInstanceNameEnabled(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->InstanceNameDisable == 0;
}

bool CHWDUnitInfo::GetSubUnitDisplayFlag(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->SubUnitDisplayFlag != 0;
}

bool CHWDUnitInfo::IsUnitFlagByteClear(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->UnitFlagByte == 0;
}

GUID CHWDUnitInfo::GetSessionID(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->SessionID;
}

int32_t CHWDUnitInfo::GetMaxChannelSIL(IHWTypeInfo* typeInfo) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    int32_t highest = 0;
    for (HWChannelInfo* channel = channels->GetFirstChannel(typeInfo); channel != nullptr;
         channel = channels->GetNextChannel(channel)) {
        auto sil = static_cast<int32_t>(channels->GetSIL(channel));
        if (sil > highest)
            highest = sil;
    }
    return highest;
}
