// Copying a hardware library of the project under a new name, version and identity: the settings and
// files of the library go into a new library, which is stored with the project document in one
// transaction and tracked; a copy the storage refuses leaves the project as it was.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"

#include <memory>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kCopyMethod[] = "TavSourceCodeStorage::SourceStorageCore::CopyHWLibrary";
constexpr HRESULT kCopyNameInUse = static_cast<HRESULT>(0x8004ABB7u);
constexpr uint32_t kIdsCopyNameInUse = 23003;
constexpr uint32_t kIdsCopyHWLibraryInUse = 20651;
constexpr uint32_t kIdsHWLibraryCopyFailed = 23038;
// The two tables a library of unique connections carries as device-import files.
constexpr const char* kTableFiles[] = {"FirmwareFunctions", "CopyRoutines"};

// The clone joins the copy; the source's stored file is put into the copy's folder, where the write
// stores it as the copy's own.
HWFileObject* CloneFileInto(HWFileObject* file, HWLibraryUnit* copy) {
    auto* clone = static_cast<HWFileObject*>(file->Clone());
    clone->SetHWLibrary(copy);
    clone->SetNew(true);
    file->ExtractFileToFolder(clone->GetFolderPath());
    if (file->IsDIWImportFile())
        if (DIWConfigFile* configuration = static_cast<DIWImportFile*>(file)->GetDIWConfigFile())
            configuration->ExtractFileToFolder(clone->GetFolderPath());
    return clone;
}

void CloneFileListInto(void* source, void*& destination, HWLibraryUnit* copy) {
    for (void* file = First(source); file != nullptr; file = SuccElem(file)) {
        if (destination == nullptr)
            __NewList(0, &destination);
        Into(CloneFileInto(static_cast<HWFileObject*>(file), copy), destination);
    }
}

void RemoveCopy(Project& project, const GUID& guid) {
    HWLibraryUnit* copy = project.FindHWLibraryByGUID(guid);
    if (copy == nullptr)
        return;
    TakeOut(copy);
    delete copy;
}

} // namespace

void SourceStorageCore::CopyHWLibrary(HWLibraryUnit* source, const CString& name, const GUID& guid,
                                      const CVersion& version) {
    if (source == nullptr || CurrentProject == nullptr)
        return;
    Project& project = *CurrentProject;
    const bool guidGiven = guid != GUID{};
    if (project.FindHWLibraryByNameAndVersion(name.GetString(), version) != nullptr ||
        (guidGiven && project.FindHWLibraryByGUID(guid) != nullptr)) {
        SourceStorageError error(kCopyNameInUse, kIdsCopyNameInUse, __FILE__, kCopyMethod, __LINE__,
                                 source->GetNamedVersion(), kIdsCopyHWLibraryInUse);
        error.Report();
        throw error;
    }
    // The source's files are put into the copy's folder, which must be known first.
    ResolvedHWLibraryFolder(source, kCopyMethod, __LINE__, source->GetNamedVersion(),
                            kIdsHWLibraryCopyFailed);
    DropStaleHWLibraries(project, name, version, guid);

    auto* copy = new HWLibraryUnit(name.GetString(), source->GetDirectory().GetString());
    copy->SetVersion(version);
    if (guidGiven)
        copy->SetIdentityGUID(guid);
    copy->SetStoredPassword(source->GetPassword());
    copy->SetState(source->GetState());
    copy->SetInstallationLibrary(source->IsInstallationLibrary());
    copy->SetFlagByte(source->GetFlagByte());
    project.InsertHWLibrary(copy);
    ProjectDocumentServices().InsertHWLibraryItem(copy);
    ProjectViewServices().ReportChange(copy);
    project.MarkChanged();

    CloneFileListInto(source->DeviceImportFileList(), copy->DeviceImportFileList(), copy);
    if (auto* help = static_cast<HWFileObject*>(source->HelpFile()))
        copy->HelpFile() = CloneFileInto(help, copy);
    CloneFileListInto(source->IconFileList(), copy->IconFileList(), copy);

    // The tables of a library of unique connections are files of their own, found by name.
    std::vector<std::unique_ptr<DIWImportFile>> tables;
    if (source->GetFlagByte() != 0) {
        for (const char* table : kTableFiles) {
            auto file = std::make_unique<DIWImportFile>(table);
            file->SetExtension("xml");
            file->SetHWLibrary(source);
            const CString from = file->GetCompleteFileName();
            if (!FileUtility::exists(from))
                continue;
            file->SetHWLibrary(copy);
            FileUtility::copyFileCreatingFolder(from, file->GetCompleteFileName());
            file->SetNew(true);
            tables.push_back(std::move(file));
        }
    }

    const GUID copyGuid = copy->GetIdentityGUID();
    CStorageInterface& storage = CStorageInterface::Instance();
    try {
        OpenTransactionOrThrow(kCopyMethod, __LINE__, source->GetNamedVersion());
    } catch (const SourceError&) {
        RemoveCopy(project, copyGuid);
        throw;
    }
    try {
        WriteSourceCodeVisitor visitor;
        visitor.SetIncludeUnits(false);
        visitor.SetWriteDespiteBadStatus(true);
        copy->Accept(static_cast<IFOUVisitor&>(visitor));
        for (const auto& table : tables)
            table->Accept(static_cast<IHWObjectVisitor&>(visitor));
        project.Accept(static_cast<IFOUVisitor&>(visitor));
    } catch (const SourceError&) {
        storage.CancelTransaction();
        RemoveCopy(project, copyGuid);
        throw;
    }
    const HRESULT hr = storage.CommitTransaction();
    if (FAILED(hr)) {
        const CString detail = storage.GetLastErrorText();
        RemoveCopy(project, copyGuid);
        SourceStorageError error(hr, kIdsHWLibraryCopyFailed, __FILE__, kCopyMethod, __LINE__,
                                 source->GetNamedVersion(), detail);
        error.Report();
        throw error;
    }
    ClearLibraryFileMarks(copy);
    if (!copy->IsInstallationLibrary())
        SCEntityTracker::Instance().TrackEntity(copy);
}

} // namespace TavSourceCodeStorage
