#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/string_crc.h"
#include "source/DataLayer/cc_objects/Base/hw_attribute.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"

namespace {

constexpr int32_t kOnlineStringMaximum = 50;

pString DuplicateOrNull(const CountedString* text) {
    return text != nullptr ? DuplicateString(0, text) : nullptr;
}

// Adds one UINT16 and traces it; the result of the addition.
CRCResult AddTracedUInt16(CRC& crc, uint16_t value, const char* label) {
    const CRCResult result = crc.AddUInt16(value);
    if (result == CRC_SUCCESS)
        TraceCRCUInt16(crc, value, label);
    return result;
}

} // namespace

trHWOnlineData::trHWOnlineData(bool withStrings) {
    if (!withStrings)
        return;
    SignalName = __NewString(0, kOnlineStringMaximum);
    VarName = __NewString(0, kOnlineStringMaximum);
    IoTag = __NewString(0, kOnlineStringMaximum);
}

trHWOnlineData::trHWOnlineData(const trHWOnlineData& other)
    : HWAddress(other.HWAddress), LogHWAddress(other.LogHWAddress), DataType(other.DataType),
      VariableRef(other.VariableRef), AttributeRef(other.AttributeRef), ApplicationNr(other.ApplicationNr),
      VarName(DuplicateOrNull(other.VarName)), IoTag(DuplicateOrNull(other.IoTag)),
      SignalName(DuplicateOrNull(other.SignalName)), AckGroup(other.AckGroup),
      Attribute(other.Attribute != nullptr ? new HWAttribute(*other.Attribute) : nullptr) {}

trHWOnlineData::~trHWOnlineData() {
    DirectPtr = 0;
    AttributePtr = 0;
    VarConnAppl = nullptr;
    delete Attribute;
    Attribute = nullptr;
    DeleteString(&SignalName);
    DeleteString(&VarName);
    DeleteString(&IoTag);
}

CRCResult trHWOnlineData::AddToCRC(CRC& crc) {
    CRCResult result = CalcHWAddressCRC(HWAddress, crc);
    if (result == CRC_SUCCESS)
        result = CalcHWAddressCRC(LogHWAddress, crc);
    if (result == CRC_SUCCESS) {
        result = crc.AddInt32(DataType);
        if (result == CRC_SUCCESS)
            TraceCRCInt32(crc, DataType, "VariableType");
    }
    if (result == CRC_SUCCESS)
        result = AddTracedUInt16(crc, VariableRef.VarOffset, "VariableRef.VarOffset");
    if (result == CRC_SUCCESS)
        result = AddTracedUInt16(crc, VariableRef.POUInstance, "VariableRef.POUInstance");
    if (result == CRC_SUCCESS)
        result = AddTracedUInt16(crc, AttributeRef.VarOffset, "AttributeRef.VarOffset");
    if (result == CRC_SUCCESS)
        result = AddTracedUInt16(crc, AttributeRef.POUInstance, "AttributeRef.POUInstance");
    if (result == CRC_SUCCESS && SignalName != nullptr)
        result = CalcPStringCRC(SignalName, &crc);
    if (result == CRC_SUCCESS) {
        result = crc.AddUInt32(AckGroup);
        if (result == CRC_SUCCESS)
            TraceCRCUInt32(crc, AckGroup, "signalAckGroup");
    }
    if (result == CRC_SUCCESS && VarName != nullptr)
        result = CalcPStringCRC(VarName, &crc);
    if (result == CRC_SUCCESS && IoTag != nullptr)
        result = CalcPStringCRC(IoTag, &crc);
    if (result == CRC_SUCCESS && Attribute != nullptr)
        result = Attribute->AddToCRC(crc);
    return result;
}

CRCResult CalcHWAddressCRC(const CHWAddress& address, CRC& crc) {
    CRCResult result = AddTracedUInt16(crc, static_cast<uint16_t>(address.Length()), "HWAddress.GetLength()");
    for (int i = 0; result == CRC_SUCCESS && i < address.Length(); ++i)
        result = AddTracedUInt16(crc, address[i], "hwPos");
    return result;
}

CRCResult CalcHWAddressCRC(const CHWAddress* address, CRC& crc) {
    if (address == nullptr)
        return CRC_NIL_ARGUMENT;
    Assertion(ElemType(address) == vHWAddress, "CalcHWAddressCRC");
    return CalcHWAddressCRC(*address, crc);
}
