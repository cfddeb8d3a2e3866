#pragma once
// The write visitor: every container it visits gets its document written; with includeUnits also the
// documents inside it (a project's containers and constants, a source-code unit's types). Each
// container document carries a new save date and is handed to the storage with the date the unit was
// read with, so that the storage refuses it when another workplace saved the unit since; a refused
// write leaves the unit's save date as it was.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"

#include <cstdint>

class FileOrganizationUnit;
class ObjType;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class FOUWriter;

class WriteSourceCodeVisitor : public IFOUVisitor {
public:
    WriteSourceCodeVisitor();
    ~WriteSourceCodeVisitor() override;

    void SetIncludeUnits(bool on) { m_includeUnits = on; }
    bool GetIncludeUnits() const { return m_includeUnits != 0; }
    // A unit whose stored text was refused is written all the same.
    void SetWriteDespiteBadStatus(bool on) { m_writeDespiteBadStatus = on; }

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;

    // The type's own document, its body from the object XML translation.
    void WriteType(ObjType* type);

private:
    // Stores the writer's document under a new save date.
    void WriteContainer(FileOrganizationUnit* unit, FOUWriter& writer);
    void WriteUnitsOf(SourceCodeUnit* unit);

    uint8_t m_includeUnits = true;
    uint8_t m_writeDespiteBadStatus = false;
};

// The storage's save date of a document written now.
uint64_t NewSaveDate();

} // namespace TavSourceCodeStorage
