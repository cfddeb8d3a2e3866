#pragma once
// The controller document's elements and the records they carry, in both directions. A reading
// function takes an element (which may be null) into its record and says whether every attribute it
// needs was there and readable; lists take every child node, whatever its kind, as one entry. A
// writing function writes the element from its record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_records.h"

#include <vector>

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

// A date-and-time attribute: false when missing or not a date (0 then); an empty text is 0.
bool ReadDateAndTime(const XMLNode& node, const char* name, DateAndTime& value);

class ControllerXMLTranslator {
public:
    ControllerXMLTranslator() = default;
    virtual ~ControllerXMLTranslator();

    // ---- Reading ----
    bool TranslateRootProperties(const XMLNode& root, ControllerRootProperties& properties);
    bool TranslateVersionInfo(const XMLNode& element, CVersion& version);
    bool TranslateAccessInfo(const XMLNode& element, ControllerAccessInfo& access);
    bool TranslateConnectedHardwareLibraries(const XMLNode& element, std::vector<FOUProperties>& libraries);
    bool TranslateConnectedApplications(const XMLNode& element, ConnectedApplicationsData& applications);
    // The first child alone.
    bool TranslateHardwareUnits(const XMLNode& element, HWUnitRefData& unit);
    bool TranslateTasks(const XMLNode& element, TasksData& tasks);
    bool TranslateAccessVariables(const XMLNode& element, GUID& accessVariables);
    bool TranslateControllerProperties(const XMLNode& element, bool& hwSimulation);
    bool TranslateDistributedApplications(const XMLNode& element, DistributedAppsData& applications);

    // ---- Writing: attributes in the document's order ----
    void WriteRootProperties(XMLTextWriter& writer, const ControllerRootProperties& properties);
    void WriteAdminInfo(XMLTextWriter& writer);
    void TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version);
    void TranslateAccessInfo(XMLTextWriter& writer, const ControllerAccessInfo& access);
    void WriteConnectedHardwareLibraries(XMLTextWriter& writer, const std::vector<FOUProperties>& libraries);
    void WriteConnectedApplications(XMLTextWriter& writer, const ConnectedApplicationsData& applications);
    // The HWUnitRef only for a hardware description identity, and unless it is to be left out.
    void WriteHardwareUnits(XMLTextWriter& writer, const HWUnitRefData& unit, bool omitReference);
    void WriteTasks(XMLTextWriter& writer, const TasksData& tasks);
    void WriteAccessVariables(XMLTextWriter& writer, const GUID& accessVariables);
    void WriteControllerProperties(XMLTextWriter& writer, bool hwSimulation);
    void WriteDistributedApplications(XMLTextWriter& writer, const DistributedAppsData& applications);
};

} // namespace TavSourceCodeStorage
