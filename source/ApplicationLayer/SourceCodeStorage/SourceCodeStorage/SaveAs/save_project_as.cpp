#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SaveAs/save_project_as.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/latest_markers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kProjectExtension[] = ".prj";
constexpr uint32_t kIdsOverwriteQuestion = 10101;
constexpr uint32_t kIdsInvalidNameCaption = 20164;
constexpr uint32_t kIdsLibrariesLeftBehind = 20275;
constexpr uint32_t kIdsInvalidName = 20280;
constexpr uint32_t kIdsLibrary = 20322;
constexpr uint32_t kIdsDirectory = 20354;
constexpr uint32_t kIdsOverwriteCaption = 20456;
constexpr uint32_t kIdsAllFiles = 20673;
constexpr uint32_t kIdsProjectFiles = 61448;
constexpr uint32_t kIdsSavingSection = 61450;
constexpr uint32_t kIdsLibrariesCaption = 61451;
constexpr uint32_t kIdsOverwriteProject = 61452;
// File attribute codes of the file utilities.
constexpr int kHiddenAttribute = 2;
constexpr int kReadOnlyAttribute = 3;

CString SaveAsText(uint32_t id) {
    return CString(platform::ui::LoadResourceString(id));
}

UnitFolderFacts FactsOf(const ApplicationUnit& application, const CString& directory) {
    UnitFolderFacts facts;
    facts.unit.isApplication = true;
    facts.unit.name = application.GetName();
    facts.unit.major = application.GetVersion().GetMajor();
    facts.unit.minor = application.GetVersion().GetMinor();
    facts.unit.build = application.GetVersion().GetBuild();
    facts.directory = directory;
    return facts;
}

CString LeftBehindLine(const FileOrganizationUnit& library) {
    return "   " + SaveAsText(kIdsLibrary) + ": " + library.GetName() + ", " + SaveAsText(kIdsDirectory) + ": " +
           library.GetDirectory() + "\n";
}

bool StartsWith(const CString& text, const char* prefix) {
    return text.Left(static_cast<int>(std::strlen(prefix))).CompareNoCase(prefix) == 0;
}

} // namespace

HRESULT SourceProjectWrite::WriteWholeProject(Project& project) {
    return m_storage.WriteProject(&project, true);
}

bool SaveProjectAsCommand::Run() {
    m_currentFolder = FileUtility::mergePaths(FileUtility::getProjectDirectory(), m_project.GetDirectory());
    CString name;
    CString folder;
    if (!AskNameAndFolder(name, folder))
        return false;
    return SaveProjectAs(name, folder);
}

bool SaveProjectAsCommand::AskNameAndFolder(CString& name, CString& folder) {
    name.Empty();
    folder.Empty();
    const CString filter = SaveAsText(kIdsProjectFiles) + " (*.prj)|*.prj|" + SaveAsText(kIdsAllFiles) + " (*.*)|*.*||";
    return m_services.AskSaveAs(filter, FileUtility::getProjectDirectory(), name, folder);
}

bool SaveProjectAsCommand::SaveProjectAs(CString name, CString folder) {
    // ".prj" alone stays a name, and fails the name test.
    if (name.GetLength() > 4 && name.Right(4) == kProjectExtension)
        name = name.Left(name.GetLength() - 4);
    if (!m_services.IsValidObjectName(name)) {
        StorageMessageBox(SaveAsText(kIdsInvalidName) + " '" + name + "'!", SaveAsText(kIdsInvalidNameCaption),
                          platform::ui::kMbOk | platform::ui::kMbIconError);
        return false;
    }
    if (FileUtility::exists(FileUtility::mergePaths(folder, name + kProjectExtension))) {
        // No is the default: without a user to answer, nothing is overwritten.
        const int answer = StorageMessageBox(
            SaveAsText(kIdsOverwriteQuestion) + " " + SaveAsText(kIdsOverwriteProject) + "?", SaveAsText(kIdsOverwriteCaption),
            platform::ui::kMbYesNo | platform::ui::kMbIconWarning | platform::ui::kMbDefButton2);
        if (answer != platform::ui::kIdYes) {
            mPrintEx(0, 0, 0, "Save Project As: Aborted by user, project will not be overwritten.\n");
            return false;
        }
    }

    const CString oldName = m_project.GetName();
    const CString oldDirectory = m_project.GetDirectory();
    const CString newDirectory = FileUtility::mergePaths(FileUtility::getProjectDirectory(), folder);
    mPrint(0, "Save Project As: Saving project '%s' as '%s' in directory '%s'\n", oldName.GetString(),
           name.GetString(), newDirectory.GetString());
    m_services.NewMessageSection(FillResourceText(kIdsSavingSection, {oldName, name, folder}));

    for (FileOrganizationUnit* unit = m_project.FirstApplication(); unit != nullptr;
         unit = unit->NextInList()) {
        auto* application = static_cast<ApplicationUnit*>(unit);
        CopyColdRetainFiles(*application, newDirectory, oldDirectory);
        application->MarkChanged();
        application->SetDirectory(newDirectory);
    }
    for (FileOrganizationUnit* unit = m_project.FirstControlSystem(); unit != nullptr;
         unit = unit->NextInList()) {
        unit->MarkChanged();
        unit->SetDirectory(newDirectory);
    }
    m_project.MarkChanged();
    m_project.SetName(name);
    m_project.SetDirectory(newDirectory);
    const HRESULT written = m_writer.WriteWholeProject(m_project);
    m_services.RefreshProjectViews();

    CString libraries;
    for (FileOrganizationUnit* unit = m_project.FirstLibrary(); unit != nullptr; unit = unit->NextInList()) {
        auto* library = static_cast<LibraryUnit*>(unit);
        if (!library->IsInternalLibrary() && !StartsWith(library->GetDirectory(), "Libraries:"))
            libraries += LeftBehindLine(*library);
    }
    CString hwLibraries;
    for (FileOrganizationUnit* unit = m_project.FirstHWLibrary(); unit != nullptr; unit = unit->NextInList())
        if (!StartsWith(unit->GetDirectory(), "HWLibraries:"))
            hwLibraries += LeftBehindLine(*unit);
    if (!libraries.IsEmpty() || !hwLibraries.IsEmpty()) {
        mPrintEx(
            0, 0, 0,
            ("Save Project As: Libraries needs to be copied to the new location when moving the project: \n" +
             libraries + "\n" + hwLibraries)
                .GetString());
        StorageMessageBox(SaveAsText(kIdsLibrariesLeftBehind) + libraries + hwLibraries, SaveAsText(kIdsLibrariesCaption),
                          platform::ui::kMbOk | platform::ui::kMbIconInformation);
    }
    return SUCCEEDED(written);
}

bool SaveProjectAsCommand::CopyColdRetainFiles(ApplicationUnit& application, const CString& newDirectory,
                                               const CString& oldDirectory) {
    (void)oldDirectory;
    const CString oldOutputFolder =
        GetCompilerOutputFolder(FactsOf(application, application.GetDirectory()), true);
    const UnitFolderFacts newFacts = FactsOf(application, newDirectory);
    if (!FileUtility::exists(oldOutputFolder))
        return true;
    CString workplace;
    if (!ReadLatestColdRetain(oldOutputFolder, workplace))
        return false;
    workplace.Trim();
    // A marker names a workplace folder beside the others, nothing elsewhere.
    if (workplace.IsEmpty() || workplace.FindOneOf("/\\") >= 0 || workplace == ".." || workplace == ".")
        return false;
    const CString source = FileUtility::mergePaths(oldOutputFolder, workplace);
    const CString target = GetWorkplaceOutputFolder(newFacts, true);
    FileUtility::createDirectoryPath(target);
    bool attributesCleared = true;
    bool bothCopied = true;
    for (const char* extension : {".crv", ".crs"}) {
        const CString file = application.GetName() + extension;
        if (FAILED(FileUtility::copyFile(source, target, file))) {
            bothCopied = false;
            continue;
        }
        attributesCleared = FileUtility::setFileAttribute(target, file, kReadOnlyAttribute, false) &&
                            FileUtility::setFileAttribute(target, file, kHiddenAttribute, false) &&
                            attributesCleared;
    }
    if (bothCopied)
        WriteLatestColdRetain(newFacts, true);
    return attributesCleared;
}

} // namespace TavSourceCodeStorage
