#pragma once
// The safety profile's F-parameters of a safety unit: read from the unit's hardware parameters, packed
// into the 20-byte block the controller receives, and decoded again.

#include "runtime/base/guid.h"
#include "runtime/base/hw_address.h"

#include <cstdint>
#include <string>

class IHWTypeInfo;
namespace CC_Objects {
class IHWUnit;
}
struct HWParamInfo;

inline constexpr const char* kFParamIpAddress = "ipAddress";
inline constexpr const char* kFParamBlockId = "F_Block_ID";
inline constexpr const char* kFParamCrcLength = "F_CRC_Length";
inline constexpr const char* kFParamCrcSeed = "F_CRC_Seed";
inline constexpr const char* kFParamCheckSeqNr = "F_Check_SeqNr";
inline constexpr const char* kFParamCheckIPar = "F_Check_iPar";
inline constexpr const char* kFParamDestAdd = "F_Dest_Add";
inline constexpr const char* kFParamParCrc = "F_Par_CRC";
inline constexpr const char* kFParamParVersion = "F_Par_Version";
inline constexpr const char* kFParamPassivation = "F_Passivation";
inline constexpr const char* kFParamSil = "F_SIL";
inline constexpr const char* kFParamSourceAdd = "F_Source_Add";
inline constexpr const char* kFParamWdTime = "F_WD_Time";
inline constexpr const char* kFParamWdTime2 = "F_WD_Time_2";
inline constexpr const char* kFParamIParCrc = "F_iPar_CRC";
// The build version the hardware description compiler compares a controller's build version with.
inline constexpr const char* kFParamBuildVersion = "6.1.0.18";

// The class GUID of the controller-level units that carry safety I/O.
inline constexpr GUID kSCIOClassGuid{
    0xF5887AC9, 0x909A, 0x4248, {0xBD, 0xAD, 0x94, 0xFE, 0x6E, 0x3F, 0x51, 0xEE}};

inline constexpr uint16_t kFParameterBlockSize = 20;
inline constexpr int32_t kFParameterBlobSizeError = 12;

struct FParameters {
    uint8_t flags1 = 0;
    uint8_t flags2 = 0;
    uint16_t sourceAddress = 0;
    uint16_t destinationAddress = 0;
    uint16_t watchdogTime = 0;
    uint16_t watchdogTime2 = 0;
    uint32_t iParCRC = 0;
    uint16_t parCRC = 0;
};

// Element type vHWFParameterBlob: the length (host order) followed by that many bytes.
struct HWFParameterBlob {
    uint16_t length;
    uint8_t bytes[1];
};

HWFParameterBlob* NewHWFParameterBlob(uint16_t length);
void DeleteHWFParameterBlob(HWFParameterBlob** blob);

// What the F-parameter reads need of a unit record of the hardware interface.
class IFParameterUnit {
public:
    virtual ~IFParameterUnit() = default;
    // The unit's hardware type; nil when it has none.
    virtual IHWTypeInfo* GetHWDInfo() = 0;
    // The unit's value at a parameter's value index; status is preset to 2 by the caller.
    virtual uint32_t GetParamValue(uint32_t valueIndex, int32_t& status) = 0;
    virtual CHWAddress GetAddress() = 0;
    // The class GUID of the type of the unit, below the top of the unit's tree, whose address is the
    // first level of the given address; the null GUID when there is none.
    virtual GUID GetTopLevelClassGuid(const CHWAddress& address) = 0;
};

// Where reported F-parameter and safety-I/O errors go; the session log when none is set.
using FParameterErrorSink = void (*)(const std::string& text);
void SetFParameterErrorSink(FParameterErrorSink sink);

void ReportFParameterError(IFParameterUnit& unit, const std::string& name, const std::string& message);
uint32_t GetFParameterValue(IFParameterUnit& unit, const std::string& name, bool optional = false);

// Only safety-I/O types 1 and 3 have a block; nil for the others.
HWFParameterBlob* BuildFParameterBlob(uint32_t scioType, IFParameterUnit& unit);
void WriteFParameterBlock(const FParameters& record, HWFParameterBlob* blob);
int32_t ParseFParameterBlob(FParameters& record, const HWFParameterBlob* blob);

inline bool HasWDTime2(const FParameters& record) {
    return (record.flags2 & 0x10) != 0;
}
inline bool HasiParCRC(const FParameters& record) {
    return (record.flags2 & 0x08) != 0;
}
inline bool HasValidFAddresses(const FParameters& record) {
    return record.sourceAddress >= 1 && record.sourceAddress <= 65534 && record.destinationAddress >= 1 &&
           record.destinationAddress <= 65534;
}
// The code name of the safety connection.
inline uint32_t FParameterCodeName(const FParameters& record) {
    return static_cast<uint32_t>(record.sourceAddress) * 65536u + record.destinationAddress;
}

uint32_t GetSCIOType(IFParameterUnit& unit);
bool IsSCIOParameter(CC_Objects::IHWUnit* unit, HWParamInfo* param);
