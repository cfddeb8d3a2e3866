#pragma once
// One row of a controller's online table: a connected (or otherwise observed) hardware channel with its
// addresses and data type, where its variable and attribute live in the controller, the names shown
// online, the signal's acknowledge group and the analogue presentation attributes. Rows stand in one
// typed-heap block behind a row count; rows made on their own are elements of type vHWIOConnectionData.

#include "runtime/base/crc.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"

#include <cstdint>

class HWAttribute;
namespace CC_Objects {
class IHWVarConnApplication;
}

// Where a variable lives in the controller: its offset and its POU instance.
struct tVariableRef {
    uint16_t VarOffset = 0xFFFE;
    uint16_t POUInstance = 0xFFFE;

    uint32_t AsWord() const { return static_cast<uint32_t>(POUInstance) << 16 | VarOffset; }
    static tVariableRef FromWord(uint32_t word) {
        return {static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 16)};
    }
};
static_assert(sizeof(tVariableRef) == 4, "offset, then instance");

// The I/O data-type codes of the channels.
enum eHWIODataType : int32_t {
    eHWBool_In = 0,
    eHWBool_Out = 1,
    eHWInt_In = 2,
    eHWInt_Out = 3,
    eHWReal_In = 4,
    eHWReal_Out = 5,
    eHWStatus_In = 6,
    eHWDword_In = 8,
    eHWDword_Out = 9,
};

class IHWOnlineData {
public:
    virtual ~IHWOnlineData() = default;
    virtual CHWAddress GetHWAddress() = 0;
    virtual CHWAddress GetLogHWAddress() = 0;
    virtual int32_t GetDataType() = 0;
    virtual void GetVariableRef(tVariableRef& ref) = 0;
    virtual void GetAttributeRef(tVariableRef& ref) = 0;
    virtual pString GetVarName() = 0;
    virtual pString GetSignalName() = 0;
    virtual uint32_t GetAckGroup() = 0;
    virtual HWAttribute* GetHWAttribute() = 0;
};

class trHWOnlineData : public IHWOnlineData {
public:
    TYPED_HEAP_ALLOCATION(vHWIOConnectionData)

    trHWOnlineData() = default;
    // Three empty strings of maximum 50 for the signal name, the variable name and the I/O tag.
    explicit trHWOnlineData(bool withStrings);
    // The direct pointers and the application entry are not copied; strings and attribute are duplicated.
    trHWOnlineData(const trHWOnlineData& other);
    trHWOnlineData& operator=(const trHWOnlineData&) = delete;
    ~trHWOnlineData() override;

    CHWAddress GetHWAddress() override { return HWAddress; }
    CHWAddress GetLogHWAddress() override { return LogHWAddress; }
    int32_t GetDataType() override { return DataType; }
    void GetVariableRef(tVariableRef& ref) override { ref = VariableRef; }
    void GetAttributeRef(tVariableRef& ref) override { ref = AttributeRef; }
    pString GetVarName() override { return VarName; }
    pString GetSignalName() override { return SignalName; }
    uint32_t GetAckGroup() override { return AckGroup; }
    HWAttribute* GetHWAttribute() override { return Attribute; }

    // The addresses, data type, references, signal name, acknowledge group, variable name, I/O tag and
    // attribute, each traced; the first failure ends it.
    CRCResult AddToCRC(CRC& crc);

    uint32_t DirectPtr = 0;
    uint32_t AttributePtr = 0;
    CHWAddress HWAddress;
    CHWAddress LogHWAddress;
    int32_t DataType = 0;
    CC_Objects::IHWVarConnApplication* VarConnAppl = nullptr;
    tVariableRef VariableRef;
    tVariableRef AttributeRef;
    int32_t ApplicationNr = 0;
    pString VarName = nullptr;
    pString IoTag = nullptr;
    pString SignalName = nullptr;
    uint32_t AckGroup = 0xFFFFFFFF;
    HWAttribute* Attribute = nullptr;
};

// The level count and each level as UINT16, traced as "HWAddress.GetLength()" and "hwPos".
CRCResult CalcHWAddressCRC(const CHWAddress& address, CRC& crc);
// The element form: null gives 1; anything but a vHWAddress element is an internal error.
CRCResult CalcHWAddressCRC(const CHWAddress* address, CRC& crc);
