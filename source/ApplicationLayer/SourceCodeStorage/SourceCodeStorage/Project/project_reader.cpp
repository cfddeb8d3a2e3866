#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"

#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/text/color_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

namespace TavSourceCodeStorage {

namespace {

// The project explorer counts the change; its tree follows on its next refresh.
void ReportToExplorer(FileOrganizationUnit* unit) {
    ProjectViewServices().ReportChange(unit);
}

// Every user colour (100 to 255) of the active table undefined.
void ResetUserColors() {
    ColorTable* table = CopyColorTable();
    if (table == nullptr)
        return;
    for (int32_t number = kFirstUserColor; number < kColorCount; ++number)
        table->entries[number] = ColorEntry{};
    InstallColorTable(table);
}

} // namespace

ProjectReader::ProjectReader(Project* project) : FOUReader(project), m_project(project) {}

ProjectReader::~ProjectReader() = default;

CString ProjectReader::GetUnitName() {
    return m_project->GetName();
}

void ProjectReader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_provider = std::make_unique<ProjectXMLDataProvider>(root, !fromCentralStorage);
}

void ProjectReader::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    m_project->SetName(properties.Name);
    m_project->SetDirectory(FileUtility::mergePaths(
        FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects"), properties.Name));
    m_project->SetBuildVersionText(properties.BuildVersion);
    m_project->SetSaveDate(properties.SaveDate);
}

void ProjectReader::ProcessAdminInfo() {
    ProjectAdminData admin;
    Provider().GetAdminInfo(admin);
    ProjectDocumentServices().SetConstraints(admin.Constraints);
    CompilerSettings::GetInstance().SetAll(admin.CompilerSettings);
}

void ProjectReader::ProcessAccessInfo() {
    ProjectAccessData access;
    Provider().GetAccessInfo(access);
    m_project->SetIdentityGUID(access.Guid);
}

void ProjectReader::ProcessColorTable() {
    ColorTableData colors;
    colors.ColorModel = "HLS";
    Provider().GetColorTable(colors);
    ResetUserColors();
    for (const FixedColorData& fixed : colors.FixedColors)
        SetColor(fixed.Number, fixed.Red, fixed.Green, fixed.Blue);
    for (const BlinkColorData& blink : colors.BlinkColors)
        SetBlinkColor(blink.Number, blink.OnColor, blink.OffColor, blink.OnTime, blink.OffTime, blink.Phase);
    RefreshColors(false);
}

void ProjectReader::ProcessApplicationFolders() {
    FolderList folders;
    Provider().GetApplicationFolders(m_project->GetIdentityGUID(), folders);
    IProjectDocumentServices& services = ProjectDocumentServices();
    ApplicationFolder* root = services.GetRootFolder(*m_project);
    if (root == nullptr)
        return;
    // Folders come parent first: a folder's parent is the folder created last or one of its
    // ancestors. Any other entry is skipped.
    ApplicationFolder* last = nullptr;
    for (const FolderData& folder : folders) {
        ApplicationFolder* parent = nullptr;
        if (folder.Parent == GUID_NULL) {
            parent = root;
        } else {
            for (ApplicationFolder* at = last; at != nullptr && at != root;
                 at = services.GetParentFolder(at)) {
                if (services.GetFolderGUID(at) == folder.Parent) {
                    parent = at;
                    break;
                }
            }
        }
        if (parent == nullptr)
            continue;
        if (ApplicationFolder* created = services.AddSubFolder(parent, folder.Name, folder.Guid))
            last = created;
    }
    services.RefreshFolders(root);
}

void ProjectReader::ProcessApplications() {
    ApplicationPropertiesList applications;
    Provider().GetApplications(m_project->GetIdentityGUID(), applications);
    AddApplications(applications);
}

void ProjectReader::ProcessLibraries() {
    FOUPropertiesList libraries;
    Provider().GetLibraries(libraries);
    AddLibraries(libraries);
}

void ProjectReader::ProcessHardwareLibraries() {
    FOUPropertiesList libraries;
    Provider().GetHardwareLibraries(libraries);
    AddHardwareLibraries(libraries);
}

void ProjectReader::ProcessControllers() {
    FOUPropertiesList controllers;
    Provider().GetControllers(m_project->GetIdentityGUID(), controllers);
    AddControllers(controllers);
}

void ProjectReader::ProcessProjectConstants() {
    GUID constants{};
    Provider().GetProjectConstants(constants);
    m_project->SetSecondaryGUID(constants);
}

void ProjectReader::ProcessDifferenceReportSettings() {
    DifferenceReportSettingsData settings;
    Provider().GetDifferenceReportSettings(settings);
    ProjectDocumentServices().SetDifferenceReportSettings(settings);
}

void ProjectReader::AddLibraries(const FOUPropertiesList& libraries) {
    if (libraries.empty())
        return;
    for (const FOUProperties& reference : libraries) {
        CString name = reference.Name;
        CVersion version = reference.Version;
        ProjectDocumentServices().FindStoredLibrary(reference.Guid, name, version);
        const CString directory =
            reference.FilePath.IsEmpty() ? m_project->GetDirectory() : reference.FilePath;
        LibraryUnit* library = m_project->FindLibraryByGUID(reference.Guid);
        if (library != nullptr) {
            library->SetName(name);
            library->SetDirectory(directory);
        } else {
            library = new LibraryUnit(name.GetString(), directory.GetString());
            library->MarkChanged();
            library->SetIdentityGUID(reference.Guid);
        }
        library->SetVersion(version);
        m_project->InsertLibrary(library);
        ReportToExplorer(library);
    }
    m_unitsRead = true;
}

void ProjectReader::AddHardwareLibraries(const FOUPropertiesList& libraries) {
    if (libraries.empty())
        return;
    for (const FOUProperties& reference : libraries) {
        CString name = reference.Name;
        CVersion version = reference.Version;
        ProjectDocumentServices().FindStoredHWLibrary(reference.Guid, name, version);
        CString directory = m_project->GetDirectory();
        if (!reference.FilePath.IsEmpty()) {
            if (FileUtility::isHWLibrariesPath(reference.FilePath))
                directory = reference.FilePath;
            else
                m_rewriteNeeded = true; // the project's document no longer says where it is
        }
        HWLibraryUnit* library = m_project->FindHWLibraryByGUID(reference.Guid);
        if (library == nullptr) {
            // A library of the same name and version under another identity gives way.
            if (HWLibraryUnit* stale = m_project->FindHWLibraryByNameAndVersion(name.GetString(), version)) {
                TakeOut(stale);
                delete stale;
            }
            library = new HWLibraryUnit(name.GetString(), directory.GetString());
            library->MarkChanged();
            library->SetIdentityGUID(reference.Guid);
        }
        library->SetName(name);
        library->SetDirectory(directory);
        library->SetVersion(version);
        m_project->InsertHWLibrary(library);
        ProjectDocumentServices().InsertHWLibraryItem(library);
        ReportToExplorer(library);
    }
    m_unitsRead = true;
}

ApplicationFolder* ProjectReader::FolderOfApplication(const ApplicationFOUProperties& reference) {
    IProjectDocumentServices& services = ProjectDocumentServices();
    ApplicationFolder* root = services.GetRootFolder(*m_project);
    if (reference.Folder == GUID_NULL || root == nullptr)
        return root;
    // An application whose folder was skipped goes to the root folder.
    ApplicationFolder* found = services.FindFolderByGUID(root, reference.Folder);
    return found != nullptr ? found : root;
}

void ProjectReader::AddApplications(const ApplicationPropertiesList& applications) {
    if (applications.empty())
        return;
    for (const ApplicationFOUProperties& reference : applications) {
        ApplicationFolder* folder = FolderOfApplication(reference);
        auto* application =
            new ApplicationUnit(reference.Name.GetString(), m_project->GetDirectory().GetString());
        application->MarkChanged();
        application->SetVersion(reference.Version);
        application->SetIdentityGUID(reference.Guid);
        m_project->AppendApplication(application, folder);
        ReportToExplorer(application);
    }
    m_unitsRead = true;
}

void ProjectReader::AddControllers(const FOUPropertiesList& controllers) {
    if (controllers.empty())
        return;
    for (const FOUProperties& reference : controllers) {
        auto* controller =
            new ControlSystem(reference.Name.GetString(), m_project->GetDirectory().GetString());
        controller->CreateTaskAndAccessObjects();
        controller->MarkChanged();
        controller->SetVersion(reference.Version);
        controller->SetIdentityGUID(reference.Guid);
        m_project->InsertControlSystem(controller);
        ReportToExplorer(controller);
    }
    m_unitsRead = true;
}

void ProjectTemplateReader::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    m_project->SetBuildVersionText(properties.BuildVersion);
    m_project->SetSaveDate(properties.SaveDate);
}

// ---- Import ----

ProjectImportReader::~ProjectImportReader() = default;

void ProjectImportReader::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    m_project->SetBuildVersionText(properties.BuildVersion);
    m_project->SetSaveDate(properties.SaveDate);
}

CString ProjectImportReader::DirectoryOf(const FOUProperties& reference) const {
    return FileUtility::mergePaths(m_project->GetDirectory(), reference.FilePath);
}

void ProjectImportReader::AddLibraries(const FOUPropertiesList& libraries) {
    for (const FOUProperties& reference : libraries) {
        auto* library = new LibraryUnit(reference.Name.GetString(), DirectoryOf(reference).GetString());
        library->MarkChanged();
        library->SetIdentityGUID(reference.Guid);
        library->SetVersion(reference.Version);
        m_project->InsertLibrary(library);
        ReportToExplorer(library);
    }
}

void ProjectImportReader::AddHardwareLibraries(const FOUPropertiesList& libraries) {
    for (const FOUProperties& reference : libraries) {
        auto* library = new HWLibraryUnit();
        library->SetIdentityGUID(reference.Guid);
        library->SetName(reference.Name);
        library->SetDirectory(DirectoryOf(reference));
        library->SetVersion(reference.Version);
        m_project->InsertHWLibrary(library);
        ProjectDocumentServices().InsertHWLibraryItem(library);
        ReportToExplorer(library);
    }
}

void ProjectImportReader::AddApplications(const ApplicationPropertiesList& applications) {
    for (const ApplicationFOUProperties& reference : applications) {
        ApplicationFolder* folder = FolderOfApplication(reference);
        auto* application =
            new ApplicationUnit(reference.Name.GetString(), DirectoryOf(reference).GetString());
        application->MarkChanged();
        application->SetVersion(reference.Version);
        application->SetIdentityGUID(reference.Guid);
        m_project->AppendApplication(application, folder);
        ReportToExplorer(application);
    }
    if (!applications.empty())
        m_unitsRead = true;
}

void ProjectImportReader::AddControllers(const FOUPropertiesList& controllers) {
    for (const FOUProperties& reference : controllers) {
        auto* controller = new ControlSystem(reference.Name.GetString(), DirectoryOf(reference).GetString());
        controller->CreateTaskAndAccessObjects();
        controller->MarkChanged();
        controller->SetVersion(reference.Version);
        controller->SetIdentityGUID(reference.Guid);
        m_project->InsertControlSystem(controller);
        ReportToExplorer(controller);
    }
    if (!controllers.empty())
        m_unitsRead = true;
}

} // namespace TavSourceCodeStorage
