#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

ProjectWriter::ProjectWriter(Project* project, bool storageLists, bool ownDocument)
    : FOUWriter(project, ownDocument), m_project(project), m_provider(project), m_translator(storageLists),
      m_storageLists(storageLists) {}

ProjectWriter::ProjectWriter(Project* project, bool storageLists, bool ownDocument, bool fullConstraints)
    : FOUWriter(project, ownDocument), m_project(project), m_provider(project), m_translator(fullConstraints),
      m_storageLists(storageLists) {}

ProjectWriter::ProjectWriter(Project* project, bool storageLists, bool ownDocument, XMLTextWriter& outside)
    : FOUWriter(project, ownDocument, outside), m_project(project), m_provider(project),
      m_translator(storageLists), m_storageLists(storageLists) {}

ProjectWriter::~ProjectWriter() = default;

void ProjectWriter::ProcessRootProperties() {
    FOURootProperties properties;
    m_provider.GetRootProperties(properties);
    m_translator.TranslateRootProperties(properties, GetTextWriter());
}

void ProjectWriter::ProcessAdminInfo() {
    ProjectAdminData admin;
    m_provider.GetAdminInfo(admin);
    m_translator.TranslateAdminInfo(admin, GetTextWriter());
}

void ProjectWriter::ProcessAccessInfo() {
    ProjectAccessData access;
    m_provider.GetAccessInfo(access);
    WriteAccessInfo(GetTextWriter(), access.Guid, nullptr, access.State);
}

void ProjectWriter::ProcessColorTable() {
    ColorTableData colors;
    m_provider.GetColorTable(colors);
    m_translator.TranslateColorTable(colors, GetTextWriter());
}

void ProjectWriter::ProcessApplications() {
    FolderList folders;
    ApplicationPropertiesList applications;
    if (!m_storageLists) {
        m_provider.GetApplicationFolders(GUID{}, folders);
        m_provider.GetApplications(GUID{}, applications);
    }
    m_translator.TranslateApplications(folders, applications, GetTextWriter());
}

void ProjectWriter::ProcessLibraries() {
    FOUPropertiesList libraries;
    m_provider.GetLibraries(libraries);
    m_translator.TranslateLibraries(libraries, GetTextWriter());
}

void ProjectWriter::ProcessHardwareLibraries() {
    FOUPropertiesList libraries;
    m_provider.GetHardwareLibraries(libraries);
    m_translator.TranslateHardwareLibraries(libraries, GetTextWriter());
}

void ProjectWriter::ProcessControllers() {
    FOUPropertiesList controllers;
    if (!m_storageLists)
        m_provider.GetControllers(GUID{}, controllers);
    m_translator.TranslateControllers(controllers, GetTextWriter());
}

void ProjectWriter::ProcessProjectConstants() {
    GUID constants{};
    m_provider.GetProjectConstants(constants);
    XMLTextWriter& text = GetTextWriter();
    text.StartElement("ProjectSourceBlocks");
    WriteProjectConstantsRef(text, constants);
    text.EndElement();
}

void ProjectWriter::ProcessDifferenceReportSettings() {
    DifferenceReportSettingsData settings;
    m_provider.GetDifferenceReportSettings(settings);
    m_translator.TranslateDifferenceReportSettings(settings, GetTextWriter());
}

} // namespace TavSourceCodeStorage
