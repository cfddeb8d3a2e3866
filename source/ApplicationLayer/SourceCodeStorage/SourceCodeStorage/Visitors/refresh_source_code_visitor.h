#pragma once
// The refresh visitor, the base of the whole read family: it walks the project units, reads again
// every unit whose stored document changed (a unit never read gets the plain reader, a read one its
// refresher), then what the unit holds: the types of libraries and applications, the hardware tree,
// tasks and access variables of controllers, and the project constants. Libraries and applications
// are read in groups: their documents are fetched and parsed on worker threads, and the model is
// changed on the calling thread alone, unit by unit in list order, so that a parallel read gives the
// model a read on one thread gives.

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CCO_HWUnit;
class FileOrganizationUnit;
class ObjType;
class SourceError;
struct StoredNamedRecord;

namespace TavSourceCodeStorage {

class FOUReader;
class ObjTypeSourceCodeReader;
class ProjectReader;
class SmartPerformanceMeasure;

// A known save date that never equals a stored one: the document always comes back.
inline constexpr uint64_t kTimeStampForceRead = 0x6FULL << 32;
// The build this system stores with; a hardware library of a newer one is refused.
inline constexpr const char* kOwnBuildVersion = "6.1.1000.69";

// One library or application visit, split where the document is in memory: the first part decides
// and builds the reader, the second fetches and parses the document (the only part run on a worker
// thread), the third changes the model.
struct UnitVisit {
    FileOrganizationUnit* unit = nullptr;
    std::unique_ptr<FOUReader> reader;
    bool visit = false; // false: the unit is clean and left alone
    bool dirty = true;
    bool subTreeDirty = true;
    bool isNew = false;
    bool fetched = false;
    std::exception_ptr readError;
    UnitVisit();
    UnitVisit(UnitVisit&&) noexcept;
    UnitVisit& operator=(UnitVisit&&) noexcept;
    ~UnitVisit();
};

class RefreshSourceCodeVisitor : public IFOUVisitor,
                                 public IPOUVisitor,
                                 public IHWObjectVisitor,
                                 public CC_Objects::IHWUnitVisitor {
public:
    RefreshSourceCodeVisitor();
    ~RefreshSourceCodeVisitor() override;
    RefreshSourceCodeVisitor(const RefreshSourceCodeVisitor&) = delete;
    RefreshSourceCodeVisitor& operator=(const RefreshSourceCodeVisitor&) = delete;

    // ---- Units ----
    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;

    // ---- Types ----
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

    // ---- Hardware library objects: each file made present, changed definitions parsed again ----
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
    // Raises when the file cannot be made present locally.
    virtual void HandleHWFileObject(HWFileObject* file);

    // ---- Hardware tree: entering a unit answers whether its children are visited ----
    bool Visit(CC_Objects::IHWUnit* unit) override;
    bool IsOk(CC_Objects::IHWUnit* unit) override;

    // ---- Tasks and access variables of a controller ----
    virtual void VisitTask(void* task, ControlSystem* controller);
    virtual void VisitAccessVariables(ControlSystem* controller);

    // ---- The split library and application visits (the parallel group reading uses them) ----
    UnitVisit BeginUnitVisit(FileOrganizationUnit* unit);
    static void FetchUnitDocument(UnitVisit& visit);
    void FinishUnitVisit(UnitVisit& visit);
    // The per-unit rule: a version error and a cancelled operation pass, any other error is shown;
    // the unit's missing libraries are collected unless it raised.
    void FinishUnitVisitByRule(Project* project, UnitVisit& visit);

    // Sub-unit reconciliation: the listed (position text, GUID) pairs against the unit's children.
    virtual void ListHWUnitChildren(CCO_HWUnit* unit, bool& changed);
    // The same from the "HardwareUnits" element of the unit's own document, read again: for reads
    // from local files, where the storage keeps no listing.
    void ListHWUnitChildrenFromDocument(CCO_HWUnit* unit, bool& changed);
    void ReconcileHWUnitChildren(CCO_HWUnit* unit, const std::list<StoredNamedRecord>& listed, bool& changed);
    // The list form of a "HardwareUnits" element; false and nothing listed for another element.
    static bool ListHWUnitsFromDocument(const XMLNode& element, std::list<StoredNamedRecord>& units);
    // A listed position text as a 16-bit decimal number; false for any other text.
    static bool ParseListedPosition(const CString& text, uint16_t& position);

    // Switches, set by the caller after construction.
    Project* m_pProject = nullptr;
    bool m_bParallel = true;
    bool m_bHighIntegrityReRead = false;
    bool m_bFullRead = false;
    bool m_bReReadAfterWrite = false;
    // Worker threads of a parallel group; 0 takes the machine's.
    unsigned m_workerCount = 0;

    // Set when a unit was read for the first time or a refresher changed the model.
    bool IsContentRead() const { return m_bContentRead.load() != 0; }
    const std::vector<FOUProperties>& GetMissingLibraries() const { return m_MissingLibraries; }

protected:
    // ---- Clean marks ----
    virtual void SetCleanType(ObjType* type);
    virtual void SetCleanHWUnit(CCO_HWUnit* unit);
    virtual void SetCleanController(ControlSystem* controller);
    virtual void SetCleanApplication(ApplicationUnit* application);
    virtual void SetCleanHWLibrary(HWLibraryUnit* library);
    virtual void SetCleanLibrary(LibraryUnit* library);
    virtual void SetCleanProject(Project* project);

    // ---- Readers: plain for a unit never read, the kind's refresher otherwise ----
    virtual std::unique_ptr<FOUReader> CreateControllerReader(ControlSystem* controller);
    virtual std::unique_ptr<FOUReader> CreateApplicationReader(ApplicationUnit* application);
    virtual std::unique_ptr<FOUReader> CreateHWLibraryReader(HWLibraryUnit* library);
    virtual std::unique_ptr<FOUReader> CreateLibraryReader(LibraryUnit* library);
    virtual std::unique_ptr<FOUReader> CreateProjectReader(Project* project);
    virtual std::unique_ptr<ObjTypeSourceCodeReader> CreateObjTypeReader(ObjType* type);

    // ---- Hooks after a reader applied its document ----
    virtual void OnControllerRead(FOUReader*, ControlSystem*) {}
    virtual void OnApplicationRead(FOUReader*, ApplicationUnit*) {}
    virtual void OnHWLibraryRead(FOUReader*, HWLibraryUnit*) {}
    virtual void OnLibraryRead(FOUReader*, LibraryUnit*) {}
    virtual void OnProjectRead(FOUReader*, Project*) {}

    // ---- Log lines and progress texts ----
    virtual void LogReadingController(ControlSystem* controller);
    virtual void LogReadingApplication(ApplicationUnit* application);
    virtual void LogReadingHWLibrary(HWLibraryUnit* library);
    virtual void LogReadingLibrary(LibraryUnit* library);
    virtual void LogReadingProject(Project* project);

    // ---- Performance measures ----
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureReadProject(bool start);
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureLibraries();
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureHWLibraries();
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureApplications();
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureControllers();
    virtual std::unique_ptr<SmartPerformanceMeasure> MeasureProjectConstants();

    // The error hook: shows the error; the visit goes on.
    virtual void ReportUnitError(const SourceError& error);

    // The project run: the project's units and then its constants.
    void RunProject(Project* project, bool readConstants, bool readChildren);
    // Libraries or applications, in parallel when allowed and two or more.
    void ReadUnitGroup(Project* project, FileOrganizationUnit* first);
    void ReadMissingLibraries();
    void CollectMissingLibraries(Project* project, FileOrganizationUnit* unit);
    void AddMissingLibraries(const std::vector<FOUProperties>& libraries);
    // Dirty and sub-tree dirty from the entity tracker, both true when it is not asked.
    void AskTracker(FileOrganizationUnit* unit, bool& dirty, bool& subTreeDirty);
    // The types of a library or application: data types on the first switch, the others on the second.
    void RunTypes(FileOrganizationUnit* unit, bool dataTypes, bool otherTypes);
    void RunApplication(ApplicationUnit* application, bool x, bool y);
    void VisitProjectConstantsOf(FileOrganizationUnit* unit, bool library);
    // The hardware types and files of a hardware library, then its firmware-function and copy-routine files.
    void VisitHWLibraryObjects(HWLibraryUnit* library);
    // The common steps of the type visits.
    void VisitType(ObjType* type, const char* method, bool askTracker, int cleanRule);
    void MarkContentRead() { m_bContentRead.store(1); }
    bool ControllerIsHighIntegrity(ControlSystem* controller) const;

    std::atomic<uint8_t> m_bContentRead{0};
    std::atomic<uint8_t> m_bSortLibraries{0};
    std::atomic<uint8_t> m_bSortHWLibraries{0};
    bool m_bProjectRunActive = false;
    std::vector<FOUProperties> m_MissingLibraries;
    std::deque<std::pair<bool, bool>> HWUnitDirtyStack;
    std::mutex m_Mutex;
};

} // namespace TavSourceCodeStorage
