#pragma once
// Opening a project begins here: the reader takes the stored project document into the prepared
// project: name, directory, build version and save date, the process-wide constraints and compiler
// settings, the identity, the user colours, the application folder tree, and one empty unit per
// referenced application, library, hardware library and controller. The units' own documents are
// read afterwards, unit by unit. The template reader keeps the project's name and directory.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include <memory>

class ApplicationFolder;
class Project;

namespace TavSourceCodeStorage {

class ProjectReader : public FOUReader, public ProjectDataDirector {
public:
    explicit ProjectReader(Project* project);
    ~ProjectReader() override;

    void ReleaseDataProvider() override { m_provider.reset(); }
    const char* GetRootNodeName() override { return "Project"; }
    CString GetUnitName() override;

    // The read and template visitors call these directly too, to bring single libraries or hardware
    // libraries into the loaded project.
    virtual void AddLibraries(const FOUPropertiesList& libraries);
    virtual void AddHardwareLibraries(const FOUPropertiesList& libraries);
    virtual void AddApplications(const ApplicationPropertiesList& applications);
    virtual void AddControllers(const FOUPropertiesList& controllers);

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessAccessInfo() override;
    void ProcessColorTable() override;
    void ProcessApplicationFolders() override;
    void ProcessApplications() override;
    void ProcessLibraries() override;
    void ProcessHardwareLibraries() override;
    void ProcessControllers() override;
    void ProcessProjectConstants() override;
    void ProcessDifferenceReportSettings() override;

    bool AreUnitsRead() const { return m_unitsRead; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;
    void Direct() override { ProjectDataDirector::Direct(); }
    IProjectDataProvider& Provider() { return *m_provider; }
    // The folder of the imported tree the application lies in: the root folder for the zero GUID or a
    // folder the tree lacks.
    ApplicationFolder* FolderOfApplication(const ApplicationFOUProperties& reference);

    Project* m_project;
    std::unique_ptr<IProjectDataProvider> m_provider;
    uint8_t m_unitsRead = false;
};

class ProjectTemplateReader : public ProjectReader {
public:
    using ProjectReader::ProjectReader;
    // Only the build version and the save date: the new project keeps its name and directory.
    void ProcessRootProperties() override;
};

// Reads an exported project document into a fresh project: every referenced unit is made new, its
// directory taken relative to the project's directory, and the project keeps the name the import
// gave it. The names and versions stand as the document has them.
class ProjectImportReader : public ProjectReader {
public:
    using ProjectReader::ProjectReader;
    ~ProjectImportReader() override;

    void AddLibraries(const FOUPropertiesList& libraries) override;
    void AddHardwareLibraries(const FOUPropertiesList& libraries) override;
    void AddApplications(const ApplicationPropertiesList& applications) override;
    void AddControllers(const FOUPropertiesList& controllers) override;
    void ProcessRootProperties() override;

private:
    CString DirectoryOf(const FOUProperties& reference) const;
};

} // namespace TavSourceCodeStorage
