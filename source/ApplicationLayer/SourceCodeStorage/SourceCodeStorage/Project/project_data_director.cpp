#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_data_director.h"

#include "runtime/base/codepage.h"
#include "runtime/base/version_text.h"
#include "runtime/system/text/color_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsListingFailed = 23001;

void Describe(const FileOrganizationUnit& unit, FOUProperties& properties) {
    properties.Name = unit.GetName();
    properties.Version = unit.GetVersion();
    properties.Guid = unit.GetIdentityGUID();
    properties.FilePath = unit.GetDirectory();
}

template <class Unit> void DescribeList(Unit* first, FOUPropertiesList& list) {
    list.clear();
    for (FileOrganizationUnit* unit = first; unit != nullptr; unit = unit->NextInList())
        Describe(*unit, list.emplace_back());
}

// A listing's failure, raised again under the listing's name.
template <class Call> void Listing(const char* operation, Call call) {
    try {
        call();
    } catch (const SourceError& error) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, " (CStorageInterface::%s)", operation);
        throw SourceError(kIdsListingFailed, CString(), CString(error.what()) + suffix, error, true);
    }
}

} // namespace

// ---- Director ----

ProjectDataDirector::~ProjectDataDirector() = default;

void ProjectDataDirector::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessAccessInfo();
    ProcessColorTable();
    ProcessApplicationFolders();
    ProcessApplications();
    ProcessLibraries();
    ProcessHardwareLibraries();
    ProcessControllers();
    ProcessProjectConstants();
    ProcessDifferenceReportSettings();
}

IProjectDataProvider::~IProjectDataProvider() = default;

// ---- Over the model ----

void ProjectDataProvider::GetRootProperties(FOURootProperties& properties) {
    properties.Name = m_project->GetName();
    properties.SyntaxVersion = CString(std::to_string(kCurrentSyntaxVersion).c_str());
    properties.ProductVersion = GetProductVersionref();
    // The writing system's build, whatever build the project was read with.
    properties.BuildVersion = GetBuildVersionref();
    properties.SaveDate = m_project->GetSaveDate();
    properties.CodePage = SystemAnsiCodePage();
}

void ProjectDataProvider::GetAdminInfo(ProjectAdminData& admin) {
    ProjectDocumentServices().GetConstraints(admin.Constraints);
    admin.CompilerSettings.clear();
    CompilerSettings::GetInstance().GetAll(admin.CompilerSettings);
}

void ProjectDataProvider::GetAccessInfo(ProjectAccessData& access) {
    access.Guid = m_project->GetIdentityGUID();
    access.State = m_project->GetState();
}

void ProjectDataProvider::GetColorTable(ColorTableData& colors) {
    colors.ColorModel = "HLS";
    colors.FixedColors.clear();
    colors.BlinkColors.clear();
    for (int32_t number = kFirstUserColor; number < kColorCount; ++number) {
        if (!IsColorDefined(number))
            continue;
        if (IsBlinkingColor(number)) {
            BlinkColorData& blink = colors.BlinkColors.emplace_back();
            int32_t on = 0, off = 0;
            GetBlinkColor(number, &on, &off, &blink.OnTime, &blink.OffTime, &blink.Phase);
            blink.Number = static_cast<int16_t>(number);
            blink.OnColor = static_cast<int16_t>(on);
            blink.OffColor = static_cast<int16_t>(off);
        } else {
            FixedColorData& fixed = colors.FixedColors.emplace_back();
            fixed.Number = static_cast<int16_t>(number);
            GetColor(number, &fixed.Red, &fixed.Green, &fixed.Blue);
        }
    }
}

void ProjectDataProvider::GetLibraries(FOUPropertiesList& libraries) {
    DescribeList(m_project->FirstLibrary(), libraries);
}

void ProjectDataProvider::GetHardwareLibraries(FOUPropertiesList& libraries) {
    DescribeList(m_project->FirstHWLibrary(), libraries);
}

void ProjectDataProvider::GetApplicationFolders(const GUID&, FolderList& folders) {
    folders.clear();
    IProjectDocumentServices& services = ProjectDocumentServices();
    ApplicationFolder* root = services.GetRootFolder(*m_project);
    if (root == nullptr)
        return;
    std::function<void(ApplicationFolder*)> walk = [&](ApplicationFolder* folder) {
        std::vector<ApplicationFolder*> children;
        services.GetSubFolders(folder, children);
        for (ApplicationFolder* child : children) {
            FolderData& data = folders.emplace_back();
            data.Name = services.GetFolderName(child);
            data.Guid = services.GetFolderGUID(child);
            data.Parent = services.GetFolderGUID(folder);
            walk(child);
        }
    };
    walk(root);
}

void ProjectDataProvider::GetApplications(const GUID&, ApplicationPropertiesList& applications) {
    applications.clear();
    IProjectDocumentServices& services = ProjectDocumentServices();
    for (FileOrganizationUnit* unit = m_project->FirstApplication(); unit != nullptr;
         unit = unit->NextInList()) {
        ApplicationFOUProperties& application = applications.emplace_back();
        Describe(*unit, application);
        ApplicationFolder* folder = services.GetApplicationFolder(static_cast<ApplicationUnit*>(unit));
        application.Folder = folder != nullptr ? services.GetFolderGUID(folder) : GUID{};
    }
}

void ProjectDataProvider::GetControllers(const GUID&, FOUPropertiesList& controllers) {
    DescribeList(m_project->FirstControlSystem(), controllers);
}

void ProjectDataProvider::GetProjectConstants(GUID& constants) {
    // The project's second identity is that of its project-constants document.
    constants = m_project->GetSecondaryGUID();
}

void ProjectDataProvider::GetDifferenceReportSettings(DifferenceReportSettingsData& settings) {
    ProjectDocumentServices().GetDifferenceReportSettings(settings);
}

// ---- Over a parsed document ----

ProjectXMLDataProvider::ProjectXMLDataProvider(const XMLNode& root, bool documentLists)
    : m_root(root), m_documentLists(documentLists) {}

XMLNode ProjectXMLDataProvider::Select(const char* xpath, const char* method) {
    if (!m_root)
        throw SourceError(E_POINTER, kIdsSourceRead, __FILE__, method, __LINE__, CString(),
                          CString("No stored document has been read."), false);
    return xpath == nullptr ? m_root : m_root.SelectSingleNode(xpath);
}

#define TAV_PROJECT_GETTER(name) "TavSourceCodeStorage::ProjectXMLDataProvider::" name

void ProjectXMLDataProvider::GetRootProperties(FOURootProperties& properties) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetRootProperties");
    if (!m_translator.TranslateRootProperties(Select(nullptr, method), properties))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetAdminInfo(ProjectAdminData& admin) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetAdminInfo");
    if (!m_translator.TranslateAdminInfo(Select("./tav:ProjectAdminInfo", method), admin))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetAccessInfo(ProjectAccessData& access) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetAccessInfo");
    if (!m_translator.TranslateAccessInfo(Select("./tav:AccessInfo", method), access))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetColorTable(ColorTableData& colors) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetColorTable");
    if (!m_translator.TranslateColorTable(Select("./tav:ColorTable", method), colors))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetLibraries(FOUPropertiesList& libraries) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetLibraries");
    if (!m_translator.TranslateUnitReferences(Select("./tav:Libraries", method), libraries))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetHardwareLibraries(FOUPropertiesList& libraries) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetHardwareLibraries");
    if (!m_translator.TranslateUnitReferences(Select("./tav:HardwareLibraries", method), libraries))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetApplicationFolders(const GUID& parent, FolderList& folders) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetApplicationFolders");
    folders.clear();
    if (!m_documentLists) {
        std::list<StoredFolderRecord> stored;
        Listing("ListFolders", [&] { CStorageInterface::Instance().ListFolders(0, parent, stored); });
        for (const StoredFolderRecord& record : stored)
            folders.push_back({record.name, record.guid, record.parent});
        return;
    }
    if (!m_translator.TranslateApplicationFolders(Select("./tav:Applications", method), folders))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetApplications(const GUID& parent, ApplicationPropertiesList& applications) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetApplications");
    applications.clear();
    if (!m_documentLists) {
        std::list<StoredUnitRecord> stored;
        Listing("ListApplications", [&] { CStorageInterface::Instance().ListApplications(parent, stored); });
        for (const StoredUnitRecord& record : stored) {
            ApplicationFOUProperties& application = applications.emplace_back();
            application.Name = record.name;
            application.Guid = record.guid;
            application.Folder = record.folder;
        }
        applications.sort([](const FOUProperties& a, const FOUProperties& b) { return a.IsLess(b); });
        return;
    }
    if (!m_translator.TranslateApplications(Select("./tav:Applications", method), applications))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetControllers(const GUID& parent, FOUPropertiesList& controllers) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetControllers");
    controllers.clear();
    if (!m_documentLists) {
        std::list<StoredUnitRecord> stored;
        Listing("ListControllers", [&] { CStorageInterface::Instance().ListControllers(parent, stored); });
        for (const StoredUnitRecord& record : stored) {
            FOUProperties& controller = controllers.emplace_back();
            controller.Name = record.name;
            controller.Guid = record.guid;
        }
        controllers.sort([](const FOUProperties& a, const FOUProperties& b) { return a.IsLess(b); });
        return;
    }
    if (!m_translator.TranslateUnitReferences(Select("./tav:Controllers", method), controllers))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetProjectConstants(GUID& constants) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetProjectConstants");
    if (!m_translator.TranslateProjectConstants(Select("./tav:ProjectSourceBlocks/tav:PRCRef", method),
                                                constants))
        LogIncompleteAttributes(method);
}

void ProjectXMLDataProvider::GetDifferenceReportSettings(DifferenceReportSettingsData& settings) {
    constexpr const char* method = TAV_PROJECT_GETTER("GetDifferenceReportSettings");
    if (!m_translator.TranslateDifferenceReportSettings(Select("./tav:DifferenceReportSettings", method),
                                                        settings))
        LogIncompleteAttributes(method);
}

#undef TAV_PROJECT_GETTER

} // namespace TavSourceCodeStorage
