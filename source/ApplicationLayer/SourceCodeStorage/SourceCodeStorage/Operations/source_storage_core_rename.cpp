// The engine's renames, called once the model object carries its new name: the object's document and
// its container's, and every document that names the object, are written again in one transaction;
// the local files named after it follow.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/string_convert.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/dependent_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kRenameMethod[] = "TavSourceCodeStorage::SourceStorageCore::Rename";
constexpr uint32_t kIdsRenameFailed = 23006;
constexpr uint32_t kIdsFolderNotRenamed = 23085;
constexpr uint32_t kIdsReferencesNotResolved = 20352;
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000E);

// The open interface's state that raises the mode to 2 is not kept yet: a rename runs in mode 0. The
// lock test of a type asks with the mode plus 1, a unit's change permission with the mode itself.
constexpr int32_t kRenameMode = 0;

bool MayWriteOwner(ObjType* owner) {
    return !IsLockedForEditing(*owner, static_cast<uint32_t>(kRenameMode + 1));
}

// The owner types of the instances, each that may be written.
void WriteOwnersOf(WriteSourceCodeVisitor& writer, const std::vector<ObjInst*>& instances, bool rootsToo) {
    std::vector<ObjType*> owners;
    CollectOwnerTypes(instances, owners);
    for (ObjType* owner : owners)
        if ((rootsToo || !owner->IsRootModType()) && MayWriteOwner(owner))
            WriteOwnerDocument(writer, owner);
}

// The container documents alone of the units the user may change.
template <class Unit>
void WriteChangeableUnits(WriteSourceCodeVisitor& writer, const std::vector<Unit*>& units) {
    for (Unit* unit : units)
        if (unit->CanModify(kRenameMode))
            unit->Accept(writer);
}

[[noreturn]] void ThrowStorageError(HRESULT code, uint32_t messageId, int line, const CString& subject,
                                    const CString& detail) {
    SourceStorageError error(code, messageId, __FILE__, kRenameMethod, line, subject, detail);
    error.Report();
    throw error;
}

} // namespace

void SourceStorageCore::Rename(Task* task, const CString& name) {
    if (task == nullptr)
        return;
    ControlSystem* controller = &TaskControllerOrThrow(task, kRenameMethod, kIdsRenameFailed, __LINE__);
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            writer.VisitTask(task, controller);
            controller->Accept(writer);
        },
        kRenameMethod, __LINE__,
        controller->GetName() + "." + name + "  (->" + ControllerTaskServices().GetTaskName(task) + ")",
        kIdsRenameFailed);
}

void SourceStorageCore::Rename(ObjType* type, const CString& name) {
    if (type == nullptr)
        return;
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            writer.WriteType(type);
            // Only a reusable type is named by the documents of its instances' owners.
            if (!type->IsReusable())
                return;
            std::vector<ObjInst*> instances;
            CollectTypeInstances(type, instances);
            WriteOwnersOf(writer, instances, true);
        },
        kRenameMethod, __LINE__, (unit != nullptr ? unit->GetName() : CString()) + ", " + name,
        kIdsRenameFailed);
    const CString folder = DescribeType(*type).unitFolder;
    const CString working = name + ".ews";
    if (FileUtility::existsIn(folder, working))
        FileUtility::renameFile(folder, working, type->GetName() + ".ews");
}

void SourceStorageCore::Rename(SimpleFolder* folder, FileOrganizationUnit*, int32_t itemKind) {
    if (folder == nullptr)
        return;
    const CString name = folder->GetName();
    CStorageInterface& storage = CStorageInterface::Instance();
    OpenTransactionOrThrow(kRenameMethod, __LINE__, name);
    const HRESULT hr = storage.RenameFolder(folder->GetGUID(), name);
    if (FAILED(hr)) {
        const CString detail = storage.GetLastErrorText() + " (CStorageInterface::RenameFolder)";
        storage.CancelTransaction();
        ThrowStorageError(hr, kIdsFolderNotRenamed, __LINE__, name, detail);
    }
    // An application folder keeps its place among its siblings under the new name.
    if (itemKind == 1) {
        try {
            SourceStorageServices::SetApplicationAndFolderOrder(
                dynamic_cast<ApplicationFolder*>(folder->GetParent()), false);
        } catch (const SourceError&) {
            storage.CancelTransaction();
            throw;
        }
    }
    CommitOrThrow(kRenameMethod, __LINE__, name, kIdsSourceWrite);
}

void SourceStorageCore::Rename(ControlSystem* controller, const CString& name, const CVersion&) {
    if (controller == nullptr)
        return;
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            controller->Accept(writer);
        },
        kRenameMethod, __LINE__, name, kIdsRenameFailed);
}

void SourceStorageCore::Rename(ApplicationUnit* application, const CString& name, const CVersion&) {
    if (application == nullptr)
        return;
    const bool renamed = application->GetName().CompareNoCase(name.GetString()) != 0;
    CStorageInterface& storage = CStorageInterface::Instance();
    OpenTransactionOrThrow(kRenameMethod, __LINE__, name);
    try {
        WriteSourceCodeVisitor writer;
        writer.SetIncludeUnits(false);
        application->Accept(writer);
        if (renamed) {
            SourceStorageServices::SetApplicationAndFolderOrder(application->GetFolder(), false);
            std::vector<ObjInst*> instances;
            CollectUnitTypeInstances(application, instances);
            // The application's document, written above, carries its root module type.
            WriteOwnersOf(writer, instances, false);
        }
        if (CurrentProject != nullptr) {
            std::vector<ControlSystem*> controllers;
            CollectControllersWithApplication(*CurrentProject, application, controllers);
            WriteChangeableUnits(writer, controllers);
        }
        NameList references;
        pString text = NewStringFromCString(application->GetName());
        const bool resolved = ResolveEncodedReferenceList(text, CString(), 0, 0, references, false);
        DeleteString(&text);
        if (!resolved) {
            SourceStorageError error(kOutOfMemory, kIdsRenameFailed, __FILE__, kRenameMethod, __LINE__,
                                     application->GetName(), kIdsReferencesNotResolved);
            error.Report();
            throw error;
        }
        WriteChangedObjects(references);
    } catch (const SourceError&) {
        storage.CancelTransaction();
        throw;
    }
    CommitOrThrow(kRenameMethod, __LINE__, name, kIdsRenameFailed);
}

void SourceStorageCore::Rename(HWLibraryUnit* library, const CString& name, const CVersion& version) {
    if (library == nullptr)
        return;
    const CString newFolder =
        ResolvedHWLibraryFolder(library, kRenameMethod, __LINE__, name, kIdsRenameFailed);
    const CString currentName = library->GetName();
    const CVersion currentVersion = library->GetVersion();
    library->SetName(name);
    library->SetVersion(version);
    CString oldFolder;
    try {
        oldFolder = ResolvedHWLibraryFolder(library, kRenameMethod, __LINE__, name, kIdsRenameFailed);
    } catch (const SourceError&) {
        library->SetName(currentName);
        library->SetVersion(currentVersion);
        throw;
    }
    library->SetName(currentName);
    library->SetVersion(currentVersion);

    bool moved = false;
    if (oldFolder != newFolder && FileUtility::exists(oldFolder)) {
        if (FileUtility::exists(newFolder) && !(version == currentVersion))
            FileUtility::deleteDirectory(newFolder);
        moved = SUCCEEDED(FileUtility::moveFile(oldFolder, newFolder));
        if (!moved)
            FileUtility::copyDirectory(oldFolder, newFolder, true);
    }
    try {
        RunInTransaction(
            [&] {
                WriteSourceCodeVisitor writer;
                writer.SetIncludeUnits(false);
                library->Accept(writer);
                if (CurrentProject == nullptr)
                    return;
                CurrentProject->Accept(writer);
                std::vector<ControlSystem*> controllers;
                CollectControllersWithHWLibrary(*CurrentProject, library, controllers);
                WriteChangeableUnits(writer, controllers);
            },
            kRenameMethod, __LINE__, name, kIdsRenameFailed);
    } catch (const SourceError&) {
        if (moved)
            FileUtility::moveFile(newFolder, oldFolder);
        throw;
    }
}

void SourceStorageCore::Rename(LibraryUnit* library, const CString& name, const CVersion&) {
    if (library == nullptr)
        return;
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            library->Accept(writer);
            if (CurrentProject == nullptr)
                return;
            CurrentProject->Accept(writer);
            if (library->GetName() != name) {
                std::vector<ObjInst*> instances;
                CollectUnitTypeInstances(library, instances);
                writer.SetIncludeUnits(true);
                WriteOwnersOf(writer, instances, true);
                writer.SetIncludeUnits(false);
            }
            std::vector<SourceCodeUnit*> units;
            CollectUnitsWithLibraryReference(*CurrentProject, library, units);
            WriteChangeableUnits(writer, units);
        },
        kRenameMethod, __LINE__, name, kIdsRenameFailed);
}

} // namespace TavSourceCodeStorage
