#pragma once
// Brings the library references of a project's units up to date with the libraries they point to:
// after a read, a linked library may carry another name or version than the reference recorded.
// Every unit whose references changed is handed to the unit change tracker, to be written again.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class UpdateLibraryReferenceVisitor final : public IFOUVisitor {
public:
    // Only while the unit change tracker records: libraries, applications, then controllers.
    void VisitProject(Project* project) override;
    // An open library that has been read.
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit*) override {}
    void VisitApplication(ApplicationUnit* application) override;
    // Its hardware-library references.
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit*) override {}
    void VisitProjectConstants(Project*) override {}
};

} // namespace TavSourceCodeStorage
