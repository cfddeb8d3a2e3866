#pragma once
// Registers a project, its libraries and its hardware libraries with the entity tracker, so that the
// refresh compares them against the storage. Applications, controllers and hardware trees are not
// registered here.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

namespace TavSourceCodeStorage {

class ISCEntityTracker;

class TrackEntityVisitor final : public IFOUVisitor {
public:
    // The tracker in use now; not owned.
    TrackEntityVisitor();

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit*) override {}
    void VisitControlSystem(ControlSystem*) override {}
    void VisitLibraryProjectConstants(LibraryUnit*) override {}
    void VisitProjectConstants(Project*) override {}

private:
    ISCEntityTracker& m_tracker;
};

} // namespace TavSourceCodeStorage
