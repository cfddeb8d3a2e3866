#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_walk.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>

namespace {

IUnitStorageServices gNoStorage;
IUnitNeighbourServices gNoNeighbours;
IUnitRuntimeServices gNoRuntime;

IUnitStorageServices* gStorage = &gNoStorage;
IUnitNeighbourServices* gNeighbours = &gNoNeighbours;
IUnitRuntimeServices* gRuntime = &gNoRuntime;

} // namespace

void SetUnitStorageServices(IUnitStorageServices* services) {
    NoteHookSlot("SetUnitStorageServices", services != nullptr);
    gStorage = services != nullptr ? services : &gNoStorage;
}

IUnitStorageServices& UnitStorageServices() {
    return *gStorage;
}

void SetUnitNeighbourServices(IUnitNeighbourServices* services) {
    NoteHookSlot("SetUnitNeighbourServices", services != nullptr);
    gNeighbours = services != nullptr ? services : &gNoNeighbours;
}

IUnitNeighbourServices& UnitNeighbourServices() {
    return *gNeighbours;
}

void SetUnitRuntimeServices(IUnitRuntimeServices* services) {
    NoteHookSlot("SetUnitRuntimeServices", services != nullptr);
    gRuntime = services != nullptr ? services : &gNoRuntime;
}

IUnitRuntimeServices& UnitRuntimeServices() {
    return *gRuntime;
}

std::vector<FileOrganizationUnit*> IUnitRenameDialogs::CollectAffectedUnits(FileOrganizationUnit& unit) {
    std::vector<FileOrganizationUnit*> units;
    Project* project = CurrentProject;
    if (project == nullptr)
        return units;
    auto add = [&units](FileOrganizationUnit* user) {
        if (std::find(units.begin(), units.end(), user) == units.end())
            units.push_back(user);
    };
    if (unit.IsApplicationUnit()) {
        for (ControlSystem* c = project->FirstControlSystem(); c != nullptr; c = NextUnitOf(c))
            if (c->FindApplicationRefByNameAndVersion(unit.GetName(), unit.GetVersion()) != nullptr)
                add(c);
    } else if (unit.IsLibraryUnit()) {
        add(&unit);
        for (ApplicationUnit* a = project->FirstApplication(); a != nullptr; a = NextUnitOf(a))
            if (a->FindLibraryRefByNameAndVersion(unit.GetName(), unit.GetVersion()) != nullptr)
                add(a);
        for (LibraryUnit* l = project->FirstLibrary(); l != nullptr; l = NextUnitOf(l))
            if (l->FindLibraryRefByNameAndVersion(unit.GetName(), unit.GetVersion()) != nullptr)
                add(l);
    } else if (unit.IsHWLibraryUnit()) {
        for (ControlSystem* c = project->FirstControlSystem(); c != nullptr; c = NextUnitOf(c))
            if (c->FindHWLibraryRef(unit.GetName(), unit.GetVersion()) != nullptr)
                add(c);
    }
    return units;
}

namespace {

IUnitRenameDialogs gNoDialogs;
IUnitRenameDialogs* gDialogs = &gNoDialogs;

} // namespace

void SetUnitRenameDialogs(IUnitRenameDialogs* dialogs) {
    NoteHookSlot("SetUnitRenameDialogs", dialogs != nullptr);
    gDialogs = dialogs != nullptr ? dialogs : &gNoDialogs;
}

IUnitRenameDialogs& UnitRenameDialogs() {
    return *gDialogs;
}
