#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/delete_source_code_visitor.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kDeleteVisitorFile[] = "DeleteSourceCodeVisitor";

HWUnitDeletedNotice gHWUnitDeletedNotice = nullptr;

// Runs the storage's delete; a failure counts only for an object that was read (load state 1).
bool DeleteRefused(const std::function<void()>& remove, int32_t loadState, SourceError& failure) {
    try {
        remove();
    } catch (const SourceError& error) {
        if (loadState != 1)
            return false;
        failure = error;
        return true;
    }
    return false;
}

void DeleteContainer(FileOrganizationUnit* unit, const char* method) {
    const ContainerDocument document = DescribeContainer(unit);
    GUID parent = document.project;
    if (document.isApplication && document.folder != GUID{} && document.folder != document.projectRootFolder)
        parent = document.folder;
    SourceError failure(S_OK, 0, "", "", 0, CString(), CString(), false);
    if (DeleteRefused(
            [&] {
                CStorageInterface::Instance().Delete(document.directory, document.fileName, parent,
                                                     document.unit);
            },
            unit->GetLoadState(), failure))
        throw SourceError(failure.GetCode(), kIdsSourceDelete, kDeleteVisitorFile, method, __LINE__,
                          unit->GetName(), failure.GetNativeMessage(), true);
}

CCO_HWUnit* TopUnitOfController(ControlSystem* controller) {
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    return configuration != nullptr ? static_cast<CCO_HWUnit*>(configuration->GetTopHWUnit()) : nullptr;
}

} // namespace

void SetHWUnitDeletedNotice(HWUnitDeletedNotice notice) {
    NoteHookSlot("SetHWUnitDeletedNotice", notice != nullptr);
    gHWUnitDeletedNotice = notice;
}

DeleteSourceCodeVisitor::DeleteSourceCodeVisitor() = default;

DeleteSourceCodeVisitor::~DeleteSourceCodeVisitor() = default;

void DeleteSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    DeleteContainer(application, "TavSourceCodeStorage::DeleteSourceCodeVisitor::VisitApplication");
}

void DeleteSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    DeleteContainer(controller, "TavSourceCodeStorage::DeleteSourceCodeVisitor::VisitController");
    // The controller's own documents below it: the hardware tree, parents first, and the tasks.
    if (CCO_HWUnit* top = TopUnitOfController(controller))
        top->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(*this));
    for (void* task : ControllerTaskServices().GetTasks(*controller))
        VisitTask(task, controller);
}

void DeleteSourceCodeVisitor::DeleteType(ObjType* type) {
    const TypeDocument document = DescribeType(*type);
    SourceError failure(S_OK, 0, "", "", 0, CString(), CString(), false);
    const bool refused = DeleteRefused(
        [&] {
            CStorageInterface::Instance().Delete(document.unitFolder, document.fileName, document.unit,
                                                 document.type);
        },
        type->GetSourceCodeStatus(), failure);
    // The type's local working file goes whatever the storage said.
    FileUtility::deleteFileInFolder(document.unitFolder, type->GetName() + ".ews");
    if (refused)
        throw SourceError(kIdsSourceDelete, type->GetQualifiedName(), failure.GetNativeMessage(), failure,
                          true);
}

void* DeleteSourceCodeVisitor::VisitReusableModType(ReusableModType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitSingleModType(SingleModType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitFBType(FBType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitSingleProgType(SingleProgType* type) {
    DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitStructType(StructType* type) {
    if (!type->IsBuiltInType())
        DeleteType(type);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitProgInst(ProgInst* instance) {
    if (instance->GetType() != nullptr && !instance->GetType()->IsReusable())
        instance->GetType()->Accept(*this);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitCMInst(CMInst* instance) {
    if (instance->GetType() != nullptr && !instance->GetType()->IsReusable())
        instance->GetType()->Accept(*this);
    return nullptr;
}

void* DeleteSourceCodeVisitor::VisitDiagramInst(DiagramInst* instance) {
    if (instance->GetType() != nullptr && !instance->GetType()->IsReusable())
        instance->GetType()->Accept(*this);
    return nullptr;
}

void DeleteSourceCodeVisitor::VisitHWType(HWType* type) {
    HWLibraryUnit* library = type->GetHWLibrary();
    HWTypeDocument document;
    if (library != nullptr) {
        document.libraryFolder = library->GetSourceCodePath();
        document.library = library->GetIdentityGUID();
    }
    document.fileName = HWTypeFileName(type->GetName());
    SourceError failure(S_OK, 0, "", "", 0, CString(), CString(), false);
    const bool refused = DeleteRefused(
        [&] {
            CStorageInterface::Instance().Delete(document.libraryFolder, document.fileName, document.library,
                                                 type->GetGuidValue());
        },
        type->GetStorageState(), failure);
    FileUtility::deleteDirectory(type->GetFolderPath());
    if (refused)
        throw SourceError(failure.GetCode(), kIdsSourceDelete, kDeleteVisitorFile,
                          "TavSourceCodeStorage::DeleteSourceCodeVisitor::VisitHWType", __LINE__,
                          (library != nullptr ? library->GetNamedVersion() : CString()) + "." +
                              type->GetName(),
                          failure.GetNativeMessage(), true);
}

bool DeleteSourceCodeVisitor::Visit(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    const HWUnitDocument document = DescribeHWUnit(*unit);
    SourceError failure(S_OK, 0, "", "", 0, CString(), CString(), false);
    const bool refused = DeleteRefused(
        [&] {
            CStorageInterface::Instance().Delete(document.controllerDirectory, document.fileName,
                                                 document.parent, document.unit);
        },
        unit->GetSourceCodeStatus(), failure);
    if (refused)
        throw SourceError(failure.GetCode(), kIdsSourceDelete, kDeleteVisitorFile,
                          "TavSourceCodeStorage::DeleteSourceCodeVisitor::VisitEnter", __LINE__,
                          document.path, failure.GetNativeMessage(), true);
    if (gHWUnitDeletedNotice != nullptr)
        gHWUnitDeletedNotice(document.path);
    return true;
}

void DeleteSourceCodeVisitor::VisitTask(void* task, ControlSystem* controller) {
    const TaskListDocument document = DescribeTask(task);
    const CString name =
        CStorageInterface::Instance().UseStorageForWrite() ? document.name : document.name + ".tsk";
    SourceError failure(S_OK, 0, "", "", 0, CString(), CString(), false);
    if (DeleteRefused(
            [&] {
                CStorageInterface::Instance().Delete(document.controllerDirectory, name, document.controller,
                                                     document.taskList);
            },
            ControllerTaskServices().GetTaskSourceCodeStatus(task), failure))
        throw SourceError(failure.GetCode(), kIdsSourceDelete, kDeleteVisitorFile,
                          "TavSourceCodeStorage::DeleteSourceCodeVisitor::VisitTask", __LINE__,
                          controller->GetName() + "." + document.name, failure.GetNativeMessage(), true);
}

} // namespace TavSourceCodeStorage
