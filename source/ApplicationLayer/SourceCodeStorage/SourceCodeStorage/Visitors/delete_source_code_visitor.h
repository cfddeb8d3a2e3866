#pragma once
// The delete visitor: removes the stored documents of an application or controller (with its hardware
// tree and tasks), a POU or data type (with the single types of its single instances), a hardware
// type or unit, or a task, together with the local files that belong to them. A storage failure for
// an object that was never read, or failed to read, is ignored: it may have no stored document.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <cstdint>
#include <functional>

class FileOrganizationUnit;
class ObjType;

namespace TavSourceCodeStorage {


class DeleteSourceCodeVisitor : public IFOUVisitor,
                                public IPOUVisitor,
                                public IHWObjectVisitor,
                                public CC_Objects::IHWUnitVisitor {
public:
    DeleteSourceCodeVisitor();
    ~DeleteSourceCodeVisitor() override;

    void VisitProject(Project*) override {}
    void VisitLibrary(LibraryUnit*) override {}
    void VisitHWLibrary(HWLibraryUnit*) override {}
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit*) override {}
    void VisitProjectConstants(Project*) override {}

    void* VisitReusableModType(ReusableModType* type) override;
    void* VisitSingleModType(SingleModType* type) override;
    void* VisitReusableDiagramType(ReusableDiagramType* type) override;
    void* VisitSingleDiagramType(SingleDiagramType* type) override;
    void* VisitFBType(FBType* type) override;
    void* VisitSingleProgType(SingleProgType* type) override;
    void* VisitStructType(StructType* type) override;
    void* VisitProgInst(ProgInst* instance) override;
    void* VisitCMInst(CMInst* instance) override;
    void* VisitDiagramInst(DiagramInst* instance) override;

    void VisitHWType(HWType* type) override;
    void VisitPHTavrinFile(PHTavrinFile*) override {}
    void VisitPHControllerFile(PHControllerFile*) override {}
    void VisitFWFile(FWFile*) override {}
    void VisitUpdateFile(UpdateFile*) override {}
    void VisitFWIdxFile(FWIdxFile*) override {}
    void VisitPHIdxFile(PHIdxFile*) override {}
    void VisitHWDFile(HWDFile*) override {}
    void VisitHWHelpFile(HWHelpFile*) override {}
    void VisitDIWImportFile(DIWImportFile*) override {}
    void VisitDIWConfigFile(DIWConfigFile*) override {}
    void VisitHWIconFile(HWIconFile*) override {}

    // Entering a unit deletes its document; its sub-units follow.
    bool Visit(CC_Objects::IHWUnit* unit) override;
    bool IsOk(CC_Objects::IHWUnit*) override { return true; }

    virtual void VisitTask(void* task, ControlSystem* controller);

private:
    void DeleteType(ObjType* type);
};

// The search-and-navigation data is told of each deleted hardware unit, by the controller's name, "."
// and the unit's address. Null: nobody is told.
using HWUnitDeletedNotice = void (*)(const CString& unitPath);
void SetHWUnitDeletedNotice(HWUnitDeletedNotice notice);

} // namespace TavSourceCodeStorage
