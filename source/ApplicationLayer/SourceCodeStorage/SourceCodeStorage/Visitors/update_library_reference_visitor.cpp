#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/update_library_reference_visitor.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kLoaded = 1;

// Takes the linked unit's name (unless it differs only in case) and version; whether it changed.
bool FollowTarget(UnitReference& reference) {
    const FileOrganizationUnit* target = reference.GetTargetUnit();
    if (target == nullptr)
        return false;
    bool changed = false;
    if (reference.GetName().CompareNoCase(target->GetName()) != 0) {
        reference.SetName(target->GetName());
        changed = true;
    }
    if (!(reference.GetVersion() == target->GetVersion())) {
        reference.SetVersion(target->GetVersion(), reference.IsVersionFixed());
        changed = true;
    }
    return changed;
}

template <class Reference> bool FollowTargets(Reference* first) {
    bool changed = false;
    for (Reference* reference = first; reference != nullptr;
         reference = static_cast<Reference*>(SuccElem(reference)))
        changed = FollowTarget(*reference) || changed;
    return changed;
}

void UpdateReferences(SourceCodeUnit& unit) {
    if (FollowTargets(unit.FirstLibraryReference()))
        SCFOUChangeTracker::Instance().Track(&unit);
}

} // namespace

void UpdateLibraryReferenceVisitor::VisitProject(Project* project) {
    if (!SCFOUChangeTracker::Instance().IsTracking())
        return;
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(SuccElem(library)))
        library->Accept(*this);
    for (ApplicationUnit* application = project->FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(SuccElem(application)))
        application->Accept(*this);
    for (ControlSystem* controller = project->FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(SuccElem(controller)))
        controller->Accept(*this);
}

void UpdateLibraryReferenceVisitor::VisitLibrary(LibraryUnit* library) {
    if (library->IsOpen() && library->GetLoadState() == kLoaded)
        UpdateReferences(*library);
}

void UpdateLibraryReferenceVisitor::VisitApplication(ApplicationUnit* application) {
    if (application->GetLoadState() == kLoaded)
        UpdateReferences(*application);
}

void UpdateLibraryReferenceVisitor::VisitControlSystem(ControlSystem* controller) {
    if (controller->GetLoadState() == kLoaded && FollowTargets(controller->FirstHWLibraryRef()))
        SCFOUChangeTracker::Instance().Track(controller);
}

} // namespace TavSourceCodeStorage
