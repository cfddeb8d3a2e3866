// The storage services' checks and queries: names and identities taken in the central storage,
// stored instances the open project does not hold, released libraries that use unreleased ones,
// identity conflicts of a unit with the open project, and a project document's name and identity.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_peek.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/guid_conflict_visitor.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <atomic>
#include <memory>
#include <set>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsCheckingIdentities = 10203;
constexpr uint32_t kIdsReleasedUsesUnreleased = 20585;
constexpr int16_t kVariantTrue = -1;

std::atomic<GuidConflictDialog> gConflictDialog{nullptr};

using NameQuestion = HRESULT (INyCrossEnvironmentLookup::*)(const std::u16string&, int16_t*);

// When in doubt the name counts as taken, so that nobody makes a duplicate because the platform could
// not be asked.
bool NameTaken(const CString& text, const char* operation, const char* method, NameQuestion question) {
    CStorageInterface& storage = CStorageInterface::Instance();
    ComPtr<INyCrossEnvironmentLookup> lookup;
    HRESULT hr = E_FAIL;
    try {
        hr = storage.GetINyCrossEnvironmentLookup(lookup.ReleaseAndGetAddressOf());
    } catch (const SourceError& error) {
        hr = error.GetCode();
    }
    if (FAILED(hr) || !lookup) {
        mPrint(
            1,
            "SourceCodeServices::%s: Failed to aquire reference to Cross Environment Lookup. Error code: %X. "
            "Message: %s",
            operation, static_cast<uint32_t>(hr), storage.GetLastErrorText().GetString());
        return true;
    }
    int16_t exists = kVariantTrue;
    hr = (lookup.Get()->*question)(AnsiToUtf16(text.str()), &exists);
    if (FAILED(hr)) {
        mPrint(
            1,
            "SourceCodeServices::%s: An error occured while calling %s method. Error code: %X. Message: %s",
            operation, method, static_cast<uint32_t>(hr), NyErrorDescription().c_str());
        return true;
    }
    return exists == kVariantTrue;
}

// Whether the open project holds every instance the storage lists for the type.
HRESULT ForeignInstancesOf(ObjType* type, bool& foreign, CString& message) {
    std::vector<GUID> stored;
    CStorageInterface& storage = CStorageInterface::Instance();
    HRESULT hr = storage.GetPOUTypeInstances(type->GUIDRef(), stored);
    if (FAILED(hr)) {
        message = storage.GetLastErrorText();
        return hr;
    }
    foreign = false;
    message.Empty();
    std::set<GUID, GuidLess> held;
    for (ObjInst* instance = type->FirstInstance(); instance != nullptr; instance = instance->NextInChain())
        held.insert(static_cast<POUInst*>(instance)->GetInstGUID());
    for (const GUID& guid : stored)
        if (held.count(guid) == 0) {
            foreign = true;
            break;
        }
    return S_OK;
}

// Reads the project document for its name and identity; a reader failure passes.
void PeekIdentity(Project* project, ProjectIdentity& identity) {
    ProjectDocumentPeek peek(project);
    peek.ReadContent();
    peek.CloseDocument();
    identity.name = peek.Name;
    identity.guid = peek.Guid;
}

constexpr uint32_t kIdsOldHighIntegrityBuild = 19215;
constexpr uint32_t kIdsOldHighIntegrityBuildCaption = 20456;
constexpr int32_t kHighIntegrityAppType = 3;
constexpr int32_t kCompilerTest51AppType = 5;

// The build version the unit's stored document carries; empty when it cannot be read.
CString StoredBuildVersion(FileOrganizationUnit* unit) {
    try {
        FOUSourceCodeReader reader(unit);
        reader.ReadAndParse();
        return reader.HasDocument() ? reader.GetBuildVersion() : CString();
    } catch (const SourceError&) {
        return CString();
    }
}

// A compiler-test reference application of the templates, read from its file when it is there.
CString ReferenceBuildVersion(const CString& folder, const char* name) {
    std::unique_ptr<ApplicationUnit> reference(new ApplicationUnit(name, folder.GetString()));
    if (!FileUtility::existsIn(reference->GetSourceCodePath(), reference->GetFileNameWithExtension()))
        return CString();
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool former = storage.TemplateReadInProgress;
    storage.TemplateReadInProgress = true;
    const CString version = StoredBuildVersion(reference.get());
    storage.TemplateReadInProgress = former;
    return version;
}

} // namespace

void SetGuidConflictDialog(GuidConflictDialog dialog) {
    NoteHookSlot("SetGuidConflictDialog", dialog != nullptr);
    gConflictDialog = dialog;
}

bool SourceStorageServices::ProjectNameExistsInVorl(const CString& name) {
    return !name.IsEmpty() && NameTaken(name, "ProjectNameExistsInVorl", "ProjectNameExists",
                                        &INyCrossEnvironmentLookup::ProjectNameExists);
}

bool SourceStorageServices::LibraryNameExistsInVorl(const CString& name) {
    return !name.IsEmpty() && NameTaken(name, "LibraryNameExistsInVorl", "LibraryNameExists",
                                        &INyCrossEnvironmentLookup::LibraryNameExists);
}

bool SourceStorageServices::LibraryNameAndVersionExistsInVorl(const CString& name, const CVersion& version) {
    return !name.IsEmpty() &&
           NameTaken(name + " " + version.ToString(), "LibraryNameAndVersionExistsInVorl",
                     "LibraryVersionNameExists", &INyCrossEnvironmentLookup::LibraryVersionNameExists);
}

bool SourceStorageServices::GuidExistsInStorage(const GUID& guid) {
    if (GuidIsNull(guid) || IsTransactionStorageActive())
        return false;
    ComPtr<INyStorage> storage;
    try {
        CStorageInterface::Instance().GetINyStorage(storage.ReleaseAndGetAddressOf());
    } catch (const SourceError&) {
        return false;
    }
    int32_t result = NY_CHECK_OTHER_PATH;
    GUID storedGuid{};
    std::u16string storedPath;
    HRESULT hr = storage->CheckGuidAndPath(guid, std::u16string(), &result, &storedGuid, &storedPath);
    if (FAILED(hr)) {
        mPrint(2, "Calling CheckGuidAndPath in NyStorage failed. Error code: %X. Native message: %s",
               static_cast<uint32_t>(hr), NyErrorDescription().c_str());
        return false;
    }
    return result != NY_CHECK_PATH_ONLY && result != NY_CHECK_NOT_FOUND;
}

HRESULT SourceStorageServices::IsHardwareTypeUsed(const GUID& type, bool& used, CString& message) {
    CStorageInterface& storage = CStorageInterface::Instance();
    HRESULT hr = storage.IsHardwareTypeUsed(type, used);
    if (FAILED(hr))
        message = storage.GetLastErrorText();
    return hr;
}

HRESULT SourceStorageServices::IsPOUTypeUsed(const GUID& type, bool& used, CString& message) {
    CStorageInterface& storage = CStorageInterface::Instance();
    HRESULT hr = storage.IsPOUTypeUsed(type, used);
    if (FAILED(hr))
        message = storage.GetLastErrorText();
    return hr;
}

HRESULT SourceStorageServices::TypeHasForeignInstances(POUType* type, bool& foreign, CString& message) {
    if (type == nullptr)
        return E_POINTER;
    return ForeignInstancesOf(type, foreign, message);
}

HRESULT SourceStorageServices::LibraryHasForeignInstances(SourceCodeUnit* unit, bool& foreign,
                                                          CString& message) {
    foreign = false;
    if (unit == nullptr)
        return E_POINTER;
    for (int32_t kind : {3, 1, 2})
        for (ObjType* type = unit->FirstObjTypeOfKind(kind); type != nullptr && !foreign;
             type = static_cast<ObjType*>(SuccElem(type))) {
            HRESULT hr = ForeignInstancesOf(type, foreign, message);
            if (FAILED(hr))
                return hr;
        }
    return S_OK;
}

void SourceStorageServices::HWLibraryHasForeignInstances(HWLibraryUnit* library, bool& foreign,
                                                         CString& message) {
    foreign = false;
    if (library == nullptr)
        return;
    CStorageInterface& storage = CStorageInterface::Instance();
    for (void* e = First(library->HWTypeList()); e != nullptr && !foreign; e = SuccElem(e)) {
        const auto* type = static_cast<const HWType*>(e);
        std::vector<GUID> stored;
        if (FAILED(storage.GetHWTypeInstances(type->GetGuidValue(), stored))) {
            message = storage.GetLastErrorText();
            return;
        }
        HWUnitReferenceList units;
        type->GetHWUnits(units);
        std::set<GUID, GuidLess> held;
        for (CC_Objects::IHWUnit* unit : units)
            if (unit != nullptr)
                held.insert(unit->GetHWUnitGuid());
        for (const GUID& guid : stored)
            if (held.count(guid) == 0) {
                foreign = true;
                break;
            }
    }
}

void SourceStorageServices::CheckReleasedLibraryReferences(Project* project) {
    if (project == nullptr)
        return;
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(SuccElem(library))) {
        if (library->GetState() != kUnitReleased)
            continue;
        bool unreleased = false;
        for (LibraryRef* ref = library->FirstLibraryReference(); ref != nullptr && !unreleased;
             ref = static_cast<LibraryRef*>(SuccElem(ref))) {
            const LibraryUnit* used = ref->GetTarget();
            unreleased = used != nullptr && used->GetState() != kUnitReleased;
        }
        if (!unreleased)
            continue;
        StorageMessageBox(FillResourceText(kIdsReleasedUsesUnreleased, {library->GetName()}),
                          CString(platform::ui::LoadResourceString(kIdsWarning)) + " - " + library->GetName(),
                          platform::ui::kMbOk | platform::ui::kMbIconWarning);
    }
}

bool SourceStorageServices::ResolveGuidConflicts(FileOrganizationUnit* unit, bool withoutAsking,
                                                 uintptr_t parentWindow) {
    if (unit == nullptr)
        return true;
    ReportStorageMessage(kIdsCheckingIdentities, "");
    GuidConflictVisitor visitor;
    unit->Accept(visitor);
    if (visitor.GetConflictCount() == 0)
        return true;
    if (!withoutAsking) {
        std::vector<CString> objects, clashes;
        visitor.GetConflicts(objects, clashes);
        GuidConflictDialog dialog = gConflictDialog.load();
        if (dialog == nullptr || !dialog(clashes, objects, parentWindow))
            return false;
    }
    visitor.ResolveConflicts();
    return true;
}

bool SourceStorageServices::CheckGuidConflicts(FileOrganizationUnit* unit, bool ask) {
    if (unit == nullptr)
        return true;
    GuidConflictVisitor visitor;
    unit->Accept(visitor);
    if (visitor.GetConflictCount() == 0)
        return true;
    std::vector<CString> objects, clashes;
    visitor.GetConflicts(objects, clashes);
    for (size_t i = 0; i < objects.size() && i < clashes.size(); ++i)
        mPrint(1, "Identity conflict in %s: %s and %s", unit->GetName().GetString(), objects[i].GetString(),
               clashes[i].GetString());
    if (!ask)
        return true;
    GuidConflictDialog dialog = gConflictDialog.load();
    return dialog != nullptr && dialog(clashes, objects, 0);
}

bool SourceStorageServices::ReadProjectIdentity(Project* project, ProjectIdentity& identity) {
    if (project == nullptr)
        return false;
    PeekIdentity(project, identity);
    return true;
}

void SourceStorageServices::ReadProjectIdentityByGuid(const GUID& guid, ProjectIdentity& identity) {
    auto project = std::make_unique<Project>("", "");
    project->SetIdentityGUID(guid);
    PeekIdentity(project.get(), identity);
}

void SourceStorageServices::ReadProjectIdentityFromFile(const CString& path, const CString& folder,
                                                        ProjectIdentity& identity) {
    CString pathFolder, name, extension;
    SplitFilePath(path, pathFolder, name, extension);
    if (extension.CompareNoCase("prj") != 0)
        return;
    auto project = std::make_unique<Project>(name.GetString(), folder.GetString());
    CStorageInterface& storage = CStorageInterface::Instance();
    storage.TemplateReadInProgress = true;
    try {
        PeekIdentity(project.get(), identity);
    } catch (...) {
        storage.TemplateReadInProgress = false;
        throw;
    }
    storage.TemplateReadInProgress = false;
}

HRESULT SourceStorageServices::ReadProjectFileLibraries(const CString& projectFile,
                                                        std::list<FOUProperties>& libraries,
                                                        std::list<FOUProperties>& hardwareLibraries) {
    CString folder, name, extension;
    SplitFilePath(projectFile, folder, name, extension);
    auto project = std::make_unique<Project>(name.GetString(), folder.GetString());
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool former = storage.TemplateReadInProgress;
    storage.TemplateReadInProgress = true;
    HRESULT result = S_OK;
    try {
        ProjectDocumentPeek peek(project.get());
        peek.ReadContent();
        peek.CloseDocument();
        libraries = std::move(peek.Libraries);
        hardwareLibraries = std::move(peek.HardwareLibraries);
    } catch (const SourceError& error) {
        result = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
    storage.TemplateReadInProgress = former;
    return result;
}

bool SourceStorageServices::IsProjectBackupMarked(const CString& fileName, const CString& folder) {
    const int stop = fileName.ReverseFind('.');
    const CString marker = (stop < 0 ? fileName : fileName.Left(stop)) + ".txt";
    if (!FileUtility::existsIn(folder, marker))
        return false;
    std::string text;
    if (FAILED(FileUtility::readFile(folder, fileName, text, 0)))
        return false;
    return text.rfind("BackupOfProject", 0) == 0;
}

int32_t SourceStorageServices::CompareBuildVersions(const CString& a, const CString& b) {
    return CBuildVersion::CompareVersionTexts(a, b);
}

bool SourceStorageServices::CheckHighIntegrityBuildVersions(ControlSystem* controller) {
    std::vector<ApplicationUnit*> applications;
    if (controller != nullptr)
        for (FOURef* ref = controller->FirstApplicationRef(); ref != nullptr;
             ref = static_cast<FOURef*>(SuccElem(ref)))
            if (auto* application = static_cast<ApplicationUnit*>(ref->GetTarget());
                application != nullptr && application->GetAppType() == kHighIntegrityAppType)
                applications.insert(applications.begin(), application);
    if (applications.empty())
        return true;
    const CString folder = FileUtility::mergePaths(FileUtility::getTemplatesDirectory(),
                                                   "VexonM_HighIntegrity_TestApplications");
    const CString reference51 = ReferenceBuildVersion(folder, "CompilerTest51");
    const CString reference = ReferenceBuildVersion(folder, "CompilerTest");
    bool older = false;
    for (ApplicationUnit* application : applications) {
        const CString& wanted =
            application->GetStoredAppType() == kCompilerTest51AppType ? reference51 : reference;
        older = CompareBuildVersions(StoredBuildVersion(application), wanted) == 1 || older;
    }
    if (!older)
        return true;
    const int answer = StorageMessageBox(platform::ui::LoadResourceString(kIdsOldHighIntegrityBuild),
                                         platform::ui::LoadResourceString(kIdsOldHighIntegrityBuildCaption),
                                         platform::ui::kMbYesNo | platform::ui::kMbDefButton2 |
                                             platform::ui::kMbIconWarning);
    return answer == platform::ui::kIdYes;
}

} // namespace TavSourceCodeStorage
