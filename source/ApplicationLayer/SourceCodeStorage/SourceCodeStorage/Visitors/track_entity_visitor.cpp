#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/track_entity_visitor.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

TrackEntityVisitor::TrackEntityVisitor() : m_tracker(SCEntityTracker::Instance()) {}

void TrackEntityVisitor::VisitProject(Project* project) {
    m_tracker.TrackEntity(project);
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(SuccElem(library)))
        library->Accept(*this);
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(SuccElem(library)))
        library->Accept(*this);
}

void TrackEntityVisitor::VisitLibrary(LibraryUnit* library) {
    m_tracker.TrackEntity(library);
}

void TrackEntityVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    m_tracker.TrackEntity(library);
}

} // namespace TavSourceCodeStorage
