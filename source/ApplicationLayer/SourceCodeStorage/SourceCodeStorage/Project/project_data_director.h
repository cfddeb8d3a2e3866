#pragma once
// The project container's director and data providers: the director fixes the order in which the
// parts of a project are visited (the element order of the project document), a provider gives each
// part either from the model or from a parsed project document.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_xml_translator.h"

class Project;

namespace TavSourceCodeStorage {

class ProjectDataDirector {
public:
    virtual ~ProjectDataDirector();
    // Root properties, admin info, access info, colour table, application folders, applications,
    // libraries, hardware libraries, controllers, project constants, difference-report settings.
    virtual void Direct();
    virtual void ProcessRootProperties() = 0;
    virtual void ProcessAdminInfo() = 0;
    virtual void ProcessAccessInfo() = 0;
    virtual void ProcessColorTable() = 0;
    virtual void ProcessApplicationFolders() = 0;
    virtual void ProcessApplications() = 0;
    virtual void ProcessLibraries() = 0;
    virtual void ProcessHardwareLibraries() = 0;
    virtual void ProcessControllers() = 0;
    virtual void ProcessProjectConstants() = 0;
    virtual void ProcessDifferenceReportSettings() = 0;
};

// Every getter fills a record the caller owns; list getters empty their list first. The parent is
// the project's identity when a reader asks and zero when the writer does; only the central
// storage's listings use it.
class IProjectDataProvider {
public:
    virtual ~IProjectDataProvider();
    virtual void GetRootProperties(FOURootProperties& properties) = 0;
    virtual void GetAdminInfo(ProjectAdminData& admin) = 0;
    virtual void GetAccessInfo(ProjectAccessData& access) = 0;
    virtual void GetColorTable(ColorTableData& colors) = 0;
    virtual void GetLibraries(FOUPropertiesList& libraries) = 0;
    virtual void GetHardwareLibraries(FOUPropertiesList& libraries) = 0;
    virtual void GetApplicationFolders(const GUID& parent, FolderList& folders) = 0;
    virtual void GetApplications(const GUID& parent, ApplicationPropertiesList& applications) = 0;
    virtual void GetControllers(const GUID& parent, FOUPropertiesList& controllers) = 0;
    virtual void GetProjectConstants(GUID& constants) = 0;
    virtual void GetDifferenceReportSettings(DifferenceReportSettingsData& settings) = 0;
};

// Over the model: the project, the process-wide constraints, compiler settings and colours.
class ProjectDataProvider final : public IProjectDataProvider {
public:
    explicit ProjectDataProvider(Project* project) : m_project(project) {}
    void GetRootProperties(FOURootProperties& properties) override;
    void GetAdminInfo(ProjectAdminData& admin) override;
    void GetAccessInfo(ProjectAccessData& access) override;
    void GetColorTable(ColorTableData& colors) override;
    void GetLibraries(FOUPropertiesList& libraries) override;
    void GetHardwareLibraries(FOUPropertiesList& libraries) override;
    // Depth first, every folder before its children, the root itself left out.
    void GetApplicationFolders(const GUID& parent, FolderList& folders) override;
    void GetApplications(const GUID& parent, ApplicationPropertiesList& applications) override;
    void GetControllers(const GUID& parent, FOUPropertiesList& controllers) override;
    void GetProjectConstants(GUID& constants) override;
    void GetDifferenceReportSettings(DifferenceReportSettingsData& settings) override;

private:
    Project* m_project;
};

// Over a parsed project document. Reading is lenient: a part read only in part logs one warning
// naming the getter, and the record keeps what was read. With documentLists clear, folders,
// applications and controllers come from the central storage's listing instead of the document.
class ProjectXMLDataProvider final : public IProjectDataProvider {
public:
    ProjectXMLDataProvider(const XMLNode& root, bool documentLists);
    void GetRootProperties(FOURootProperties& properties) override;
    void GetAdminInfo(ProjectAdminData& admin) override;
    void GetAccessInfo(ProjectAccessData& access) override;
    void GetColorTable(ColorTableData& colors) override;
    void GetLibraries(FOUPropertiesList& libraries) override;
    void GetHardwareLibraries(FOUPropertiesList& libraries) override;
    void GetApplicationFolders(const GUID& parent, FolderList& folders) override;
    // From the storage: sorted by name, then version, then identity.
    void GetApplications(const GUID& parent, ApplicationPropertiesList& applications) override;
    void GetControllers(const GUID& parent, FOUPropertiesList& controllers) override;
    void GetProjectConstants(GUID& constants) override;
    void GetDifferenceReportSettings(DifferenceReportSettingsData& settings) override;

private:
    // The node at the path below the root; without a root, SourceError E_POINTER.
    XMLNode Select(const char* xpath, const char* method);

    XMLNode m_root;
    uint8_t m_documentLists;
    ProjectXMLTranslator m_translator{true};
};

} // namespace TavSourceCodeStorage
