#pragma once
// Controller documents of older releases. The upgrade reader accepts any older build version and
// reads the document in the layout its build version wrote. The SV60 reader also converts a document
// written before the current layout: the safety watchdog time derived from the old fault reaction
// time, the connected applications with their stamps as the old document kept them, the hardware
// tree the old document listed unit by unit, and the old hardware configuration's stamps.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"

#include <vector>

namespace TavSourceCodeStorage {

class ControllerUpgradeReader : public ControllerReader {
public:
    explicit ControllerUpgradeReader(ControlSystem* controller);

protected:
    void Direct() override;
};

// One connected application of an old document and its two stamps, as the document wrote them.
struct LegacyApplicationStamp {
    CString Name;
    CString VarConnTS;
    CString AnalogAttributesTS;
};

class ControllerUpgradeSV60Reader : public ControllerUpgradeReader {
public:
    using ControllerUpgradeReader::ControllerUpgradeReader;
    uint32_t GetCurrentSyntaxVersion() const override { return 7; }

    void ProcessConnectedApplications() override;
    void ProcessHardwareUnits() override;
    void ProcessCommonControllerSettings() override;
    virtual void ProcessHWConfiguration();

    const std::vector<LegacyApplicationStamp>& GetLegacyApplicationStamps() const { return m_legacyStamps; }
    const DateAndTime& GetHWStructureTS() const { return m_hwStructureTS; }
    const DateAndTime& GetHWSettingsTS() const { return m_hwSettingsTS; }

protected:
    void Direct() override;
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;

private:
    // The DOM's failure as the storage's error (23080) under the step's name, logged.
    template <class Step> void Converting(const char* method, int line, Step&& step);

    XMLNode m_root;
    std::vector<LegacyApplicationStamp> m_legacyStamps;
    DateAndTime m_hwStructureTS{0, 0};
    DateAndTime m_hwSettingsTS{0, 0};
};

// The safety element of an old document gains the watchdog time, half the fault reaction time, when
// that begins with a number above 0. True when it was set.
bool ConvertOldSafetySettings(XMLNode safety);

} // namespace TavSourceCodeStorage
