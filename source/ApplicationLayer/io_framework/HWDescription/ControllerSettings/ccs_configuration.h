#pragma once
// The common controller settings as XML: the "CommonControllerSettings" element of the controller's
// stored document, of the open interface and of the settings dialogs. The adapter parses the element
// into a flat record and takes it over into the controller's settings element (forcing the reactions
// the system always needs), and writes the element from the settings element, or from the defaults
// of the controller's kind when the controller has none yet.

#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_config.h"
#include "source/DataLayer/cc_objects/Base/persistent_source.h"

#include <array>
#include <cstdint>

// Where a controller keeps its settings element.
class ICCSConfigHolder {
public:
    // Null while the controller has none.
    virtual CCSConfig* GetCCSConfig() = 0;
    // The holder takes the element over (and disposes of it when it cannot keep it).
    virtual void SetCCSConfig(CCSConfig* element) = 0;

protected:
    ~ICCSConfigHolder() = default;
};

// The flat record between the element and its XML.
struct CCSSettingsData {
    enum Part { kFatalOverrun, kLoadBalancing, kSafety, kSystemDiagnostics, kExecution, kIO, kOLUStopTime };

    int32_t FatalOverrunLimit = 0;
    int32_t FatalOverrunReaction = 1;
    uint8_t OverLoadCompensation = 1;
    int32_t DemandMode = 2;
    int32_t FDRT = 0;
    int32_t SafetyWatchdogTimeout = 0;
    int32_t SIL3AppStartValUpdIntervalSeconds = 0;
    int32_t OLUStopTime = 4000;
    // SystemDiagnostics, Execution, IO; severity-major as in the element's items.
    std::array<std::array<uint8_t, kCCSMatrixSize>, 3> Matrices{};
    // Set when that part was read or filled.
    std::array<uint8_t, 7> Valid{};
    ChangeStamp ChangeTime;
};

class CCCSConfiguration : public IPersistentSource {
public:
    // The kind decides the defaults, the "Safety" or "LoadBalancing" element and the alarm output.
    CCCSConfiguration(ICCSConfigHolder& holder, bool highIntegrity);
    ~CCCSConfiguration() override = default;

    // Always true: a controller without settings writes the defaults of its kind.
    bool WriteXML(XMLTextWriter& writer) override;
    // False, with the element unchanged, when the element does not parse; else the kind element's
    // validity. A controller without settings element gets one first.
    bool ReadXML(const platform::xml::Node& node) override;
    // The settings element's change time becomes now; false without element.
    bool TouchChangeTime();

    const CCSSettingsData& GetData() const { return m_data; }

private:
    void TakeFromElement(const CCSConfig& element);
    // Whether "ChangeTime" was written.
    bool WriteRecord(XMLTextWriter& writer) const;
    bool Parse(const platform::xml::Node& node);
    void GiveToElement(CCSConfig& element) const;

    ICCSConfigHolder& m_holder;
    bool m_highIntegrity;
    CCSSettingsData m_data;
};
