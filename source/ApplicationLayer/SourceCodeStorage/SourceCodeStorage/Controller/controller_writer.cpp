#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

namespace TavSourceCodeStorage {

ControllerWriter::ControllerWriter(ControlSystem* controller, bool omitHWUnitRef, bool ownDocument)
    : FOUWriter(controller, ownDocument), ControllerDataDirector(controller), m_provider(*controller),
      m_omitHWUnitRef(omitHWUnitRef) {
    m_expectedSaveDate = controller->GetSaveDate();
}

ControllerWriter::ControllerWriter(ControlSystem* controller, bool omitHWUnitRef, bool ownDocument,
                                   XMLTextWriter& outside)
    : FOUWriter(controller, ownDocument, outside), ControllerDataDirector(controller),
      m_provider(*controller), m_omitHWUnitRef(omitHWUnitRef) {
    m_expectedSaveDate = controller->GetSaveDate();
}

ControllerWriter::~ControllerWriter() = default;

void ControllerWriter::ProcessRootProperties() {
    ControllerRootProperties properties;
    m_provider.GetRootProperties(properties);
    m_translator.WriteRootProperties(GetTextWriter(), properties);
}

void ControllerWriter::ProcessAdminInfo() {
    m_translator.WriteAdminInfo(GetTextWriter());
}

void ControllerWriter::ProcessVersionInfo() {
    CVersion version;
    m_provider.GetVersionInfo(version);
    m_translator.TranslateVersionInfo(GetTextWriter(), version);
}

void ControllerWriter::ProcessAccessInfo() {
    ControllerAccessInfo access;
    m_provider.GetAccessInfo(access);
    m_translator.TranslateAccessInfo(GetTextWriter(), access);
}

void ControllerWriter::ProcessConnectedHardwareLibraries() {
    std::vector<FOUProperties> libraries;
    m_provider.GetConnectedHardwareLibraries(libraries);
    m_translator.WriteConnectedHardwareLibraries(GetTextWriter(), libraries);
}

void ControllerWriter::ProcessConnectedApplications() {
    ConnectedApplicationsData applications;
    m_provider.GetConnectedApplications(applications);
    m_translator.WriteConnectedApplications(GetTextWriter(), applications);
}

void ControllerWriter::ProcessSourceBlocks() {
    GetTextWriter().StartElement("ControllerSourceBlocks");
    ControllerDataDirector::ProcessSourceBlocks();
    GetTextWriter().EndElement();
}

void ControllerWriter::ProcessHardwareUnits() {
    HWUnitRefData unit;
    if (!m_omitHWUnitRef)
        m_provider.GetHardwareUnits(m_controller->GetIdentityGUID(), unit);
    m_translator.WriteHardwareUnits(GetTextWriter(), unit, m_omitHWUnitRef != 0);
}

void ControllerWriter::ProcessTasks() {
    TasksData tasks;
    m_provider.GetTasks(tasks);
    m_translator.WriteTasks(GetTextWriter(), tasks);
}

void ControllerWriter::ProcessAccessVariables() {
    GUID accessVariables{};
    m_provider.GetAccessVariables(accessVariables);
    m_translator.WriteAccessVariables(GetTextWriter(), accessVariables);
}

void ControllerWriter::ProcessControllerProperties() {
    bool simulation = false;
    m_provider.GetControllerProperties(simulation);
    m_translator.WriteControllerProperties(GetTextWriter(), simulation);
}

void ControllerWriter::ProcessDistributedApplications() {
    DistributedAppsData applications;
    m_provider.GetDistributedApplications(applications);
    m_translator.WriteDistributedApplications(GetTextWriter(), applications);
}

void ControllerWriter::ProcessCommonControllerSettings() {
    CString errorText;
    const HRESULT hr =
        GetObjectXmlServices().GetControllerSettings(*m_controller, GetTextWriter(), errorText);
    if (FAILED(hr)) {
        SourceError error(hr, kIdsSourceWrite, __FILE__,
                          "TavSourceCodeStorage::ControllerWriter::ProcessCommonControllerSettings", __LINE__,
                          m_controller->GetName(), errorText + " (OpenIF::GetControllerSettings)", true);
        throw error;
    }
}

} // namespace TavSourceCodeStorage
