#pragma once
// Keeps a spare copy of a unit's stored files beside them, in the unit's directory under "SpareCopy~":
// the unit's document file and a copy of its folder of unit files (with sub-folders for a hardware
// library), under the names the restore looks for. A former spare copy of the unit is replaced only
// once the new one is complete, so a failed copy leaves the former one usable.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class MakeSpareCopyVisitor final : public IFOUVisitor {
public:
    // The project keeps no spare copy: its restore is refused.
    void VisitProject(Project*) override {}
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit*) override {}
    void VisitProjectConstants(Project*) override {}

private:
    void CopyUnit(FileOrganizationUnit* unit);
};

} // namespace TavSourceCodeStorage
