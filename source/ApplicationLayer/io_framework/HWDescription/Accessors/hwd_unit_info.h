#pragma once
// The unit-level fields of a hardware unit type: identity and texts, attributes, the CPU-unit limits,
// sub-unit creation, naming flags, the highest channel SIL, and the XML element that names the
// hardware definition a configured unit was built from.

#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"

#include <cstdint>

class CString;
class HWTypeIdentifier;
class IHWTypeInfo;
class XMLTextWriter;
struct HWUnitInfo;

class IHWDUnitInfo {
public:
    virtual ~IHWDUnitInfo() = default;

    // Nil for nil.
    virtual IHWTypeInfo* GetHWTypeInfo(HWUnitInfo* record) = 0;
    virtual CString& GetInformation(IHWTypeInfo* typeInfo, CString& information) = 0;
    // kHWDMissing for a nil destination, else the status of the copy.
    virtual uint32_t GetInformationText(IHWTypeInfo* typeInfo, pString destination) = 0;
    virtual uint32_t GetDescriptionText(IHWTypeInfo* typeInfo, pString destination) = 0;
    virtual CString& GetDescription(IHWTypeInfo* typeInfo, CString& description) = 0;
    virtual int32_t GetIconType(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetAttributes(IHWTypeInfo* typeInfo) = 0;
    virtual uint16_t GetModuleType(IHWTypeInfo* typeInfo) = 0;
    // 0 unless the unit is a CPU unit.
    virtual uint32_t GetMaxNrOfHardwareUnits(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetMaxNrOfVariableConnections(IHWTypeInfo* typeInfo) = 0;
    virtual HWTypeIdentifier* GetHWUnitID(IHWTypeInfo* typeInfo) = 0;
    // The GUID form for an identifier given by GUID, else the type number in decimal.
    virtual CString& GetHWUnitIDText(IHWTypeInfo* typeInfo, CString& text) = 0;
    virtual bool IsHWUnitID(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID) = 0;
    virtual bool IsControllerType(IHWTypeInfo* typeInfo) = 0;
    virtual bool IsCPUUnit(IHWTypeInfo* typeInfo) = 0;
    virtual bool HasAutoCreateSubUnits(IHWTypeInfo* typeInfo) = 0;
    virtual bool IsReadOnlyCreateSubUnits(IHWTypeInfo* typeInfo) = 0;
    // The element "HWDefinition" with the texts, the type identifier and the two CRCs.
    virtual void WriteXML(IHWTypeInfo* typeInfo, XMLTextWriter& writer) = 0;
    virtual uint8_t GetDownloadNamesForSubUnits(IHWTypeInfo* typeInfo) = 0;
    virtual bool IsInstanceNameEnabled(IHWTypeInfo* typeInfo) = 0;
    virtual GUID GetSessionID(IHWTypeInfo* typeInfo) = 0;
    // 0 for a unit without channels.
    virtual int32_t GetMaxChannelSIL(IHWTypeInfo* typeInfo) = 0;
    // The type asks for the upper/lower display of its sub-units.
    virtual bool GetSubUnitDisplayFlag(IHWTypeInfo* typeInfo) = 0;
    virtual bool IsUnitFlagByteClear(IHWTypeInfo* typeInfo) = 0;
};

class CHWDUnitInfo : public IHWDUnitInfo {
public:
    static IHWDUnitInfo* GetInstance();
    ~CHWDUnitInfo() override = default;

    IHWTypeInfo* GetHWTypeInfo(HWUnitInfo* record) override;
    CString& GetInformation(IHWTypeInfo* typeInfo, CString& information) override;
    uint32_t GetInformationText(IHWTypeInfo* typeInfo, pString destination) override;
    uint32_t GetDescriptionText(IHWTypeInfo* typeInfo, pString destination) override;
    CString& GetDescription(IHWTypeInfo* typeInfo, CString& description) override;
    int32_t GetIconType(IHWTypeInfo* typeInfo) override;
    uint32_t GetAttributes(IHWTypeInfo* typeInfo) override;
    uint16_t GetModuleType(IHWTypeInfo* typeInfo) override;
    uint32_t GetMaxNrOfHardwareUnits(IHWTypeInfo* typeInfo) override;
    uint32_t GetMaxNrOfVariableConnections(IHWTypeInfo* typeInfo) override;
    HWTypeIdentifier* GetHWUnitID(IHWTypeInfo* typeInfo) override;
    CString& GetHWUnitIDText(IHWTypeInfo* typeInfo, CString& text) override;
    bool IsHWUnitID(IHWTypeInfo* typeInfo, const HWTypeIdentifier& unitID) override;
    bool IsControllerType(IHWTypeInfo* typeInfo) override;
    bool IsCPUUnit(IHWTypeInfo* typeInfo) override;
    bool HasAutoCreateSubUnits(IHWTypeInfo* typeInfo) override;
    bool IsReadOnlyCreateSubUnits(IHWTypeInfo* typeInfo) override;
    void WriteXML(IHWTypeInfo* typeInfo, XMLTextWriter& writer) override;
    uint8_t GetDownloadNamesForSubUnits(IHWTypeInfo* typeInfo) override;
    bool IsInstanceNameEnabled(IHWTypeInfo* typeInfo) override;
    GUID GetSessionID(IHWTypeInfo* typeInfo) override;
    int32_t GetMaxChannelSIL(IHWTypeInfo* typeInfo) override;
    bool GetSubUnitDisplayFlag(IHWTypeInfo* typeInfo) override;
    bool IsUnitFlagByteClear(IHWTypeInfo* typeInfo) override;

private:
    CHWDUnitInfo() = default;
};
