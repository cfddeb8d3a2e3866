#pragma once
// The one door through which the rest of the system creates, reads, refreshes, writes, inserts,
// renames, deletes, exports, imports, upgrades and moves stored project units. Every operation returns
// an HRESULT (0 on success, the storage error's code on failure, after its message box) unless it
// returns an object; no storage error leaves it as an exception.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include <cstdint>

class ISourceStorage {
public:
    using CCO_HWUnit = ::CCO_HWUnit;
    using HWUnitList = TavSourceCodeStorage::HWUnitList;
    using NameList = TavSourceCodeStorage::NameList;
    using ProgramGuidList = TavSourceCodeStorage::ProgramGuidList;

    virtual ~ISourceStorage();

    // ---- Creating ----
    virtual HRESULT NewProject(const CString& name, const CString& folder, const GUID& guid,
                               const CString& templateFolder) = 0;
    virtual HRESULT NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                               const CVersion& version) = 0;
    virtual HRESULT NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                 const CVersion& version) = 0;
    virtual HRESULT NewApplication(const CString& name, const CString& folder, const GUID& guid,
                                   SimpleFolder* applicationFolder, const CString& templateFolder) = 0;
    virtual HRESULT NewApplicationWithProgramGuids(const CString& name, const GUID& guid,
                                                   const ProgramGuidList& programs,
                                                   const CString& templateFolder) = 0;
    virtual HRESULT NewController(const CString& name, const CString& folder, const GUID& guid,
                                  const CString& address, HWType* hwType, HWType* secondHwType) = 0;
    virtual HRESULT NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) = 0;
    virtual HRESULT NewTask(Task* task) = 0;
    virtual HRESULT NewHardwareUnit(CCO_HWUnit* unit, bool writeController) = 0;
    virtual HRESULT NewCMType(CMType* type) = 0;
    virtual HRESULT NewProgram(SingleProgType* program) = 0;
    virtual HRESULT NewFunctionBlockType(FBType* type) = 0;
    virtual HRESULT NewDiagram(SingleDiagramType* diagram) = 0;
    virtual HRESULT NewDiagramType(DiagramType* type) = 0;
    virtual HRESULT NewSingleControlModule(SingleModType* module) = 0;
    virtual HRESULT NewControlModuleType(ReusableModType* type) = 0;
    virtual HRESULT NewDataType(DataType* type) = 0;

    // ---- Reading ----
    virtual HRESULT ReadType(ObjType* type, bool update) = 0;
    virtual HRESULT ReadController(ControlSystem* controller) = 0;
    virtual HRESULT ReadApplication(ApplicationUnit* application) = 0;
    virtual HRESULT ReadHWLibrary(HWLibraryUnit* library) = 0;
    virtual HRESULT ReadLibrary(LibraryUnit* library) = 0;
    virtual HRESULT ReadProject(Project* project) = 0;
    virtual HRESULT ReReadProject(Project* project) = 0;

    // ---- Refreshing ----
    virtual HRESULT RefreshTask(Task* task) = 0;
    virtual HRESULT RefreshHardwareUnit(CCO_HWUnit* unit) = 0;
    virtual HRESULT RefreshHWType(HWType* type) = 0;
    virtual HRESULT RefreshType(ObjType* type) = 0;
    virtual HRESULT RefreshUnit(FileOrganizationUnit* unit) = 0;
    virtual HRESULT RefreshSourceCodeUnit(SourceCodeUnit* unit) = 0;
    virtual HRESULT RefreshHardwareUnits(const HWUnitList& units, bool updateTypeInfo) = 0;
    virtual HRESULT RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) = 0;
    virtual HRESULT RefreshApplication(ApplicationUnit* application) = 0;
    virtual HRESULT RefreshHWLibrary(HWLibraryUnit* library) = 0;
    virtual HRESULT RefreshLibrary(LibraryUnit* library) = 0;
    virtual HRESULT RefreshProject(Project* project, bool force, bool option) = 0;
    virtual HRESULT RefreshLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual HRESULT RefreshProjectConstants(Project* project) = 0;
    virtual HRESULT RefreshAccessVariables(ControlSystem* controller) = 0;
    virtual HRESULT RefreshControllersByName(const NameList& names) = 0;

    // ---- Refresh and find again: the object found, or null (also after a storage error) ----
    virtual CCO_HWUnit* RefreshAndGetHardwareUnit(CCO_HWUnit* unit) = 0;
    virtual DiagramInst* RefreshAndGetDiagram(DiagramInst* diagram) = 0;
    virtual CMInst* RefreshAndGetSubModule(CMInst* module) = 0;
    virtual FBType* RefreshAndGetFunctionBlockType(FBType* type) = 0;
    virtual DiagramType* RefreshAndGetDiagramType(DiagramType* type) = 0;
    virtual CMType* RefreshAndGetControlModuleType(CMType* type) = 0;
    virtual FileOrganizationUnit* RefreshAndGetUnit(FileOrganizationUnit* unit) = 0;
    virtual SourceCodeUnit* RefreshAndGetSourceCodeUnit(SourceCodeUnit* unit) = 0;
    virtual ControlSystem* RefreshAndGetController(ControlSystem* controller) = 0;
    virtual ApplicationUnit* RefreshAndGetApplication(ApplicationUnit* application) = 0;
    virtual HWLibraryUnit* RefreshAndGetHWLibrary(HWLibraryUnit* library) = 0;
    virtual LibraryUnit* RefreshAndGetLibrary(LibraryUnit* library) = 0;

    // ---- Writing ----
    virtual HRESULT WriteTask(Task* task) = 0;
    virtual HRESULT WriteHardwareUnit(CCO_HWUnit* unit, bool whole) = 0;
    virtual HRESULT WriteHWType(HWType* type) = 0;
    virtual HRESULT WriteType(ObjType* type) = 0;
    virtual HRESULT WritePOUType(POUType* type) = 0;
    virtual HRESULT WriteFunctionBlockType(FBType* type) = 0;
    virtual HRESULT WriteDiagramType(DiagramType* type) = 0;
    virtual HRESULT WriteDataType(DataType* type) = 0;
    virtual HRESULT WriteControlModuleType(CMType* type, bool whole) = 0;
    virtual HRESULT WriteUnit(FileOrganizationUnit* unit, bool whole) = 0;
    virtual HRESULT WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) = 0;
    virtual HRESULT WriteController(ControlSystem* controller, bool whole) = 0;
    virtual HRESULT WriteApplication(ApplicationUnit* application, bool whole) = 0;
    virtual HRESULT WriteHWLibrary(HWLibraryUnit* library, bool whole) = 0;
    virtual HRESULT WriteLibrary(LibraryUnit* library, bool whole) = 0;
    virtual HRESULT WriteProject(Project* project, bool whole) = 0;
    virtual HRESULT WriteLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual HRESULT WriteProjectConstantsDocument(Project* project) = 0;
    virtual HRESULT WriteHWTypes(HWLibraryUnit* library, bool all) = 0;
    virtual HRESULT WriteAccessVariablesDocument(ControlSystem* controller) = 0;
    virtual HRESULT WriteControllersByName(const NameList& names) = 0;
    virtual HRESULT WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                                const HWUnitList& written, const HWUnitList& alsoWritten) = 0;
    virtual HRESULT WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) = 0;
    virtual HRESULT WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject, bool withController) = 0;
    virtual HRESULT WriteUnitDocument(FileOrganizationUnit* unit) = 0;
    virtual HRESULT WriteUnitDocumentAgain(FileOrganizationUnit* unit) = 0;
    virtual HRESULT WriteTypeOfInstance(POUInst* instance) = 0;
    virtual HRESULT ReWriteProject(Project* project) = 0;

    // ---- Inserting ----
    virtual HRESULT InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                                  const CVersion& version) = 0;
    virtual HRESULT InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                    const CVersion& version) = 0;
    virtual HRESULT InsertApplication(const CString& name, const CString& folder, const GUID& guid) = 0;
    virtual HRESULT InsertController(const CString& name, const CString& folder, const GUID& guid) = 0;
    virtual HRESULT InsertDataType(const CString& name, const CString& folder, SourceCodeUnit* target) = 0;
    virtual HRESULT InsertControlModuleType(const CString& name, const CString& folder,
                                            SourceCodeUnit* target) = 0;
    virtual HRESULT InsertFunctionBlockType(const CString& name, const CString& folder,
                                            SourceCodeUnit* target) = 0;
    virtual HRESULT InsertDiagramType(const CString& name, const CString& folder, SourceCodeUnit* target) = 0;
    virtual HRESULT InsertDiagram(const CString& name, const CString& folder, ApplicationUnit* target) = 0;
    virtual HRESULT InsertProgram(const CString& name, const CString& folder, ApplicationUnit* target) = 0;

    // ---- Renaming ----
    virtual HRESULT RenameTask(Task* task, const CString& name) = 0;
    virtual HRESULT RenameType(ObjType* type, const CString& name) = 0;
    virtual HRESULT RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) = 0;
    virtual HRESULT RenameController(ControlSystem* controller, const CString& name,
                                     const CVersion& version) = 0;
    virtual HRESULT RenameApplication(ApplicationUnit* application, const CString& name,
                                      const CVersion& version) = 0;
    virtual HRESULT RenameHWLibrary(HWLibraryUnit* library, const CString& name, const CVersion& version) = 0;
    virtual HRESULT RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) = 0;

    // ---- Deleting ----
    virtual HRESULT DeleteTask(Task* task) = 0;
    virtual HRESULT DeleteHardwareUnit(CCO_HWUnit* unit) = 0;
    virtual HRESULT DeleteHWType(HWType* type) = 0;
    virtual HRESULT DeleteDiagram(DiagramInst* diagram) = 0;
    virtual HRESULT DeleteProgram(ProgInst* program) = 0;
    virtual HRESULT DeleteControlModule(CMInst* module, bool writeOwner) = 0;
    virtual HRESULT DeleteFunctionBlock(FBInst* block) = 0;
    virtual HRESULT DeleteType(ObjType* type) = 0;
    virtual HRESULT DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) = 0;
    virtual HRESULT DeleteController(ControlSystem* controller) = 0;
    virtual HRESULT DeleteApplication(ApplicationUnit* application) = 0;
    virtual HRESULT DeleteHWLibrary(HWLibraryUnit* library) = 0;
    virtual HRESULT DeleteLibrary(LibraryUnit* library) = 0;

    // ---- Export, import, upgrade, order, spare copies, moves ----
    virtual HRESULT ExportController(ControlSystem* controller, const CString& folder) = 0;
    virtual HRESULT ExportApplication(ApplicationUnit* application, const CString& folder) = 0;
    virtual HRESULT ExportLibrary(LibraryUnit* library, const CString& folder) = 0;
    virtual HRESULT ExportProject(Project* project, const CString& folder) = 0;
    virtual HRESULT Import(Project* project) = 0;
    virtual HRESULT UpgradeRead(Project* project, const CString& buildVersion) = 0;
    virtual HRESULT UpgradeReadCurrentBuild(Project* project) = 0;
    virtual HRESULT UpgradeWrite(Project* project) = 0;
    virtual HRESULT SetDiagramOrder(ApplicationUnit* application) = 0;
    virtual HRESULT SetProgramOrder(ApplicationUnit* application) = 0;
    virtual HRESULT MakeSpareCopy(FileOrganizationUnit* unit) = 0;
    virtual HRESULT RestoreSpareCopy(FileOrganizationUnit* unit) = 0;
    virtual HRESULT MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                                   const CString& name, const GUID& targetFolder) = 0;
    virtual HRESULT MoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* oldParent, uint16_t oldPosition,
                                     bool flag) = 0;
    virtual HRESULT PreMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* oldParent) = 0;
    virtual HRESULT PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* newParent) = 0;

    // ---- The engine's switches: reads and refreshes also while the system is online ----
    virtual bool GetReadOnlineOverride() = 0;
    virtual void SetReadOnlineOverride(bool on) = 0;
    virtual bool GetRefreshOnlineOverride() = 0;
    virtual void SetRefreshOnlineOverride(bool on) = 0;
};
