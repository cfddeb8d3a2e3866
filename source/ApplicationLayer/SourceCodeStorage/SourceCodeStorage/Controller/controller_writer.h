#pragma once
// Writes the controller document from the loaded controller: every element from the model's
// provider through the translator, the common settings straight from the object XML translation.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include <cstdint>

class ControlSystem;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class ControllerWriter : public FOUWriter, public ControllerDataDirector {
public:
    // omitHWUnitRef: HardwareUnits is written empty.
    ControllerWriter(ControlSystem* controller, bool omitHWUnitRef, bool ownDocument);
    ControllerWriter(ControlSystem* controller, bool omitHWUnitRef, bool ownDocument, XMLTextWriter& outside);
    ~ControllerWriter() override;

    const char* GetRootNodeName() override { return "Controller"; }
    void WriteContent() override { Direct(); }

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedHardwareLibraries() override;
    void ProcessConnectedApplications() override;
    // Inside ControllerSourceBlocks.
    void ProcessSourceBlocks() override;
    void ProcessHardwareUnits() override;
    void ProcessTasks() override;
    void ProcessAccessVariables() override;
    void ProcessControllerProperties() override;
    void ProcessDistributedApplications() override;
    // SourceError (23000) when the object XML translation refuses.
    void ProcessCommonControllerSettings() override;

private:
    ControllerDataProvider m_provider;
    ControllerXMLTranslator m_translator;
    uint8_t m_omitHWUnitRef;
};

} // namespace TavSourceCodeStorage
