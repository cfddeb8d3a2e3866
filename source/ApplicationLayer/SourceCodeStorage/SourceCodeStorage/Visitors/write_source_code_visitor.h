#pragma once
// The write visitor: every unit it visits gets its document written, and in a recursive write what the
// unit holds: a project's libraries, hardware libraries, applications, controllers and constants; a
// library's or application's types, each after the types of its own unit that it uses; a hardware
// library's types and files; a controller's hardware tree, tasks and access variables. Each container
// document carries a new save date and is handed to the storage with the date the unit was read with,
// so that the storage refuses it when another workplace saved the unit since; a refused write leaves
// the unit's save date as it was. The rewrite, export and import write visitors derive from it.

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <cstdint>
#include <vector>

class CCO_HWUnit;
class FileOrganizationUnit;
class ObjType;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class FOUWriter;

class WriteSourceCodeVisitor : public IFOUVisitor,
                               public IPOUVisitor,
                               public IHWObjectVisitor,
                               public CC_Objects::IHWUnitVisitor {
public:
    WriteSourceCodeVisitor();
    ~WriteSourceCodeVisitor() override;
    WriteSourceCodeVisitor(const WriteSourceCodeVisitor&) = delete;
    WriteSourceCodeVisitor& operator=(const WriteSourceCodeVisitor&) = delete;

    // ---- Units ----
    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;

    // The libraries (hardware libraries) of the project that a project write stores, in its order.
    virtual void CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries);
    virtual void CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries);
    // A unit's types of one kind, each after the types of the same unit that it uses.
    virtual void WriteDataTypes(SourceCodeUnit* unit);
    virtual void WriteFBTypes(SourceCodeUnit* unit);
    virtual void WriteCMTypes(SourceCodeUnit* unit);
    virtual void WriteDiagramTypes(SourceCodeUnit* unit);
    // One output-pane line per unit of a recursive write.
    virtual void ReportControllerProgress(ControlSystem* controller);
    virtual void ReportApplicationProgress(ApplicationUnit* application);
    virtual void ReportHWLibraryProgress(HWLibraryUnit* library);
    virtual void ReportLibraryProgress(LibraryUnit* library);
    virtual void ReportProjectProgress(Project* project);
    // Every document is written with the identities of the types it references.
    virtual void PrepareTranslation(WriteTranslationOptions& options);

    // ---- Types ----
    void* VisitReusableModType(ReusableModType* type) override;
    void* VisitSingleModType(SingleModType* type) override;
    void* VisitRootModType(RootModType* type) override;
    void* VisitReusableDiagramType(ReusableDiagramType* type) override;
    void* VisitSingleDiagramType(SingleDiagramType* type) override;
    void* VisitFBType(FBType* type) override;
    void* VisitSingleProgType(SingleProgType* type) override;
    void* VisitStructType(StructType* type) override;
    void* VisitProgInst(ProgInst* instance) override;
    void* VisitCMInst(CMInst* instance) override;
    void* VisitDiagramInst(DiagramInst* instance) override;

    // ---- Hardware library objects ----
    void VisitHWType(HWType* type) override;
    void VisitPHTavrinFile(PHTavrinFile* file) override;
    void VisitPHControllerFile(PHControllerFile* file) override;
    void VisitFWFile(FWFile* file) override;
    void VisitUpdateFile(UpdateFile* file) override;
    void VisitFWIdxFile(FWIdxFile* file) override;
    void VisitPHIdxFile(PHIdxFile* file) override;
    void VisitHWDFile(HWDFile* file) override;
    void VisitHWHelpFile(HWHelpFile* file) override;
    void VisitDIWImportFile(DIWImportFile* file) override;
    void VisitDIWConfigFile(DIWConfigFile* file) override;
    void VisitHWIconFile(HWIconFile* file) override;

    // ---- Hardware tree: entering a unit answers whether its children are visited ----
    bool Visit(CC_Objects::IHWUnit* unit) override;
    bool IsOk(CC_Objects::IHWUnit* unit) override;

    // ---- Tasks and access variables of a controller ----
    virtual void VisitTask(void* task, ControlSystem* controller);
    virtual void VisitAccessVariables(ControlSystem* controller);

    // The type's own document (its kind's visit).
    void WriteType(ObjType* type);
    void SetIncludeUnits(bool on) { m_bRecursive = on; }
    bool GetIncludeUnits() const { return m_bRecursive; }
    void SetWriteDespiteBadStatus(bool on) { m_bForceWrite = on; }

    // Switches, set by the caller after construction.
    bool m_bRecursive = true;
    bool m_bSkipStateCheck = false;
    bool m_bForceWrite = false;
    bool m_bChangedHWTypesOnly = false;
    // The project whose constants tree holds the libraries' values; a project visit sets it.
    Project* m_pProject = nullptr;

protected:
    // False for a visitor that leaves the model as it is (the export): no save time, time stamp or
    // changed mark is set and the SFC viewer is not told.
    virtual bool StampsModel() const { return true; }
    // Stores a new file of the hardware library in the file store.
    virtual void AddHWFileObjectToFSD(HWFileObject* file);
    // The library's named version, ", ", the owning type's name and ", " when a type owns the file,
    // then the file's name.
    static CString HWFileSourceBlock(HWFileObject* file);
    // The hardware type's own document.
    void WriteHWTypeDocument(HWType* type);
    // The hardware unit's own document, with subUnits those of the units below it inside it too.
    void WriteHWUnitDocument(CCO_HWUnit* unit, bool subUnits, uint64_t expectedSaveDate);
    // Stores the writer's document under a new save date.
    void WriteContainer(FileOrganizationUnit* unit, FOUWriter& writer);
    void WriteProjectDocument(Project* project);
    void WriteLibraryDocument(LibraryUnit* library);
    // The application's types, its root module type's owned types and the single types of its
    // programs and diagrams.
    void WriteApplicationTypes(ApplicationUnit* application);
    // The device-import, help and icon files of a hardware library.
    void VisitHWLibraryFiles(HWLibraryUnit* library);
    // False when the storage holds the library closed or released: it is not overwritten.
    bool IsStoredOpen(FileOrganizationUnit* unit);
    // The document of one type through its kind's translation.
    void WriteTypeDocument(ObjType* type, const char* writerName, ObjInst* singleInstance);
    void WriteOwnedTypes(ObjType* type);
    void WriteTypesInOrder(ObjType* first, int kind);
    void WriteProjectConstants(FileOrganizationUnit* unit, bool library);
    void WriteAccessVariables(ControlSystem* controller);
    void Progress(uint32_t textId, const CString& name);
};

// The storage's save date of a document written now.
uint64_t NewSaveDate();

// The kind's dependency order of a unit's types: each type after the types of the same unit that its
// members use (structured components, function-block instances, control-module instances that are
// not single, diagram instances). Built-in data types are dropped. A cycle, which the model's
// placeholder types prevent, is broken at the type that closes it.
void OrderTypesByDependency(ObjType* first, int kind, std::vector<ObjType*>& ordered);

} // namespace TavSourceCodeStorage
