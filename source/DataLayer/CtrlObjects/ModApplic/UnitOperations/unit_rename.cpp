// Renaming units: every reference to the unit in other units, the task bindings, access lists and the
// hardware model's lists follow the new name, and the project's lists stay sorted. Controllers the
// user may not change drop the renamed application instead of following it.

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_walk.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

#include <initializer_list>
#include <vector>

namespace {

void Report(void* object) {
    ProjectViewServices().ReportChange(object);
}

// The common frame: nothing for the same name (compared exactly).
bool RenameNeeded(const FileOrganizationUnit& unit, const CString& newName, bool& cancelled) {
    cancelled = false;
    return unit.GetName() != newName;
}

// The unit's types of the given kinds that the user may edit report a change: their stored documents
// name the unit they belong to.
void ReportOwnedTypes(SourceCodeUnit& unit, std::initializer_list<int32_t> idClasses) {
    BumpStructureGeneration();
    TypeDefs* container = unit.GetTypeDefs();
    if (container == nullptr)
        return;
    std::vector<ObjType*> types;
    for (int32_t idClass : idClasses)
        for (ObjType* type = container->FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            if (!IsLockedForEditing(*type, 0))
                types.push_back(type);
    for (ObjType* type : types)
        type->ReportChange(false);
}

// A renamed reference keeps its place in the sorted list.
void ResortLibraryRef(SourceCodeUnit& unit, LibraryRef* reference) {
    TakeOut(reference);
    unit.InsertLibraryRef(reference);
}

bool HasConnectedApplicationNamed(ControlSystem& controller, const CString& name,
                                  const ApplicationUnit* except) {
    for (ApplicationUnit* application = controller.FirstApplication(); application != nullptr;
         application = controller.NextApplication(application))
        if (application != except && UnitNamesEqual(application->GetName(), name))
            return true;
    return false;
}

} // namespace

bool FileOrganizationUnit::RenameForOpenInterface(const CString& newName) {
    bool cancelled = UnitNeighbourServices().PromptSaveAllWindows(*this);
    Rename(newName, cancelled);
    Report(CurrentProject);
    return !cancelled;
}

void ApplicationUnit::Rename(const CString& newName, bool& cancelled) {
    if (!RenameNeeded(*this, newName, cancelled))
        return;
    Project* project = CurrentProject;
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    const CString oldName = GetName();

    for (FOURef* back = FirstTargetSystemRef(); back != nullptr; back = static_cast<FOURef*>(SuccElem(back)))
        if (FileOrganizationUnit* target = back->GetTarget(); target != nullptr && !target->UserAllowed(0))
            neighbours.DropApplicationBindings(*static_cast<ControlSystem*>(target), oldName);
    neighbours.RenameApplicationInTasks(oldName, newName);
    if (project != nullptr)
        for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
             controller = NextUnitOf(controller))
            if (!HasConnectedApplicationNamed(*controller, oldName, this))
                neighbours.DropApplicationBindings(*controller, oldName);
    neighbours.RefreshLegacyWindows(*this);
    if (project != nullptr)
        for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
             controller = NextUnitOf(controller))
            if (controller->UserAllowed(0))
                neighbours.RenameInAccessList(*controller, oldName, newName);
    neighbours.RenameApplicationInHardware(oldName, newName);
    neighbours.RenameApplicationInDescriptions(oldName, newName);
    neighbours.RenameApplicationInEditors(oldName, newName);

    if (project != nullptr) {
        std::vector<ControlSystem*> refused;
        for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
             controller = NextUnitOf(controller)) {
            FOURef* reference = controller->FindApplicationRefByNameAndVersion(oldName, GetVersion());
            if (reference == nullptr)
                continue;
            if (!controller->UserAllowed(0)) {
                refused.push_back(controller);
                continue;
            }
            reference->SetName(newName);
            reference->SetVersion(GetVersion(), true);
            TakeOut(reference);
            controller->InsertApplicationRef(reference);
            controller->MarkChanged();
        }
        for (ControlSystem* controller : refused)
            controller->DropApplication(*this);
    }

    ReportOwnedTypes(*this, {kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram});

    SetName(newName);
    if (project != nullptr) {
        project->InsertApplication(this);
        project->MarkChanged();
    }
    MarkChanged();
    RebuildObjectStruct("");
    UnitOpeningServices().OpenApplicationCheckPOUTypes(*this);
    Report(this);
    ConnectTargetSystems();
    for (FOURef* back = FirstTargetSystemRef(); back != nullptr; back = static_cast<FOURef*>(SuccElem(back)))
        if (back->GetTarget() != nullptr)
            Report(back->GetTarget());
    if (GetFolder() != nullptr)
        GetFolder()->SortItems();
}

void ControlSystem::Rename(const CString& newName, bool& cancelled) {
    if (!RenameNeeded(*this, newName, cancelled))
        return;
    Project* project = CurrentProject;
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    const CString oldName = GetName();

    neighbours.RefreshLegacyWindows(*this);
    if (project != nullptr)
        for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
             controller = NextUnitOf(controller))
            if (controller->UserAllowed(0))
                neighbours.RenameInAccessList(*controller, oldName, newName);
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextApplication(application))
        if (FOURef* back = application->FindTargetSystemRef(oldName, GetVersion())) {
            back->SetName(newName);
            application->MarkChanged();
        }
    neighbours.RenameControllerInHardware(*this, oldName, newName);
    neighbours.RenameVariableAccessEntry(oldName, newName);

    SetName(newName);
    if (project != nullptr) {
        project->InsertControlSystem(this);
        project->MarkChanged();
        Report(project);
    }
    MarkChanged();
    Report(this);
    neighbours.RenameControllerInTasks(*this, newName);
    neighbours.RefreshControllerEditors(*this);
}

void LibraryUnit::Rename(const CString& newName, bool& cancelled) {
    if (!RenameNeeded(*this, newName, cancelled))
        return;
    Project* project = CurrentProject;
    const CString oldName = GetName();

    std::vector<SourceCodeUnit*> dependants;
    if (project != nullptr) {
        for (ApplicationUnit* application = project->FirstApplication(); application != nullptr;
             application = NextUnitOf(application))
            dependants.push_back(application);
        for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
             library = NextUnitOf(library))
            if (library != this)
                dependants.push_back(library);
    }
    std::vector<SourceCodeUnit*> users;
    for (SourceCodeUnit* unit : dependants)
        if (LibraryRef* reference = unit->FindLibraryRefByNameAndVersion(oldName, GetVersion())) {
            reference->SetName(newName);
            reference->SetVersion(GetVersion(), true);
            ResortLibraryRef(*unit, reference);
            unit->MarkChanged();
            users.push_back(unit);
        }

    ReportOwnedTypes(
        *this, {kIdClassData, kIdClassCM, kIdClassDiagram, kIdClassFB, kIdClassProgram, kIdClassFunction});

    SetName(newName);
    RebuildObjectStruct("");
    UnitNeighbourServices().OpenLibraryCheckPOUTypes(*this);
    Report(this);
    for (SourceCodeUnit* unit : users) {
        if (!unit->IsContentLoaded())
            continue;
        unit->RebuildObjectStruct("");
        if (unit->IsApplicationUnit())
            UnitOpeningServices().OpenApplicationCheckPOUTypes(*static_cast<ApplicationUnit*>(unit));
        else
            UnitNeighbourServices().OpenLibraryCheckPOUTypes(*static_cast<LibraryUnit*>(unit));
        Report(unit);
    }
    if (project != nullptr) {
        project->InsertLibrary(this);
        project->MarkChanged();
    }
}

void HWLibraryUnit::Rename(const CString& newName, bool& cancelled) {
    if (!RenameNeeded(*this, newName, cancelled))
        return;
    Project* project = CurrentProject;
    const CString oldName = GetName();
    std::vector<ControlSystem*> users;
    if (project != nullptr && First(HWTypeList()) != nullptr)
        for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
             controller = NextUnitOf(controller))
            if (HWLibraryRef* reference = controller->FindHWLibraryRef(oldName, GetVersion())) {
                reference->SetName(newName);
                reference->SetVersion(GetVersion(), true);
                TakeOut(reference);
                controller->InsertHWLibraryRef(reference);
                controller->MarkChanged();
                users.push_back(controller);
            }
    SetName(newName);
    for (ControlSystem* controller : users)
        Report(controller);
    if (project != nullptr) {
        project->InsertHWLibrary(this);
        project->MarkChanged();
    }
    Report(this);
}
