// What a new high-integrity controller brings into the project: the compiler-test application of
// its kind, made from its template (which connects the self-test library), so that the first
// download finds the self-test software in place.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

bool ControlSystem::IsHighIntegrityController() const {
    return ::IsHighIntegrityController(*this);
}

SafetyDefaults ControlSystem::CreateSafetyDefaults() {
    SafetyDefaults made;
    Project* project = CurrentProject;
    if (project == nullptr || !IsHighIntegrityController())
        return made;
    LibraryUnit* libraryBefore = FindTestLibrary(*project);
    const bool hadApplication = FindCompilerTestApplication(*this) != nullptr;
    AddCompilerTestApplication();
    if (!hadApplication)
        made.application = FindCompilerTestApplication(*this);
    LibraryUnit* library = FindTestLibrary(*project);
    if (library != libraryBefore)
        made.library = library;
    return made;
}
