#pragma once
// The one engine behind every storage operation on the project's units. It owns no documents: each
// operation runs a storage visitor over the model objects concerned, wraps its writes in a transaction
// of the central storage and turns failures into errors of the SourceError family. The public storage
// interface, the raw interface and the upgrade routines of the back end reach it through Instance.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/guid_less.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <utility>

class ApplicationUnit;
class CMInst;
class CMType;
class ControlSystem;
class CVersion;
class DataType;
class DiagramInst;
class DiagramType;
class FBInst;
class FBType;
class FileOrganizationUnit;
class HWLibraryUnit;
class HWType;
class LibraryUnit;
class ObjType;
class POUInst;
class POUType;
class ProgInst;
class Project;
class ReusableModType;
class SimpleFolder;
class SingleDiagramType;
class SingleModType;
class SingleProgType;
class SourceCodeUnit;
class Task;
class CCO_HWUnit;

namespace TavSourceCodeStorage {

// The template a new controller of the hardware type id is made from ("folder\\controller"); empty
// for a type without one.
CString ControllerTemplatePath(int32_t hwTypeId);

using HWUnitList = std::list<CCO_HWUnit*>;
using NameList = std::list<CString>;
// A program's name and the identity its type is to get.
using ProgramGuidList = std::list<std::pair<CString, GUID>>;

// What the engine is doing: read by the automation server while an operation pumps messages.
enum ActivityState : int32_t {
    kActivityIdle = 0,
    kActivityReading = 1, // a read, re-read, refresh, import or new-project run
    kActivityWriting = 2, // the write phase of an operation
};

// The engine's operations in the order of its interface. Names that recur are overloads told apart
// by their argument. Failures are thrown.
class ISourceStorageCore {
public:
    virtual ~ISourceStorageCore();

    // ---- Creating ----
    virtual void NewProject(const CString& name, const CString& directory, const GUID& guid,
                            const CString& templateFolder) = 0;
    virtual void NewLibrary(const CString& name, const CString& directory, const GUID& guid,
                            const CVersion& version) = 0;
    virtual void NewHWLibrary(const CString& name, const CString& directory, const GUID& guid,
                              const CVersion& version) = 0;
    virtual void NewApplication(const CString& name, const CString& directory, const GUID& guid,
                                SimpleFolder* folder, const CString& templateFolder) = 0;
    virtual void NewApplicationWithProgramGUIDs(const CString& name, const GUID& guid,
                                                const ProgramGuidList& programs,
                                                const CString& templateFolder) = 0;
    virtual void NewController(const CString& name, const CString& directory, const GUID& guid,
                               const CString& address, HWType* hwType, HWType* secondHwType) = 0;
    virtual void NewFolder(FileOrganizationUnit* unit, int32_t folderKind, SimpleFolder* folder) = 0;
    virtual void New(Task* task) = 0;
    virtual void New(CCO_HWUnit* unit, bool writeController) = 0;
    virtual void New(CMType* type) = 0;
    virtual void New(SingleProgType* program) = 0;
    virtual void New(FBType* type) = 0;
    virtual void New(SingleDiagramType* diagram) = 0;
    virtual void New(DiagramType* type) = 0;
    virtual void New(SingleModType* module) = 0;
    virtual void New(ReusableModType* type) = 0;
    virtual void New(DataType* type) = 0;

    // ---- Reading ----
    virtual void ReadHWUnit(CCO_HWUnit* unit) = 0;
    virtual void ReadHWType(HWType* type) = 0;
    virtual void ReloadType(ObjType* type, bool update) = 0;
    virtual void ReadController(ControlSystem* controller) = 0;
    virtual void ReadApplication(ApplicationUnit* application) = 0;
    virtual void ReadHWLibrary(HWLibraryUnit* library) = 0;
    virtual void ReadLibrary(LibraryUnit* library) = 0;
    virtual void ReadProject(Project* project, bool notifyTypeTracker) = 0;
    virtual void ReReadProject(Project* project) = 0;

    // ---- Refreshing ----
    virtual void RefreshTask(Task* task) = 0;
    virtual void RefreshHWUnit(CCO_HWUnit* unit) = 0;
    virtual void RefreshHWType(HWType* type) = 0;
    virtual void RefreshPOUType(ObjType* type) = 0;
    virtual void RefreshUnit(FileOrganizationUnit* unit) = 0;
    virtual void RefreshSourceCodeUnit(SourceCodeUnit* unit) = 0;
    virtual void RefreshHWUnits(const HWUnitList& units, bool updateTypeInfo) = 0;
    virtual void RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) = 0;
    virtual void RefreshApplication(ApplicationUnit* application) = 0;
    virtual void RefreshHWLibrary(HWLibraryUnit* library) = 0;
    virtual void RefreshLibrary(LibraryUnit* library) = 0;
    virtual void RefreshProject(Project* project, bool forced, bool notifyTypeTracker) = 0;
    virtual void RefreshLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual void RefreshProjectConstants(Project* project) = 0;
    virtual void RefreshAccessVariables(ControlSystem* controller) = 0;
    virtual void RefreshControllersByName(const NameList& names) = 0;

    // ---- Refresh and find again: the object found after the refresh, or null ----
    virtual CCO_HWUnit* RefreshAndFindHWUnit(CCO_HWUnit* unit) = 0;
    virtual DiagramInst* RefreshAndFindDiagram(DiagramInst* diagram) = 0;
    virtual CMInst* RefreshAndFindSubModule(CMInst* module) = 0;
    virtual FBType* RefreshAndFindFBType(FBType* type) = 0;
    virtual DiagramType* RefreshAndFindDiagramType(DiagramType* type) = 0;
    virtual CMType* RefreshAndFindCMType(CMType* type) = 0;
    virtual ControlSystem* RefreshAndFindController(ControlSystem* controller) = 0;
    virtual ApplicationUnit* RefreshAndFindApplication(ApplicationUnit* application) = 0;
    virtual HWLibraryUnit* RefreshAndFindHWLibrary(HWLibraryUnit* library) = 0;
    virtual LibraryUnit* RefreshAndFindLibrary(LibraryUnit* library) = 0;

    // ---- Writing ----
    virtual void WriteTask(Task* task) = 0;
    virtual void Write(CCO_HWUnit* unit, bool whole) = 0;
    virtual void Write(HWType* type) = 0;
    virtual void Write(ObjType* type) = 0;
    virtual void Write(POUType* type) = 0;
    virtual void Write(FBType* type) = 0;
    virtual void Write(DiagramType* type) = 0;
    virtual void Write(CMType* type, bool whole) = 0;
    virtual void Write(DataType* type) = 0;
    virtual void Write(FileOrganizationUnit* unit, bool whole) = 0;
    virtual void Write(SourceCodeUnit* unit, bool whole) = 0;
    virtual void Write(ControlSystem* controller, bool whole) = 0;
    virtual void Write(ApplicationUnit* application, bool whole) = 0;
    virtual void Write(HWLibraryUnit* library, bool whole) = 0;
    virtual void Write(LibraryUnit* library, bool whole) = 0;
    virtual void Write(Project* project, bool whole) = 0;
    virtual void WriteProjectConstants(LibraryUnit* library) = 0;
    virtual void WriteProjectConstants(Project* project) = 0;
    virtual void WriteHWTypes(HWLibraryUnit* library, bool all) = 0;
    virtual void WriteAccessVariables(ControlSystem* controller) = 0;
    virtual void WriteChangedObjects(const NameList& paths) = 0;
    virtual void WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                             const HWUnitList& written, const HWUnitList& alsoWritten) = 0;
    virtual void WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) = 0;
    virtual void WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject, bool withController) = 0;
    virtual void WriteContainerOnly(FileOrganizationUnit* unit) = 0;
    virtual void WriteContainerOnlyAgain(FileOrganizationUnit* unit) = 0;
    virtual void WriteInstanceType(POUInst* instance) = 0;
    virtual void RewriteUnit(FileOrganizationUnit* unit) = 0;

    // ---- Inserting stored units and filed types ----
    virtual void InsertLibrary(const CString& name, const CString& directory, const GUID& guid,
                               const CVersion& version) = 0;
    virtual void InsertHWLibrary(const CString& name, const CString& directory, const GUID& guid,
                                 const CVersion& version) = 0;
    virtual void InsertApplication(const CString& name, const CString& directory, const GUID& guid) = 0;
    virtual void InsertController(const CString& name, const CString& directory, const GUID& guid) = 0;
    virtual void InsertDataType(const CString& name, const CString& folder, SourceCodeUnit* target) = 0;
    virtual void InsertControlModuleType(const CString& name, const CString& folder,
                                         SourceCodeUnit* target) = 0;
    virtual void InsertFunctionBlockType(const CString& name, const CString& folder,
                                         SourceCodeUnit* target) = 0;
    virtual void InsertDiagramType(const CString& name, const CString& folder, SourceCodeUnit* target) = 0;
    virtual void InsertDiagram(const CString& name, const CString& folder, ApplicationUnit* target) = 0;
    virtual void InsertProgram(const CString& name, const CString& folder, ApplicationUnit* target) = 0;

    // ---- Renaming ----
    virtual void Rename(Task* task, const CString& name) = 0;
    virtual void Rename(ObjType* type, const CString& name) = 0;
    virtual void Rename(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) = 0;
    virtual void Rename(ControlSystem* controller, const CString& name, const CVersion& version) = 0;
    virtual void Rename(ApplicationUnit* application, const CString& name, const CVersion& version) = 0;
    virtual void Rename(HWLibraryUnit* library, const CString& name, const CVersion& version) = 0;
    virtual void Rename(LibraryUnit* library, const CString& name, const CVersion& version) = 0;

    // ---- Deleting ----
    virtual void Delete(Task* task) = 0;
    virtual void Delete(CCO_HWUnit* unit) = 0;
    virtual void Delete(HWType* type) = 0;
    virtual void Delete(DiagramInst* diagram) = 0;
    virtual void Delete(ProgInst* program) = 0;
    virtual void Delete(CMInst* module, bool writeOwner) = 0;
    virtual void Delete(FBInst* block) = 0;
    virtual void Delete(ObjType* type) = 0;
    virtual void Delete(SimpleFolder* folder, FileOrganizationUnit* unit) = 0;
    virtual void DeleteDocuments(ControlSystem* controller) = 0;
    virtual void DeleteDocuments(ApplicationUnit* application) = 0;
    virtual void Delete(HWLibraryUnit* library) = 0;
    virtual void Delete(LibraryUnit* library) = 0;

    // ---- Export, import, upgrade, order, copies and moves ----
    virtual void Export(ControlSystem* controller, const CString& folder) = 0;
    virtual void Export(ApplicationUnit* application, const CString& folder) = 0;
    virtual void Export(LibraryUnit* library, const CString& folder) = 0;
    virtual void Export(Project* project, const CString& folder) = 0;
    // The project's libraries whose internal flag equals internalOnly; with internalOnly an identity
    // conflict stops the export before anything is written.
    virtual void ExportLibraries(Project* project, const CString& folder, bool internalOnly) = 0;
    // The same for hardware libraries; without includeBasicHI the basic high-integrity libraries stay
    // out.
    virtual void ExportHWLibraries(Project* project, const CString& folder, bool internalOnly,
                                   bool includeBasicHI) = 0;
    virtual void Import(Project* project) = 0;
    virtual void UpgradeRead(Project* project, const CString& buildVersion) = 0;
    virtual void UpgradeReadDocument(Project* project) = 0;
    virtual void UpgradeWrite(Project* project) = 0;
    virtual void SetDiagramOrder(ApplicationUnit* application) = 0;
    virtual void SetProgramOrder(ApplicationUnit* application) = 0;
    virtual void CopyHWLibrary(HWLibraryUnit* library, const CString& newName, const GUID& guid,
                               const CVersion& version) = 0;
    virtual void MakeSpareCopy(FileOrganizationUnit* unit) = 0;
    virtual void RestoreSpareCopy(FileOrganizationUnit* unit) = 0;
    // The item (an application folder for item kind 1, else an application) goes into the target
    // folder of the unit; for a folder the target's order is stored too.
    virtual void MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                                const CString& name, const GUID& targetFolder) = 0;
    // The unit, which the model moved under the new parent at the position, stored there.
    virtual void MoveHWUnitToPosition(CCO_HWUnit* unit, CCO_HWUnit* newParent, uint16_t position,
                                      bool writeController) = 0;
    virtual void PreMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) = 0;
    virtual void PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) = 0;

    // ---- Switches and state ----
    virtual bool IsForceRead() = 0;
    virtual void SetForceRead(bool force) = 0;
    virtual bool IsSkipCheck() = 0;
    virtual void SetSkipCheck(bool skip) = 0;
    virtual bool IsStorageActive() = 0;
    virtual bool IsReadActive() = 0;
};

// Refuses a project-wide operation (SourceError E_ABORT, the current project reset to its system
// parts) unless the central storage's system extension is acceptable.
void CheckSystemExtension(const CString& objectName);
// Whether the workplace is offline; until the distribution says otherwise it is.
bool IsStorageOffline();

class SourceStorageCore : public ISourceStorageCore {
public:
    // The single engine, built on the first call.
    static SourceStorageCore& Instance();
    ~SourceStorageCore() override;
    SourceStorageCore(const SourceStorageCore&) = delete;
    SourceStorageCore& operator=(const SourceStorageCore&) = delete;

    // Holds the activity state at "reading" from construction and returns it to idle however the
    // operation ends; EnterWritePhase marks the write phase while it lives.
    class ActivityHandler {
    public:
        explicit ActivityHandler(SourceStorageCore& core);
        virtual ~ActivityHandler();
        ActivityHandler(const ActivityHandler&) = delete;
        ActivityHandler& operator=(const ActivityHandler&) = delete;
        void EnterWritePhase();

    private:
        std::atomic<int32_t>* m_state;
    };

    // Sets the write suppression for its lifetime and restores the former value afterwards, also when
    // that was set already: while it is set, a new application changes the model only.
    class WriteSuppression {
    public:
        explicit WriteSuppression(SourceStorageCore& core);
        ~WriteSuppression();
        WriteSuppression(const WriteSuppression&) = delete;
        WriteSuppression& operator=(const WriteSuppression&) = delete;

    private:
        SourceStorageCore& m_core;
        bool m_former;
    };

    bool IsWriteSuppressed() const { return m_writeSuppressed; }
    int32_t GetActivityState() const { return m_activityState.load(); }

    // Hardware units that the upgrade is to remove: the unit's identity, with the identities of its
    // parent document and of its own document.
    using InconsistentHWUnits = std::map<GUID, std::pair<GUID, GUID>, GuidLess>;
    InconsistentHWUnits& GetInconsistentHWUnits() { return m_inconsistentHWUnits; }

    // ---- Undoing a delete: each puts the object back only when its place holds it no longer ----
    // A library or hardware library of the current project, found by its identity.
    void RestoreHWLibrary(HWLibraryUnit* library);
    void RestoreLibrary(LibraryUnit* library);
    // An instance of the owner type, found by name and identity; a diagram or program goes back after
    // its former predecessor, or first when it had none.
    void RestoreCMInst(POUType* owner, CMInst* instance);
    void RestoreDiagram(POUType* owner, DiagramInst* instance, DiagramInst* predecessor);
    void RestoreProgram(POUType* owner, ProgInst* instance, ProgInst* predecessor);

    // ---- Creating ----
    void NewProject(const CString& name, const CString& directory, const GUID& guid,
                    const CString& templateFolder) override;
    void NewLibrary(const CString& name, const CString& directory, const GUID& guid,
                    const CVersion& version) override;
    void NewHWLibrary(const CString& name, const CString& directory, const GUID& guid,
                      const CVersion& version) override;
    void NewApplication(const CString& name, const CString& directory, const GUID& guid, SimpleFolder* folder,
                        const CString& templateFolder) override;
    void NewApplicationWithProgramGUIDs(const CString& name, const GUID& guid,
                                        const ProgramGuidList& programs,
                                        const CString& templateFolder) override;
    void NewController(const CString& name, const CString& directory, const GUID& guid,
                       const CString& address, HWType* hwType, HWType* secondHwType) override;
    void NewFolder(FileOrganizationUnit* unit, int32_t folderKind, SimpleFolder* folder) override;
    void New(Task* task) override;
    void New(CCO_HWUnit* unit, bool writeController) override;
    // A reusable type goes to New for reusable control-module types, a single one (a root module
    // type too) to New for single control modules; anything else is ignored.
    void New(CMType* type) override;
    void New(SingleProgType* program) override;
    void New(FBType* type) override;
    void New(SingleDiagramType* diagram) override;
    void New(DiagramType* type) override;
    void New(SingleModType* module) override;
    void New(ReusableModType* type) override;
    void New(DataType* type) override;

    // ---- Reading ----
    void ReadHWUnit(CCO_HWUnit* unit) override;
    void ReadHWType(HWType* type) override;
    void ReloadType(ObjType* type, bool update) override;
    void ReadController(ControlSystem* controller) override;
    void ReadApplication(ApplicationUnit* application) override;
    void ReadHWLibrary(HWLibraryUnit* library) override;
    void ReadLibrary(LibraryUnit* library) override;
    void ReadProject(Project* project, bool notifyTypeTracker) override;
    void ReReadProject(Project* project) override;

    // ---- Refreshing ----
    void RefreshTask(Task* task) override;
    void RefreshHWUnit(CCO_HWUnit* unit) override;
    void RefreshHWType(HWType* type) override;
    void RefreshPOUType(ObjType* type) override;
    void RefreshUnit(FileOrganizationUnit* unit) override;
    void RefreshSourceCodeUnit(SourceCodeUnit* unit) override;
    void RefreshHWUnits(const HWUnitList& units, bool updateTypeInfo) override;
    void RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) override;
    void RefreshApplication(ApplicationUnit* application) override;
    void RefreshHWLibrary(HWLibraryUnit* library) override;
    void RefreshLibrary(LibraryUnit* library) override;
    void RefreshProject(Project* project, bool forced, bool notifyTypeTracker) override;
    void RefreshLibraryProjectConstants(LibraryUnit* library) override;
    void RefreshProjectConstants(Project* project) override;
    void RefreshAccessVariables(ControlSystem* controller) override;
    void RefreshControllersByName(const NameList& names) override;

    // ---- Refresh and find again ----
    CCO_HWUnit* RefreshAndFindHWUnit(CCO_HWUnit* unit) override;
    DiagramInst* RefreshAndFindDiagram(DiagramInst* diagram) override;
    CMInst* RefreshAndFindSubModule(CMInst* module) override;
    FBType* RefreshAndFindFBType(FBType* type) override;
    DiagramType* RefreshAndFindDiagramType(DiagramType* type) override;
    CMType* RefreshAndFindCMType(CMType* type) override;
    ControlSystem* RefreshAndFindController(ControlSystem* controller) override;
    ApplicationUnit* RefreshAndFindApplication(ApplicationUnit* application) override;
    HWLibraryUnit* RefreshAndFindHWLibrary(HWLibraryUnit* library) override;
    LibraryUnit* RefreshAndFindLibrary(LibraryUnit* library) override;

    // ---- Writing ----
    void WriteTask(Task* task) override;
    void Write(CCO_HWUnit* unit, bool whole) override;
    void Write(HWType* type) override;
    // A data type goes to Write for data types, a POU type to Write for POU types; others are ignored.
    void Write(ObjType* type) override;
    // A control-module type goes to its Write (not whole), a diagram type and a function-block type to
    // theirs; programs, functions and others are ignored.
    void Write(POUType* type) override;
    void Write(FBType* type) override;
    void Write(DiagramType* type) override;
    void Write(CMType* type, bool whole) override;
    void Write(DataType* type) override;
    void Write(FileOrganizationUnit* unit, bool whole) override;
    void Write(SourceCodeUnit* unit, bool whole) override;
    void Write(ControlSystem* controller, bool whole) override;
    void Write(ApplicationUnit* application, bool whole) override;
    void Write(HWLibraryUnit* library, bool whole) override;
    void Write(LibraryUnit* library, bool whole) override;
    void Write(Project* project, bool whole) override;
    void WriteProjectConstants(LibraryUnit* library) override;
    void WriteProjectConstants(Project* project) override;
    void WriteHWTypes(HWLibraryUnit* library, bool all) override;
    void WriteAccessVariables(ControlSystem* controller) override;
    void WriteChangedObjects(const NameList& paths) override;
    void WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                     const HWUnitList& written, const HWUnitList& alsoWritten) override;
    void WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) override;
    void WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject, bool withController) override;
    void WriteContainerOnly(FileOrganizationUnit* unit) override;
    void WriteContainerOnlyAgain(FileOrganizationUnit* unit) override;
    void WriteInstanceType(POUInst* instance) override;
    void RewriteUnit(FileOrganizationUnit* unit) override;

    // ---- Inserting ----
    void InsertLibrary(const CString& name, const CString& directory, const GUID& guid,
                       const CVersion& version) override;
    void InsertHWLibrary(const CString& name, const CString& directory, const GUID& guid,
                         const CVersion& version) override;
    void InsertApplication(const CString& name, const CString& directory, const GUID& guid) override;
    void InsertController(const CString& name, const CString& directory, const GUID& guid) override;
    void InsertDataType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    void InsertControlModuleType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    void InsertFunctionBlockType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    void InsertDiagramType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    void InsertDiagram(const CString& name, const CString& folder, ApplicationUnit* target) override;
    void InsertProgram(const CString& name, const CString& folder, ApplicationUnit* target) override;

    // ---- Renaming ----
    void Rename(Task* task, const CString& name) override;
    void Rename(ObjType* type, const CString& name) override;
    void Rename(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) override;
    void Rename(ControlSystem* controller, const CString& name, const CVersion& version) override;
    void Rename(ApplicationUnit* application, const CString& name, const CVersion& version) override;
    void Rename(HWLibraryUnit* library, const CString& name, const CVersion& version) override;
    void Rename(LibraryUnit* library, const CString& name, const CVersion& version) override;

    // ---- Deleting ----
    void Delete(Task* task) override;
    void Delete(CCO_HWUnit* unit) override;
    void Delete(HWType* type) override;
    void Delete(DiagramInst* diagram) override;
    void Delete(ProgInst* program) override;
    void Delete(CMInst* module, bool writeOwner) override;
    void Delete(FBInst* block) override;
    void Delete(ObjType* type) override;
    void Delete(SimpleFolder* folder, FileOrganizationUnit* unit) override;
    void DeleteDocuments(ControlSystem* controller) override;
    void DeleteDocuments(ApplicationUnit* application) override;
    void Delete(HWLibraryUnit* library) override;
    void Delete(LibraryUnit* library) override;

    // ---- Export, import, upgrade, order, copies and moves ----
    void Export(ControlSystem* controller, const CString& folder) override;
    void Export(ApplicationUnit* application, const CString& folder) override;
    void Export(LibraryUnit* library, const CString& folder) override;
    void Export(Project* project, const CString& folder) override;
    void ExportLibraries(Project* project, const CString& folder, bool internalOnly) override;
    void ExportHWLibraries(Project* project, const CString& folder, bool internalOnly,
                           bool includeBasicHI) override;
    void Import(Project* project) override;
    void UpgradeRead(Project* project, const CString& buildVersion) override;
    void UpgradeReadDocument(Project* project) override;
    void UpgradeWrite(Project* project) override;
    void SetDiagramOrder(ApplicationUnit* application) override;
    void SetProgramOrder(ApplicationUnit* application) override;
    void CopyHWLibrary(HWLibraryUnit* library, const CString& newName, const GUID& guid,
                       const CVersion& version) override;
    void MakeSpareCopy(FileOrganizationUnit* unit) override;
    void RestoreSpareCopy(FileOrganizationUnit* unit) override;
    void MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item, const CString& name,
                        const GUID& targetFolder) override;
    void MoveHWUnitToPosition(CCO_HWUnit* unit, CCO_HWUnit* newParent, uint16_t position,
                              bool writeController) override;
    void PreMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) override;
    void PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) override;

    // ---- Switches and state ----
    bool IsForceRead() override { return m_forceRead; }
    void SetForceRead(bool force) override { m_forceRead = force; }
    bool IsSkipCheck() override { return m_skipCheck; }
    void SetSkipCheck(bool skip) override { m_skipCheck = skip; }
    bool IsStorageActive() override { return m_activityState.load() != kActivityIdle; }
    bool IsReadActive() override { return m_activityState.load() == kActivityReading; }

protected:
    // Tests make engines of their own; the program has one.
    SourceStorageCore();

private:
    // After a project's documents are read: its folder made, the model rebuilt, the views and the
    // audit trail told.
    void FinishProjectRead(Project* project, bool notifyTypeTracker);
    // Refreshes run offline, or anywhere while the skip-check switch is set.
    bool MayRefresh() const;
    // The type's unit refreshed, the type of the id class found there again by its identity.
    ObjType* RefreshAndFindType(ObjType* type, int32_t idClass);

    uint8_t m_forceRead = false;
    uint8_t m_skipCheck = false;
    uint8_t m_writeSuppressed = false;
    std::atomic<int32_t> m_activityState{kActivityIdle};
    InconsistentHWUnits m_inconsistentHWUnits;
};

} // namespace TavSourceCodeStorage
