#pragma once
// The only implementation of the public storage interface: a singleton that forwards every operation
// to the storage engine's operation of the same meaning, turns a storage error into its code after
// its message box, and brackets the project read and refresh with their timing and change-tracker
// work.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"

class SourceStorageImpl final : public ISourceStorage {
public:
    // The single object, built on the first call with the engine's single core.
    static ISourceStorage* Instance();
    // An interface over another engine (tests); the core is not owned.
    explicit SourceStorageImpl(TavSourceCodeStorage::ISourceStorageCore& core);
    ~SourceStorageImpl() override;
    SourceStorageImpl(const SourceStorageImpl&) = delete;
    SourceStorageImpl& operator=(const SourceStorageImpl&) = delete;

    HRESULT NewProject(const CString& name, const CString& folder, const GUID& guid,
                       const CString& templateFolder) override;
    HRESULT NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                       const CVersion& version) override;
    HRESULT NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                         const CVersion& version) override;
    HRESULT NewApplication(const CString& name, const CString& folder, const GUID& guid,
                           SimpleFolder* applicationFolder, const CString& templateFolder) override;
    HRESULT NewApplicationWithProgramGuids(const CString& name, const GUID& guid,
                                           const ProgramGuidList& programs,
                                           const CString& templateFolder) override;
    HRESULT NewController(const CString& name, const CString& folder, const GUID& guid,
                          const CString& address, HWType* hwType, HWType* secondHwType) override;
    HRESULT NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) override;
    HRESULT NewTask(Task* task) override;
    HRESULT NewHardwareUnit(CCO_HWUnit* unit, bool writeController) override;
    HRESULT NewCMType(CMType* type) override;
    HRESULT NewProgram(SingleProgType* program) override;
    HRESULT NewFunctionBlockType(FBType* type) override;
    HRESULT NewDiagram(SingleDiagramType* diagram) override;
    HRESULT NewDiagramType(DiagramType* type) override;
    HRESULT NewSingleControlModule(SingleModType* module) override;
    HRESULT NewControlModuleType(ReusableModType* type) override;
    HRESULT NewDataType(DataType* type) override;
    HRESULT ReadType(ObjType* type, bool update) override;
    HRESULT ReadController(ControlSystem* controller) override;
    HRESULT ReadApplication(ApplicationUnit* application) override;
    HRESULT ReadHWLibrary(HWLibraryUnit* library) override;
    HRESULT ReadLibrary(LibraryUnit* library) override;
    HRESULT ReadProject(Project* project) override;
    HRESULT ReReadProject(Project* project) override;
    HRESULT RefreshTask(Task* task) override;
    HRESULT RefreshHardwareUnit(CCO_HWUnit* unit) override;
    HRESULT RefreshHWType(HWType* type) override;
    HRESULT RefreshType(ObjType* type) override;
    HRESULT RefreshUnit(FileOrganizationUnit* unit) override;
    HRESULT RefreshSourceCodeUnit(SourceCodeUnit* unit) override;
    HRESULT RefreshHardwareUnits(const HWUnitList& units, bool updateTypeInfo) override;
    HRESULT RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) override;
    HRESULT RefreshApplication(ApplicationUnit* application) override;
    HRESULT RefreshHWLibrary(HWLibraryUnit* library) override;
    HRESULT RefreshLibrary(LibraryUnit* library) override;
    HRESULT RefreshProject(Project* project, bool force, bool option) override;
    HRESULT RefreshLibraryProjectConstants(LibraryUnit* library) override;
    HRESULT RefreshProjectConstants(Project* project) override;
    HRESULT RefreshAccessVariables(ControlSystem* controller) override;
    HRESULT RefreshControllersByName(const NameList& names) override;
    CCO_HWUnit* RefreshAndGetHardwareUnit(CCO_HWUnit* unit) override;
    DiagramInst* RefreshAndGetDiagram(DiagramInst* diagram) override;
    CMInst* RefreshAndGetSubModule(CMInst* module) override;
    FBType* RefreshAndGetFunctionBlockType(FBType* type) override;
    DiagramType* RefreshAndGetDiagramType(DiagramType* type) override;
    CMType* RefreshAndGetControlModuleType(CMType* type) override;
    FileOrganizationUnit* RefreshAndGetUnit(FileOrganizationUnit* unit) override;
    SourceCodeUnit* RefreshAndGetSourceCodeUnit(SourceCodeUnit* unit) override;
    ControlSystem* RefreshAndGetController(ControlSystem* controller) override;
    ApplicationUnit* RefreshAndGetApplication(ApplicationUnit* application) override;
    HWLibraryUnit* RefreshAndGetHWLibrary(HWLibraryUnit* library) override;
    LibraryUnit* RefreshAndGetLibrary(LibraryUnit* library) override;
    HRESULT WriteTask(Task* task) override;
    HRESULT WriteHardwareUnit(CCO_HWUnit* unit, bool whole) override;
    HRESULT WriteHWType(HWType* type) override;
    HRESULT WriteType(ObjType* type) override;
    HRESULT WritePOUType(POUType* type) override;
    HRESULT WriteFunctionBlockType(FBType* type) override;
    HRESULT WriteDiagramType(DiagramType* type) override;
    HRESULT WriteDataType(DataType* type) override;
    HRESULT WriteControlModuleType(CMType* type, bool whole) override;
    HRESULT WriteUnit(FileOrganizationUnit* unit, bool whole) override;
    HRESULT WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) override;
    HRESULT WriteController(ControlSystem* controller, bool whole) override;
    HRESULT WriteApplication(ApplicationUnit* application, bool whole) override;
    HRESULT WriteHWLibrary(HWLibraryUnit* library, bool whole) override;
    HRESULT WriteLibrary(LibraryUnit* library, bool whole) override;
    HRESULT WriteProject(Project* project, bool whole) override;
    HRESULT WriteLibraryProjectConstants(LibraryUnit* library) override;
    HRESULT WriteProjectConstantsDocument(Project* project) override;
    HRESULT WriteHWTypes(HWLibraryUnit* library, bool all) override;
    HRESULT WriteAccessVariablesDocument(ControlSystem* controller) override;
    HRESULT WriteControllersByName(const NameList& names) override;
    HRESULT WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                        const HWUnitList& written, const HWUnitList& alsoWritten) override;
    HRESULT WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) override;
    HRESULT WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject, bool withController) override;
    HRESULT WriteUnitDocument(FileOrganizationUnit* unit) override;
    HRESULT WriteUnitDocumentAgain(FileOrganizationUnit* unit) override;
    HRESULT WriteTypeOfInstance(POUInst* instance) override;
    HRESULT ReWriteProject(Project* project) override;
    HRESULT InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                          const CVersion& version) override;
    HRESULT InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                            const CVersion& version) override;
    HRESULT InsertApplication(const CString& name, const CString& folder, const GUID& guid) override;
    HRESULT InsertController(const CString& name, const CString& folder, const GUID& guid) override;
    HRESULT InsertDataType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    HRESULT InsertControlModuleType(const CString& name, const CString& folder,
                                    SourceCodeUnit* target) override;
    HRESULT InsertFunctionBlockType(const CString& name, const CString& folder,
                                    SourceCodeUnit* target) override;
    HRESULT InsertDiagramType(const CString& name, const CString& folder, SourceCodeUnit* target) override;
    HRESULT InsertDiagram(const CString& name, const CString& folder, ApplicationUnit* target) override;
    HRESULT InsertProgram(const CString& name, const CString& folder, ApplicationUnit* target) override;
    HRESULT RenameTask(Task* task, const CString& name) override;
    HRESULT RenameType(ObjType* type, const CString& name) override;
    HRESULT RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) override;
    HRESULT RenameController(ControlSystem* controller, const CString& name,
                             const CVersion& version) override;
    HRESULT RenameApplication(ApplicationUnit* application, const CString& name,
                              const CVersion& version) override;
    HRESULT RenameHWLibrary(HWLibraryUnit* library, const CString& name, const CVersion& version) override;
    HRESULT RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) override;
    HRESULT DeleteTask(Task* task) override;
    HRESULT DeleteHardwareUnit(CCO_HWUnit* unit) override;
    HRESULT DeleteHWType(HWType* type) override;
    HRESULT DeleteDiagram(DiagramInst* diagram) override;
    HRESULT DeleteProgram(ProgInst* program) override;
    HRESULT DeleteControlModule(CMInst* module, bool writeOwner) override;
    HRESULT DeleteFunctionBlock(FBInst* block) override;
    HRESULT DeleteType(ObjType* type) override;
    HRESULT DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) override;
    HRESULT DeleteController(ControlSystem* controller) override;
    HRESULT DeleteApplication(ApplicationUnit* application) override;
    HRESULT DeleteHWLibrary(HWLibraryUnit* library) override;
    HRESULT DeleteLibrary(LibraryUnit* library) override;
    HRESULT ExportController(ControlSystem* controller, const CString& folder) override;
    HRESULT ExportApplication(ApplicationUnit* application, const CString& folder) override;
    HRESULT ExportLibrary(LibraryUnit* library, const CString& folder) override;
    HRESULT ExportProject(Project* project, const CString& folder) override;
    HRESULT Import(Project* project) override;
    HRESULT UpgradeRead(Project* project, const CString& buildVersion) override;
    HRESULT UpgradeReadCurrentBuild(Project* project) override;
    HRESULT UpgradeWrite(Project* project) override;
    HRESULT SetDiagramOrder(ApplicationUnit* application) override;
    HRESULT SetProgramOrder(ApplicationUnit* application) override;
    HRESULT MakeSpareCopy(FileOrganizationUnit* unit) override;
    HRESULT RestoreSpareCopy(FileOrganizationUnit* unit) override;
    HRESULT MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                           const CString& name, const GUID& targetFolder) override;
    HRESULT MoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* oldParent, uint16_t oldPosition,
                             bool flag) override;
    HRESULT PreMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* oldParent) override;
    HRESULT PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* newParent) override;
    bool GetReadOnlineOverride() override;
    void SetReadOnlineOverride(bool on) override;
    bool GetRefreshOnlineOverride() override;
    void SetRefreshOnlineOverride(bool on) override;

private:
    // Runs an engine operation: 0 when it returns, the code of a storage error after its message box.
    template <class Operation> HRESULT Guarded(Operation&& operation);
    // The same for an operation that finds an object: null after a storage error.
    template <class Operation> auto Found(Operation&& operation) -> decltype(operation());

    TavSourceCodeStorage::ISourceStorageCore* m_core;
};
