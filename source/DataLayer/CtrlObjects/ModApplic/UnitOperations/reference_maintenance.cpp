#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/reference_maintenance.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_reference_dropping.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_walk.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/online_selection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <vector>

namespace {

// A reference that names (name, version) takes the new name and version, fixed.
bool Retarget(UnitReference* reference, const CString& newName, const CVersion& newVersion) {
    if (reference == nullptr)
        return false;
    reference->SetName(newName);
    reference->SetVersion(newVersion, true);
    return true;
}

void RetargetLibraryRefsOf(SourceCodeUnit* unit, const CString& oldName, const CVersion& oldVersion,
                           const CString& newName, const CVersion& newVersion, int& changed) {
    if (Retarget(unit->FindLibraryRefByNameAndVersion(oldName, oldVersion), newName, newVersion)) {
        unit->MarkChanged();
        ++changed;
    }
}

void ReportTypesOfList(const TypeDefs& container, int32_t idClass) {
    for (ObjType* type = container.FirstOfKind(idClass); type != nullptr;
         type = static_cast<ObjType*>(SuccElem(type)))
        type->ReportChange(false);
}

void ReportTypesOf(SourceCodeUnit* unit) {
    if (unit == nullptr || unit->GetTypeDefs() == nullptr)
        return;
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        ReportTypesOfList(*unit->GetTypeDefs(), idClass);
}

} // namespace

int UpdateApplicationReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                                const CString& newName, const CVersion& newVersion) {
    int changed = 0;
    std::vector<std::pair<ControlSystem*, ApplicationUnit*>> drops;
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnitOf(controller)) {
        FOURef* reference = controller->FindApplicationRefByNameAndVersion(oldName, oldVersion);
        if (reference == nullptr)
            continue;
        if (!controller->UserAllowed(0)) {
            FileOrganizationUnit* target = reference->GetTarget();
            if (target != nullptr && target->IsApplicationUnit())
                drops.emplace_back(controller, static_cast<ApplicationUnit*>(target));
            continue;
        }
        Retarget(reference, newName, newVersion);
        controller->MarkChanged();
        ++changed;
    }
    for (auto& [controller, application] : drops)
        controller->DropApplication(*application);
    BumpStructureGeneration();
    return changed;
}

int UpdateLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                            const CString& newName, const CVersion& newVersion) {
    int changed = 0;
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        RetargetLibraryRefsOf(application, oldName, oldVersion, newName, newVersion, changed);
    for (LibraryUnit* library = project.FirstLibrary(); library != nullptr; library = NextUnitOf(library))
        RetargetLibraryRefsOf(library, oldName, oldVersion, newName, newVersion, changed);
    BumpStructureGeneration();
    return changed;
}

int UpdateTargetSystemReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                                 const CString& newName, const CVersion& newVersion) {
    int changed = 0;
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        if (Retarget(application->FindTargetSystemRef(oldName, oldVersion), newName, newVersion)) {
            application->MarkChanged();
            ++changed;
        }
    return changed;
}

void ControlSystem::DropApplication(ApplicationUnit& application) {
    FOURef* reference = FindApplicationRef(&application);
    ControllerServices().RemoveApplication(application.GetName());
    if (reference == nullptr)
        return;
    IUnitNeighbourServices& neighbours = UnitNeighbourServices();
    neighbours.RemoveApplicationFromTasks(application.GetName());
    neighbours.DropApplicationEntry(*this, application.GetName());
    reference->Unbind();
    if (FOURef* back = application.FindTargetSystemRef(GetName(), GetVersion())) {
        TakeOut(back);
        delete back;
    }
}

void DropApplicationFromAllControllers(Project& project, ApplicationUnit& application) {
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnitOf(controller))
        controller->DropApplication(application);
}

void LibraryUnit::DropTypes(SourceCodeUnit* dependant) {
    if (dependant == nullptr || dependant->GetTypeDefs() == nullptr)
        return;
    ActiveProgramUnitScope active(dependant);
    DropTypeReferencesInContainer(*dependant->GetTypeDefs(), this);
    if (dependant->IsApplicationUnit())
        if (CMInst* root = static_cast<ApplicationUnit*>(dependant)->GetRootModule())
            DropInstanceTypeReference(root, this);
}

void LibraryUnit::UnbindDependants() {
    Project* project = CurrentProject;
    if (project == nullptr)
        return;
    auto unbind = [this](SourceCodeUnit* unit) {
        LibraryRef* reference = unit->FindLibraryRefByNameAndVersion(GetName(), GetVersion());
        if (reference == nullptr || reference->GetTarget() != this)
            return;
        reference->Unbind();
        if (unit->IsContentLoaded())
            DropTypes(unit);
    };
    for (ApplicationUnit* application = project->FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        unbind(application);
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr; library = NextUnitOf(library))
        if (library != this)
            unbind(library);
}

void Project::DeleteAllLibraries() {
    while (LibraryUnit* library = FirstLibrary()) {
        UnitNeighbourServices().DropSearchEntries(*library);
        library->UnbindDependants();
        if (GetProjectConstantRoot() != nullptr)
            GetProjectConstantRoot()->RemoveLibrary(library);
        TakeOut(library);
        delete library;
    }
}

void Project::SortApplications() {
    std::vector<ApplicationUnit*> units;
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        units.push_back(application);
    for (ApplicationUnit* application : units)
        TakeOut(application);
    for (ApplicationUnit* application : units)
        InsertApplication(application);
    if (GetRootFolder() != nullptr)
        GetRootFolder()->Sort(true);
}

void Project::ReportAllTypesChanged() {
    ReportTypesOf(GetSystemLib());
    for (LibraryUnit* library = FirstLibrary(); library != nullptr; library = NextUnitOf(library))
        ReportTypesOf(library);
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application)) {
        ReportTypesOf(application);
        RootModType* root = application->GetRootModType();
        if (root == nullptr)
            continue;
        for (void* e = application->FirstProgram(); e != nullptr; e = SuccElem(e))
            if (ObjType* type = static_cast<ObjInst*>(e)->GetType())
                type->ReportChange(false);
        for (void* e = application->FirstDiagram(); e != nullptr; e = SuccElem(e))
            if (ObjType* type = static_cast<ObjInst*>(e)->GetType())
                type->ReportChange(false);
        root->ReportChange(false);
    }
}

void Project::ResetReservationFlags() {
    SetMark(false);
    for (LibraryUnit* library = FirstLibrary(); library != nullptr; library = NextUnitOf(library))
        library->SetMark(false);
    for (HWLibraryUnit* library = FirstHWLibrary(); library != nullptr; library = NextUnitOf(library))
        library->SetMark(false);
    for (void* e = First(HWLibrariesOutOfUse()); e != nullptr; e = SuccElem(e))
        static_cast<HWLibraryUnit*>(e)->SetMark(false);
}

void Project::ApplyOperationToApplications(int32_t code) {
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application)) {
        uint32_t result = 0;
        ApplyUnitOperation(application, code, result);
        if (result == kUnitOpStop)
            return;
    }
}

void Project::ApplyOperationToUnits(int32_t code) {
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application)) {
        uint32_t result = 0;
        ApplyUnitOperation(application, code, result);
        if (result == kUnitOpStop)
            return;
    }
    for (LibraryUnit* library = FirstLibrary(); library != nullptr; library = NextUnitOf(library)) {
        uint32_t result = 0;
        ApplyUnitOperation(library, code, result);
        if (result == kUnitOpStop)
            return;
    }
}

void Project::ApplyOperationToSelectedApplications(int32_t code, uint32_t& result) {
    result = 0;
    if (code == 21)
        return;
    std::vector<ApplicationUnit*> selected;
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        if (IsOnlineSelected(*application))
            selected.push_back(application);
    for (ApplicationUnit* application : selected) {
        ApplicationObjectOperation(application, code, nullptr, result);
        if (result == kUnitOpStop)
            return;
    }
}
