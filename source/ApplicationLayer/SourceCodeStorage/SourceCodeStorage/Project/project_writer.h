#pragma once
// Writes the project document from the loaded project. The write visitors ask for the stored form
// (the applications, folders and controllers are left to the central storage's listings and every
// constraint is written); the export asks for the lists in the document and leaves out the
// constraints only stored projects carry; the difference report writes the project element into a
// document of its own.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include <cstdint>

class Project;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class ProjectWriter : public FOUWriter, public ProjectDataDirector {
public:
    ProjectWriter(Project* project, bool storageLists, bool ownDocument);
    // A project folder reads the lists from its document: the lists go in with every constraint.
    ProjectWriter(Project* project, bool storageLists, bool ownDocument, bool fullConstraints);
    ProjectWriter(Project* project, bool storageLists, bool ownDocument, XMLTextWriter& outside);
    ~ProjectWriter() override;

    const char* GetRootNodeName() override { return "Project"; }
    void WriteContent() override { Direct(); }

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessAccessInfo() override;
    void ProcessColorTable() override;
    // The folders go with the applications.
    void ProcessApplicationFolders() override {}
    void ProcessApplications() override;
    void ProcessLibraries() override;
    void ProcessHardwareLibraries() override;
    void ProcessControllers() override;
    void ProcessProjectConstants() override;
    void ProcessDifferenceReportSettings() override;

private:
    Project* m_project;
    ProjectDataProvider m_provider;
    ProjectXMLTranslator m_translator;
    uint8_t m_storageLists;
};

} // namespace TavSourceCodeStorage
