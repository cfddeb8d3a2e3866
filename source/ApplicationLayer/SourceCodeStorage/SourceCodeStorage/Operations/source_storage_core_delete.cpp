// The engine's deletes: the stored documents of an object the user deletes go, and the document of the
// container that listed it is written without it, in one transaction. The model object is not
// destroyed here: it is taken out of its list for the container's write and put back where it was
// afterwards, so that the caller's own removal finds it in place. A delete the storage refuses puts
// the object back too, so that the model keeps what the storage still holds.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/delete_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/dependent_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <functional>

namespace TavSourceCodeStorage {

namespace {

constexpr char kDeleteMethod[] = "TavSourceCodeStorage::SourceStorageCore::Delete";

// Runs the visits in one transaction; whether it commits or fails, putBack runs afterwards.
void DeleteInTransaction(const std::function<void()>& visit, const CString& subject,
                         const std::function<void()>& putBack, int line) {
    try {
        RunInTransaction(visit, kDeleteMethod, line, subject, kIdsSourceDelete);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

void WriteOwnerAlone(ObjType* owner) {
    WriteSourceCodeVisitor writer;
    writer.SetIncludeUnits(false);
    WriteOwnerDocument(writer, owner);
}

POUType* OwnerOf(ObjInst* instance) {
    ObjType* owner = instance->GetHoldingType();
    return owner != nullptr && owner->IsPOUType() ? static_cast<POUType*>(owner) : nullptr;
}

ApplicationUnit* ApplicationOfProgram(ProgInst* program, ObjType* owner) {
    if (ObjType* type = program->GetType()) {
        SourceCodeUnit* unit = type->GetSourceCodeUnit();
        if (unit != nullptr && unit->IsApplication())
            return static_cast<ApplicationUnit*>(unit);
    }
    return owner != nullptr ? ApplicationOfRoot(owner) : nullptr;
}

void TakeOutIfLinked(void* element) {
    if (InList(element))
        TakeOut(element);
}

// A library or hardware library out of the project, and the project document written without it.
void DeleteLibraryOfProject(FileOrganizationUnit* library, const std::function<void()>& putBack, int line) {
    Project* project = CurrentProject;
    TakeOutIfLinked(library);
    DeleteInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            library->Accept(remover);
            if (project != nullptr) {
                WriteSourceCodeVisitor writer;
                writer.SetIncludeUnits(false);
                project->Accept(writer);
            }
        },
        library->GetNamedVersion(), putBack, line);
}

} // namespace

void SourceStorageCore::Delete(Task* task) {
    if (task == nullptr)
        return;
    ControlSystem* controller = &TaskControllerOrThrow(task, kDeleteMethod, kIdsSourceDelete, __LINE__);
    RunInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            remover.VisitTask(task, controller);
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            controller->Accept(writer);
        },
        kDeleteMethod, __LINE__, controller->GetName() + "." + ControllerTaskServices().GetTaskName(task),
        kIdsSourceDelete);
}

void SourceStorageCore::Delete(CCO_HWUnit* unit) {
    if (unit == nullptr)
        return;
    const CString subject = DescribeHWUnit(*unit).path;
    RunInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(remover));
        },
        kDeleteMethod, __LINE__, subject, kIdsSourceDelete);
}

void SourceStorageCore::Delete(HWType* type) {
    if (type == nullptr)
        return;
    HWLibraryUnit* library = type->GetHWLibrary();
    const CString subject =
        (library != nullptr ? library->GetNamedVersion() : CString()) + "." + type->GetName();
    TakeOutIfLinked(type);
    DeleteInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            type->Accept(static_cast<IHWObjectVisitor&>(remover));
        },
        subject,
        [&] {
            // Another object of the same identity may have taken the type's place meanwhile.
            if (library != nullptr &&
                HWLibraryContents::FindHWTypeByBinaryGUID(*library, type->GetObjectGuid()) == nullptr)
                HWLibraryContents::InsertHWType(*library, type);
        },
        __LINE__);
}

void SourceStorageCore::Delete(DiagramInst* diagram) {
    if (diagram == nullptr)
        return;
    POUType* owner = OwnerOf(diagram);
    const CString subject = diagram->GetFullInstanceName();
    auto* predecessor = InList(diagram) ? static_cast<DiagramInst*>(PredElem(diagram)) : nullptr;
    TakeOutIfLinked(diagram);
    DeleteInTransaction(
        [&] {
            WriteOwnerAlone(owner);
            DeleteSourceCodeVisitor remover;
            diagram->Accept(static_cast<IPOUVisitor&>(remover));
        },
        subject, [&] { RestoreDiagram(owner, diagram, predecessor); }, __LINE__);
}

void SourceStorageCore::Delete(ProgInst* program) {
    if (program == nullptr)
        return;
    POUType* owner = OwnerOf(program);
    ApplicationUnit* application = ApplicationOfProgram(program, owner);
    const CString subject = program->GetFullInstanceName();
    auto* predecessor = InList(program) ? static_cast<ProgInst*>(PredElem(program)) : nullptr;
    TakeOutIfLinked(program);
    DeleteInTransaction(
        [&] {
            if (application != nullptr) {
                WriteSourceCodeVisitor writer;
                writer.SetIncludeUnits(false);
                application->Accept(writer);
            }
            DeleteSourceCodeVisitor remover;
            program->Accept(static_cast<IPOUVisitor&>(remover));
        },
        subject, [&] { RestoreProgram(owner, program, predecessor); }, __LINE__);
}

void SourceStorageCore::Delete(CMInst* module, bool writeOwner) {
    if (module == nullptr)
        return;
    POUType* owner = OwnerOf(module);
    const CString subject = module->GetFullInstanceName();
    TakeOutIfLinked(module);
    DeleteInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            module->Accept(static_cast<IPOUVisitor&>(remover));
            if (writeOwner)
                WriteOwnerAlone(owner);
        },
        subject, [&] { RestoreCMInst(owner, module); }, __LINE__);
}

// A function-block instance has no document of its own: only its owner's is written, outside a
// transaction.
void SourceStorageCore::Delete(FBInst* block) {
    if (block == nullptr)
        return;
    POUType* owner = OwnerOf(block);
    TakeOutIfLinked(block);
    auto putBack = [&] {
        if (owner == nullptr)
            return;
        char ident[kIdentLength];
        block->GetIdent(ident);
        ObjInst* member = owner->FindMember(ident);
        const bool equal = member != nullptr && member->IsFBInst() &&
                           static_cast<FBInst*>(member)->GetInstGUID() == block->GetInstGUID();
        if (!equal)
            owner->AppendFBInst(block);
    };
    try {
        WriteOwnerAlone(owner);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

void SourceStorageCore::Delete(ObjType* type) {
    if (type == nullptr)
        return;
    void* head = InList(type) ? ListHeadOf(type) : nullptr;
    void* predecessor = InList(type) ? PredElem(type) : nullptr;
    TakeOutIfLinked(type);
    DeleteInTransaction(
        [&] {
            DeleteSourceCodeVisitor remover;
            type->Accept(static_cast<IPOUVisitor&>(remover));
        },
        type->GetName(),
        [&] {
            if (predecessor != nullptr)
                IntoAfter(type, predecessor);
            else if (head != nullptr)
                IntoAfter(type, head);
        },
        __LINE__);
}

void SourceStorageCore::Delete(SimpleFolder* folder, FileOrganizationUnit* unit) {
    if (folder == nullptr)
        return;
    SimpleFolder* parent = folder->GetParent();
    GUID parentGuid = parent != nullptr ? parent->GetGUID() : GUID{};
    // Directly below the unit's top folder the unit is the parent.
    if (parentGuid == GUID{} && unit != nullptr)
        parentGuid = unit->GetIdentityGUID();
    if (parent != nullptr)
        parent->RemoveSubFolder(folder);
    try {
        CStorageInterface::Instance().Delete(CString(), folder->GetName(), parentGuid, folder->GetGUID());
    } catch (const SourceError&) {
        if (parent != nullptr)
            parent->AdoptSubFolder(folder);
        throw;
    }
    delete folder;
}

void SourceStorageCore::DeleteDocuments(ControlSystem* controller) {
    if (controller == nullptr)
        return;
    DeleteSourceCodeVisitor remover;
    controller->Accept(remover);
}

void SourceStorageCore::DeleteDocuments(ApplicationUnit* application) {
    if (application == nullptr)
        return;
    DeleteSourceCodeVisitor remover;
    application->Accept(remover);
}

void SourceStorageCore::Delete(HWLibraryUnit* library) {
    if (library != nullptr)
        DeleteLibraryOfProject(
            library, [&] { RestoreHWLibrary(library); }, __LINE__);
}

void SourceStorageCore::Delete(LibraryUnit* library) {
    if (library != nullptr)
        DeleteLibraryOfProject(
            library, [&] { RestoreLibrary(library); }, __LINE__);
}

} // namespace TavSourceCodeStorage
