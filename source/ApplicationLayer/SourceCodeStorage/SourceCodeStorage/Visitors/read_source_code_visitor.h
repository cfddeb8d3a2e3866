#pragma once
// The read visitor on the main road: opening a project lets the project accept it; it reads the
// project document and then, unit by unit, each library, hardware library, application and
// controller document through the reader its kind registered, and finally the project constants.
// Every unit whose document it opens is tracked; a unit its reader changed while reading is
// recorded for rewriting.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

#include <cstdint>
#include <vector>

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

enum class ContainerKind;

class ReadSourceCodeVisitor : public IFOUVisitor {
public:
    // current: the project the visited units belong to; force: read even while online.
    explicit ReadSourceCodeVisitor(Project* current, bool force = false);
    ~ReadSourceCodeVisitor() override;

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;

    // The units left as the project reader made them: no reader of their kind is registered.
    const std::vector<FileOrganizationUnit*>& GetUnreadUnits() const { return m_unread; }

private:
    void ReadContainer(FileOrganizationUnit* unit, ContainerKind kind);

    Project* m_project;
    uint8_t m_force;
    std::vector<FileOrganizationUnit*> m_unread;
};

} // namespace TavSourceCodeStorage
