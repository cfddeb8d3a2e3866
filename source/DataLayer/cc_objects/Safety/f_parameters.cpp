#include "source/DataLayer/cc_objects/Safety/f_parameters.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t kFParamDataTypeInt = 2;
constexpr int32_t kFParamDataTypeConfig = 4;
constexpr uint32_t kSCIOTypeParamNumber = 1020;

FParameterErrorSink g_fParameterErrorSink = nullptr;

void ReportSafetyIOError(const std::string& text) {
    if (g_fParameterErrorSink != nullptr)
        g_fParameterErrorSink(text);
    else
        mPrint(2, "%s", text.c_str());
}

// Reads the unit's value of a parameter the way every F-parameter and the safety-I/O type are read.
uint32_t FetchUnitValue(IFParameterUnit& unit, HWParamInfo* param, int32_t& status) {
    status = 2;
    return unit.GetParamValue(CHWDParameters::GetInstance()->GetIndex(param), status);
}

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

uint16_t TakeWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

bool HasSCIOClass(CC_Objects::IHWUnit* unit) {
    if (unit == nullptr)
        return false;
    const HWTypeIdentifier* identifier = unit->GetHWTypeIdentifier();
    return identifier != nullptr && identifier->GetGuidValue() == kSCIOClassGuid;
}

} // namespace

HWFParameterBlob* NewHWFParameterBlob(uint16_t length) {
    auto* blob = static_cast<HWFParameterBlob*>(NewElemQuiet(
        0, static_cast<uint32_t>(offsetof(HWFParameterBlob, bytes) + length), 0, vHWFParameterBlob));
    if (blob == nullptr)
        return nullptr;
    blob->length = length;
    std::memset(blob->bytes, 0, length);
    return blob;
}

void DeleteHWFParameterBlob(HWFParameterBlob** blob) {
    DisposeElem(blob);
}

void SetFParameterErrorSink(FParameterErrorSink sink) {
    NoteHookSlot("SetFParameterErrorSink", sink != nullptr);
    g_fParameterErrorSink = sink;
}

void ReportFParameterError(IFParameterUnit& unit, const std::string& name, const std::string& message) {
    ReportSafetyIOError(message + " ParamName=\"" + name + "\", HWUnit position=\"" +
                        unit.GetAddress().ToString() + "\"");
}

uint32_t GetFParameterValue(IFParameterUnit& unit, const std::string& name, bool optional) {
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    IHWTypeInfo* type = unit.GetHWDInfo();
    HWParamInfo* param = type != nullptr ? parameters->FindParam(type, CString(name.c_str())) : nullptr;
    if (param == nullptr) {
        if (!optional)
            ReportFParameterError(unit, name, "Missing mandatory FParameter.");
        return 0;
    }
    const int32_t dataType = parameters->GetDataType(param);
    if (dataType != kFParamDataTypeInt && dataType != kFParamDataTypeConfig)
        ReportFParameterError(unit, name, "Invalid datatype (" + std::to_string(dataType) + ")");
    int32_t status = 0;
    uint32_t value = FetchUnitValue(unit, param, status);
    if (status != 0)
        ReportFParameterError(unit, name, "Fetch value failed (" + std::to_string(status) + ")");
    if (dataType == kFParamDataTypeConfig) {
        uint32_t configStatus = 2;
        value = static_cast<uint32_t>(CellInt(parameters->GetParValValue(param, value, configStatus)));
        if (configStatus != 0)
            ReportFParameterError(unit, name,
                                  "Get config value failed (" + std::to_string(configStatus) + ")");
    }
    return value;
}

HWFParameterBlob* BuildFParameterBlob(uint32_t scioType, IFParameterUnit& unit) {
    if (scioType != 1 && scioType != 3) {
        ReportSafetyIOError("Unhandled SCIOType: " + std::to_string(scioType));
        return nullptr;
    }
    FParameters record;
    uint32_t flags1 = GetFParameterValue(unit, kFParamCrcSeed) << 6;
    flags1 |= GetFParameterValue(unit, kFParamCrcLength) << 4;
    flags1 |= GetFParameterValue(unit, kFParamSil) << 2;
    flags1 |= GetFParameterValue(unit, kFParamCheckIPar) << 1;
    flags1 |= GetFParameterValue(unit, kFParamCheckSeqNr);
    record.flags1 = static_cast<uint8_t>(flags1);
    uint32_t flags2 = GetFParameterValue(unit, kFParamParVersion) << 6;
    const uint32_t blockId = GetFParameterValue(unit, kFParamBlockId);
    flags2 |= blockId << 3;
    flags2 |= GetFParameterValue(unit, kFParamPassivation);
    record.flags2 = static_cast<uint8_t>(flags2);
    record.sourceAddress = static_cast<uint16_t>(GetFParameterValue(unit, kFParamSourceAdd));
    record.destinationAddress = static_cast<uint16_t>(GetFParameterValue(unit, kFParamDestAdd));
    record.watchdogTime = static_cast<uint16_t>(GetFParameterValue(unit, kFParamWdTime));
    if ((blockId & 2) != 0)
        record.watchdogTime2 = static_cast<uint16_t>(GetFParameterValue(unit, kFParamWdTime2));
    if ((blockId & 1) != 0)
        record.iParCRC = GetFParameterValue(unit, kFParamIParCrc);
    record.parCRC = static_cast<uint16_t>(GetFParameterValue(unit, kFParamParCrc));
    HWFParameterBlob* blob = NewHWFParameterBlob(kFParameterBlockSize);
    if (blob != nullptr)
        WriteFParameterBlock(record, blob);
    return blob;
}

void WriteFParameterBlock(const FParameters& record, HWFParameterBlob* blob) {
    uint8_t* at = blob->bytes;
    std::memset(at, 0, kFParameterBlockSize);
    at[0] = record.flags1;
    at[1] = record.flags2;
    PutWord(at + 2, record.sourceAddress);
    PutWord(at + 4, record.destinationAddress);
    PutWord(at + 6, record.watchdogTime);
    PutWord(at + 8, record.watchdogTime2);
    PutWord(at + 10, static_cast<uint16_t>(record.iParCRC >> 16));
    PutWord(at + 12, static_cast<uint16_t>(record.iParCRC));
    PutWord(at + 14, record.parCRC);
}

int32_t ParseFParameterBlob(FParameters& record, const HWFParameterBlob* blob) {
    const int length = blob != nullptr ? blob->length : 0;
    if (length != kFParameterBlockSize) {
        mPrint(2, "Parameter blob has wrong size. Blob size: %d, expected size: %d. Download aborted.",
               length, kFParameterBlockSize);
        return kFParameterBlobSizeError;
    }
    const uint8_t* at = blob->bytes;
    record.flags1 = at[0];
    record.flags2 = at[1];
    record.sourceAddress = TakeWord(at + 2);
    record.destinationAddress = TakeWord(at + 4);
    record.watchdogTime = TakeWord(at + 6);
    record.watchdogTime2 = TakeWord(at + 8);
    record.iParCRC = static_cast<uint32_t>(TakeWord(at + 10)) << 16 | TakeWord(at + 12);
    record.parCRC = TakeWord(at + 14);
    return 0;
}

uint32_t GetSCIOType(IFParameterUnit& unit) {
    const CHWAddress address = unit.GetAddress();
    if (address.IsEmpty())
        return 0;
    if (unit.GetTopLevelClassGuid(address) != kSCIOClassGuid)
        return 0;
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    IHWTypeInfo* type = unit.GetHWDInfo();
    HWParamInfo* param =
        type != nullptr ? parameters->FindNumberedParam(type, kSCIOTypeParamNumber) : nullptr;
    if (param == nullptr)
        return 0;
    const std::string position = address.ToString();
    if (parameters->GetDataType(param) != kFParamDataTypeInt)
        ReportSafetyIOError("SCIO_Type must be of type INT for unit at position " + position);
    int32_t status = 0;
    const uint32_t value = FetchUnitValue(unit, param, status);
    if (status != 0)
        ReportSafetyIOError("Could not fetch SCIO_Type for unit at position " + position + " (" +
                            std::to_string(status) + ")");
    return value;
}

bool IsSCIOParameter(CC_Objects::IHWUnit* unit, HWParamInfo* param) {
    if (unit == nullptr || param == nullptr)
        return false;
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    uint32_t status = 0;
    uint32_t number = parameters->GetParamNumber(param, status);
    if (status != 0)
        number = 0;
    const CString name = parameters->GetName(param);
    if (!HasSCIOClass(unit->GetClassControlRoot()))
        return false;
    if (number == 1001 || number == 1010 || number == 1021 || number == 1022)
        return true;
    return HasSCIOClass(unit) && std::strcmp(name.GetString(), kFParamIpAddress) == 0;
}
