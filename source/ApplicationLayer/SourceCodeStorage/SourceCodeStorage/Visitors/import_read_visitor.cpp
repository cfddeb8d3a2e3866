// The read half of the import: the project and its units from the project folder into the model, the
// side files into the staging folder, and the decision which libraries come from the central storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_visitors.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/guid.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kImportReadFile[] = "ImportReadVisitor";
constexpr HRESULT kImportUserAbort = static_cast<HRESULT>(0x80004004);
constexpr uint32_t kIdsImportCaption = 10071;
constexpr uint32_t kIdsInternalUnderOtherName = 10187;
constexpr uint32_t kIdsLibraryNameTaken = 10188;
constexpr uint32_t kIdsImportFilesCopy = 23038;
constexpr char kColdRetainMarker[] = "LatestColdRetain.ip";

// The same folder, whatever separators and trailing separators it is written with.
bool IsSameImportFolder(const CString& a, const CString& b) {
    std::string x = FileUtility::mergePaths(a, "\\").str();
    std::string y = FileUtility::mergePaths(b, "\\").str();
    for (std::string* text : {&x, &y})
        for (char& c : *text)
            if (c == '/')
                c = '\\';
    return CString(x.c_str()).CompareNoCase(y.c_str()) == 0;
}

// The "InternalLibrary" flag of the document the central storage holds for the unit; false when it
// cannot be read.
bool StoredLibraryIsInternal(FileOrganizationUnit* unit, bool hardware) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool former = storage.StorageReadForced;
    storage.StorageReadForced = true;
    CString value;
    try {
        FOUSourceCodeReader reader(unit);
        reader.ReadAndParse();
        reader.GetAttribute(hardware ? "./tav:HardwareLibraryAdminInfo" : "./tav:LibraryAdminInfo",
                            "InternalLibrary", value);
    } catch (const SourceError&) {
        value.Empty();
    }
    storage.StorageReadForced = former;
    return value == "1" || value.CompareNoCase("true") == 0;
}

// The folder beneath folder that holds the cold-retain marker; folder itself when none does.
CString ColdRetainFolder(const CString& folder) {
    if (FileUtility::existsIn(folder, kColdRetainMarker))
        return folder;
    std::vector<CString> children;
    FileUtility::findFiles(folder, "*", true, false, children);
    for (const CString& child : children) {
        const CString below = FileUtility::mergePaths(folder, child);
        if (FileUtility::existsIn(below, kColdRetainMarker))
            return below;
    }
    return folder;
}

} // namespace

ImportReadVisitor::ImportReadVisitor(const CString& importFolder, Project* current)
    : ReadSourceCodeVisitor(current), m_strImportFolder(importFolder) {
    // Every unit is read on the calling thread, one after the other.
    m_bParallel = false;
}

ImportReadVisitor::~ImportReadVisitor() = default;

bool ImportReadVisitor::IsMarkedForImport(const FileOrganizationUnit* unit) const {
    return unit != nullptr && m_importMarks.count(unit->GetIdentityGUID()) != 0;
}

std::unique_ptr<FOUReader> ImportReadVisitor::CreateProjectReader(Project* project) {
    return std::make_unique<ProjectImportReader>(project);
}

void ImportReadVisitor::VisitProject(Project* project) {
    // The project document lies in the import folder; the units' directories follow from it.
    project->SetDirectory(m_strImportFolder);
    try {
        ReadSourceCodeVisitor::VisitProject(project);
    } catch (const SourceCodeVersionError& error) {
        throw SourceCodeVersionError(error);
    } catch (const SourceError& error) {
        throw SourceError(error);
    }
    project->SetDirectory(m_strImportFolder);
}

ImportReadVisitor::ImportDecision ImportReadVisitor::DecideImport(FileOrganizationUnit* unit, bool hardware) {
    SourceStorageServices& services = SourceStorageServices::Instance();
    CString storedName;
    CVersion storedVersion;
    const bool found = hardware
                           ? services.FindHWLibraryByGuid(unit->GetIdentityGUID(), storedName, storedVersion)
                           : services.FindLibraryByGuid(unit->GetIdentityGUID(), storedName, storedVersion);
    const CString caption = platform::ui::LoadResourceString(kIdsImportCaption);
    if (found) {
        const bool internal = StoredLibraryIsInternal(unit, hardware);
        if (storedName == unit->GetName())
            return ImportDecision::UseStored;
        if (internal) {
            const int answer =
                StorageMessageBox(FillResourceText(kIdsInternalUnderOtherName, {unit->GetName()}), caption,
                                  platform::ui::kMbOkCancel | platform::ui::kMbIconWarning);
            return answer == platform::ui::kIdCancel ? ImportDecision::Abort : ImportDecision::UseStored;
        }
    }
    if (!SourceStorageServices::LibraryNameExistsInVorl(unit->GetName()))
        return ImportDecision::Import;
    const CString text = hardware ? unit->GetName() + " already exists in Vorl.\nMigration will be aborted."
                                  : FillResourceText(kIdsLibraryNameTaken, {unit->GetName()});
    StorageMessageBox(text, caption, platform::ui::kMbOk | platform::ui::kMbIconError);
    return ImportDecision::Abort;
}

template <class Work>
void ImportReadVisitor::VisitLibraryUnit(FileOrganizationUnit* unit, bool hardware, Work visit) {
    const ImportDecision decision = DecideImport(unit, hardware);
    if (decision == ImportDecision::Abort)
        throw SourceError(kImportUserAbort, kIdsSourceRead, kImportReadFile,
                          hardware ? "TavSourceCodeStorage::ImportReadVisitor::VisitHWLibrary"
                                   : "TavSourceCodeStorage::ImportReadVisitor::VisitLibrary",
                          __LINE__, unit->GetNamedVersion(), CString("User abort"), hardware);
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool former = storage.StorageReadForced;
    if (decision == ImportDecision::Import)
        m_importMarks.insert(unit->GetIdentityGUID());
    else
        storage.StorageReadForced = true; // the central storage's copy, not the folder's
    try {
        visit();
    } catch (...) {
        storage.StorageReadForced = former;
        throw;
    }
    storage.StorageReadForced = former;
}

void ImportReadVisitor::VisitLibrary(LibraryUnit* library) {
    VisitLibraryUnit(library, false, [&] { ReadSourceCodeVisitor::VisitLibrary(library); });
    if (!library->IsSystemLibrary())
        library->SetDirectory(m_strImportFolder);
}

void ImportReadVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    VisitLibraryUnit(library, true, [&] { ReadSourceCodeVisitor::VisitHWLibrary(library); });
    if (library->IsInstallationLibrary())
        return;
    const CString folderName = library->GetPrefixedFileName();
    const CString source = FileUtility::mergePaths(library->GetDirectory(), folderName);
    const CString target = FileUtility::mergePaths(m_strImportFolder, folderName);
    if (IsMarkedForImport(library) && FileUtility::existsIn(library->GetDirectory(), folderName) &&
        !IsSameImportFolder(source, target)) {
        CString errorText;
        const HRESULT hr = FileUtility::copyDirectory(source, target, true, errorText);
        if (FAILED(hr))
            throw SourceError(hr, kIdsImportFilesCopy, kImportReadFile,
                              "TavSourceCodeStorage::ImportReadVisitor::VisitHWLibrary", __LINE__,
                              source + " -> " + target, errorText, true);
    }
    library->SetDirectory(m_strImportFolder);
}

void ImportReadVisitor::VisitApplication(ApplicationUnit* application) {
    ReadSourceCodeVisitor::VisitApplication(application);
    const CString folder =
        FileUtility::mergePaths(application->GetDirectory(), application->GetPrefixedFileName());
    if (FileUtility::exists(folder)) {
        const CString from = ColdRetainFolder(folder);
        if (!IsSameImportFolder(from, m_strImportFolder))
            for (const char* extension : {".crv", ".crs"}) {
                const CString name = application->GetName() + extension;
                if (FileUtility::existsIn(from, name))
                    FileUtility::copyFile(from, m_strImportFolder, name);
            }
    }
    application->SetDirectory(m_strImportFolder);
}

void ImportReadVisitor::VisitControlSystem(ControlSystem* controller) {
    ReadSourceCodeVisitor::VisitControlSystem(controller);
    controller->SetDirectory(m_strImportFolder);
}

bool ImportReadVisitor::Visit(CC_Objects::IHWUnit* visited) {
    const bool children = ReadSourceCodeVisitor::Visit(visited);
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    ControlSystem* controller = unit->GetControlSystem();
    if (controller == nullptr)
        return children;
    CString guidText;
    XMLUtility::GuidToString(unit->GetHWUnitGuid(), guidText);
    const CString controllerFolder =
        FileUtility::mergePaths(controller->GetDirectory(), controller->GetPrefixedFileName());
    const CString source = FileUtility::mergePaths(controllerFolder, guidText);
    const CString target = FileUtility::mergePaths(
        FileUtility::mergePaths(m_strImportFolder, controller->GetPrefixedFileName()), guidText);
    if (FileUtility::exists(source) && !IsSameImportFolder(source, target))
        FileUtility::copyDirectory(source, target, true);
    return children;
}

void ImportReadVisitor::ListHWUnitChildren(CCO_HWUnit* unit, bool& changed) {
    ListHWUnitChildrenFromDocument(unit, changed);
}

void ImportReadVisitor::HandleHWFileObject(HWFileObject* file) {
    // An imported library's files come from the folder and go to the file store with the write.
    if (IsMarkedForImport(file->GetHWLibrary())) {
        file->SetNew(true);
        return;
    }
    ReadSourceCodeVisitor::HandleHWFileObject(file);
}

} // namespace TavSourceCodeStorage
