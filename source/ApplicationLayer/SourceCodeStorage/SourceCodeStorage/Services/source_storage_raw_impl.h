#pragma once
// The storage engine's second interface, for callers that handle storage errors themselves (the
// automation server, the open interface, the change trackers): every operation forwards to the engine
// and lets its SourceError pass. It adds project reads without the user-interface handling of the
// public read, single hardware reads, the library exports, the hardware-library copy and the engine's
// busy tests.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include <string>

class ISourceStorageRaw {
public:
    using HWUnitList = TavSourceCodeStorage::HWUnitList;
    using NameList = TavSourceCodeStorage::NameList;

    virtual ~ISourceStorageRaw();

    // ---- Creating ----
    virtual void NewProject(const CString& name, const CString& folder, const GUID& guid,
                            const CString& templateFolder) = 0;
    virtual void NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                            const CVersion& version) = 0;
    virtual void NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                              const CVersion& version) = 0;
    virtual void NewApplication(const CString& name, const CString& folder, const GUID& guid,
                                SimpleFolder* applicationFolder, const CString& templateFolder) = 0;
    virtual void NewController(const CString& name, const CString& folder, const GUID& guid,
                               const CString& address, HWType* hwType, HWType* secondHwType) = 0;
    virtual void NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) = 0;
    virtual void NewTask(Task* task) = 0;
    virtual void NewHardwareUnit(CCO_HWUnit* unit, bool writeController) = 0;
    virtual void NewProgram(SingleProgType* program) = 0;
    virtual void NewFunctionBlockType(FBType* type) = 0;
    virtual void NewDiagram(SingleDiagramType* diagram) = 0;
    virtual void NewDiagramType(DiagramType* type) = 0;
    virtual void NewSingleControlModule(SingleModType* module) = 0;
    virtual void NewControlModuleType(ReusableModType* type) = 0;
    virtual void NewDataType(DataType* type) = 0;
    // ---- Reading ----
    virtual void ReadType(ObjType* type, bool update) = 0;
    virtual void ReadController(ControlSystem* controller) = 0;
    virtual void ReadApplication(ApplicationUnit* application) = 0;
    virtual void ReadHWLibrary(HWLibraryUnit* library) = 0;
    virtual void ReadLibrary(LibraryUnit* library) = 0;
    virtual void ReReadProject(Project* project) = 0;
    // ---- Refreshing ----
    virtual void RefreshTask(Task* task) = 0;
    virtual void RefreshHardwareUnit(CCO_HWUnit* unit) = 0;
    virtual void RefreshHWType(HWType* type) = 0;
    virtual void RefreshType(ObjType* type) = 0;
    virtual void RefreshUnit(FileOrganizationUnit* unit) = 0;
    virtual void RefreshSourceCodeUnit(SourceCodeUnit* unit) = 0;
    virtual void RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) = 0;
    virtual void RefreshApplication(ApplicationUnit* application) = 0;
    virtual void RefreshHWLibrary(HWLibraryUnit* library) = 0;
    virtual void RefreshLibrary(LibraryUnit* library) = 0;
    virtual void RefreshLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual void RefreshProjectConstants(Project* project) = 0;
    virtual void RefreshAccessVariables(ControlSystem* controller) = 0;
    virtual void RefreshControllersByName(const NameList& names) = 0;
    // ---- Writing ----
    virtual void WriteTask(Task* task) = 0;
    virtual void WriteHardwareUnit(CCO_HWUnit* unit, bool whole) = 0;
    virtual void WriteHWType(HWType* type) = 0;
    virtual void WriteType(ObjType* type) = 0;
    virtual void WritePOUType(POUType* type) = 0;
    virtual void WriteFunctionBlockType(FBType* type) = 0;
    virtual void WriteDiagramType(DiagramType* type) = 0;
    virtual void WriteControlModuleType(CMType* type, bool whole) = 0;
    virtual void WriteDataType(DataType* type) = 0;
    virtual void WriteUnit(FileOrganizationUnit* unit, bool whole) = 0;
    virtual void WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) = 0;
    virtual void WriteController(ControlSystem* controller, bool whole) = 0;
    virtual void WriteApplication(ApplicationUnit* application, bool whole) = 0;
    virtual void WriteHWLibrary(HWLibraryUnit* library, bool whole) = 0;
    virtual void WriteLibrary(LibraryUnit* library, bool whole) = 0;
    virtual void WriteProject(Project* project, bool whole) = 0;
    virtual void WriteLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual void WriteProjectConstantsDocument(Project* project) = 0;
    virtual void WriteHWTypes(HWLibraryUnit* library, bool all) = 0;
    virtual void WriteAccessVariablesDocument(ControlSystem* controller) = 0;
    virtual void WriteControllersByName(const NameList& names) = 0;
    virtual void WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                             const HWUnitList& written, const HWUnitList& alsoWritten) = 0;
    virtual void WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) = 0;
    virtual void WriteUnitDocument(FileOrganizationUnit* unit) = 0;
    virtual void WriteUnitDocumentAgain(FileOrganizationUnit* unit) = 0;
    virtual void WriteTypeOfInstance(POUInst* instance) = 0;
    // ---- Inserting ----
    virtual void InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                               const CVersion& version) = 0;
    virtual void InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                 const CVersion& version) = 0;
    virtual void InsertApplication(const CString& name, const CString& folder, const GUID& guid) = 0;
    virtual void InsertController(const CString& name, const CString& folder, const GUID& guid) = 0;
    // ---- Renaming ----
    virtual void RenameTask(Task* task, const CString& name) = 0;
    virtual void RenameType(ObjType* type, const CString& name) = 0;
    virtual void RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) = 0;
    virtual void RenameController(ControlSystem* controller, const CString& name,
                                  const CVersion& version) = 0;
    virtual void RenameApplication(ApplicationUnit* application, const CString& name,
                                   const CVersion& version) = 0;
    virtual void RenameHWLibrary(HWLibraryUnit* library, const CString& name, const CVersion& version) = 0;
    virtual void RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) = 0;
    // ---- Deleting ----
    virtual void DeleteTask(Task* task) = 0;
    virtual void DeleteHardwareUnit(CCO_HWUnit* unit) = 0;
    virtual void DeleteHWType(HWType* type) = 0;
    virtual void DeleteDiagram(DiagramInst* diagram) = 0;
    virtual void DeleteProgram(ProgInst* program) = 0;
    virtual void DeleteControlModule(CMInst* module, bool writeOwner) = 0;
    virtual void DeleteFunctionBlock(FBInst* block) = 0;
    virtual void DeleteType(ObjType* type) = 0;
    virtual void DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) = 0;
    virtual void DeleteController(ControlSystem* controller) = 0;
    virtual void DeleteApplication(ApplicationUnit* application) = 0;
    virtual void DeleteHWLibrary(HWLibraryUnit* library) = 0;
    virtual void DeleteLibrary(LibraryUnit* library) = 0;
    // ---- Order and moves ----
    virtual void SetDiagramOrder(ApplicationUnit* application) = 0;
    virtual void SetProgramOrder(ApplicationUnit* application) = 0;
    virtual void MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                                const CString& name, const GUID& targetFolder) = 0;

    // ---- This interface's own ----
    // Creates the type by its kind (a root module type as a single control module); others are ignored.
    virtual void NewType(ObjType* type) = 0;
    // Reads the project into the open project, which takes the name, the folder and a new identity.
    virtual void ReadProjectByName(const CString& name, const CString& folder) = 0;
    // The identity comes from the platform's project look-up; without one nothing is read.
    virtual void ReadProject(const std::u16string& name) = 0;
    // The name comes from the storage's listing of the current system and environment.
    virtual void ReadProjectByGuid(const GUID& guid) = 0;
    virtual void ReadHWType(HWType* type) = 0;
    virtual void ReadHardwareUnit(CCO_HWUnit* unit) = 0;
    // Never forced: online and without the refresh override it does nothing.
    virtual void RefreshProject(Project* project) = 0;
    // The project's libraries whose system flag is system; with system set, an identity conflict
    // refuses the export before anything is exported.
    virtual void ExportLibraries(Project* project, const CString& folder, bool system) = 0;
    virtual void ExportHWLibraries(Project* project, const CString& folder, bool basic, bool all) = 0;
    // The project's hardware library of that name and version or identity, else a copy under the name.
    virtual HWLibraryUnit* CopyHWLibrary(HWLibraryUnit* library, const CString& name, const GUID& guid,
                                         const CVersion& version) = 0;
    virtual bool GetRefreshOnlineOverride() = 0;
    virtual void SetRefreshOnlineOverride(bool on) = 0;
    // While the engine reads, refreshes or writes.
    virtual bool IsStorageBusy() = 0;
    // While it reads or refreshes.
    virtual bool IsReadingProject() = 0;
};

class SourceStorageRawImpl final : public ISourceStorageRaw {
public:
    // The single object, built on the first call with the engine's single core.
    static ISourceStorageRaw* Instance();
    // An interface over another engine (tests); the core is not owned.
    explicit SourceStorageRawImpl(TavSourceCodeStorage::SourceStorageCore& core);
    ~SourceStorageRawImpl() override;
    SourceStorageRawImpl(const SourceStorageRawImpl&) = delete;
    SourceStorageRawImpl& operator=(const SourceStorageRawImpl&) = delete;

    // ---- Creating ----
    void NewProject(const CString& name, const CString& folder, const GUID& guid,
                    const CString& templateFolder) override;
    void NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                    const CVersion& version) override;
    void NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                      const CVersion& version) override;
    void NewApplication(const CString& name, const CString& folder, const GUID& guid,
                        SimpleFolder* applicationFolder, const CString& templateFolder) override;
    void NewController(const CString& name, const CString& folder, const GUID& guid, const CString& address,
                       HWType* hwType, HWType* secondHwType) override;
    void NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) override;
    void NewTask(Task* task) override;
    void NewHardwareUnit(CCO_HWUnit* unit, bool writeController) override;
    void NewProgram(SingleProgType* program) override;
    void NewFunctionBlockType(FBType* type) override;
    void NewDiagram(SingleDiagramType* diagram) override;
    void NewDiagramType(DiagramType* type) override;
    void NewSingleControlModule(SingleModType* module) override;
    void NewControlModuleType(ReusableModType* type) override;
    void NewDataType(DataType* type) override;
    // ---- Reading ----
    void ReadType(ObjType* type, bool update) override;
    void ReadController(ControlSystem* controller) override;
    void ReadApplication(ApplicationUnit* application) override;
    void ReadHWLibrary(HWLibraryUnit* library) override;
    void ReadLibrary(LibraryUnit* library) override;
    void ReReadProject(Project* project) override;
    // ---- Refreshing ----
    void RefreshTask(Task* task) override;
    void RefreshHardwareUnit(CCO_HWUnit* unit) override;
    void RefreshHWType(HWType* type) override;
    void RefreshType(ObjType* type) override;
    void RefreshUnit(FileOrganizationUnit* unit) override;
    void RefreshSourceCodeUnit(SourceCodeUnit* unit) override;
    void RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) override;
    void RefreshApplication(ApplicationUnit* application) override;
    void RefreshHWLibrary(HWLibraryUnit* library) override;
    void RefreshLibrary(LibraryUnit* library) override;
    void RefreshLibraryProjectConstants(LibraryUnit* library) override;
    void RefreshProjectConstants(Project* project) override;
    void RefreshAccessVariables(ControlSystem* controller) override;
    void RefreshControllersByName(const NameList& names) override;
    // ---- Writing ----
    void WriteTask(Task* task) override;
    void WriteHardwareUnit(CCO_HWUnit* unit, bool whole) override;
    void WriteHWType(HWType* type) override;
    void WriteType(ObjType* type) override;
    void WritePOUType(POUType* type) override;
    void WriteFunctionBlockType(FBType* type) override;
    void WriteDiagramType(DiagramType* type) override;
    void WriteControlModuleType(CMType* type, bool whole) override;
    void WriteDataType(DataType* type) override;
    void WriteUnit(FileOrganizationUnit* unit, bool whole) override;
    void WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) override;
    void WriteController(ControlSystem* controller, bool whole) override;
    void WriteApplication(ApplicationUnit* application, bool whole) override;
    void WriteHWLibrary(HWLibraryUnit* library, bool whole) override;
    void WriteLibrary(LibraryUnit* library, bool whole) override;
    void WriteProject(Project* project, bool whole) override;
    void WriteLibraryProjectConstants(LibraryUnit* library) override;
    void WriteProjectConstantsDocument(Project* project) override;
    void WriteHWTypes(HWLibraryUnit* library, bool all) override;
    void WriteAccessVariablesDocument(ControlSystem* controller) override;
    void WriteControllersByName(const NameList& names) override;
    void WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                     const HWUnitList& written, const HWUnitList& alsoWritten) override;
    void WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) override;
    void WriteUnitDocument(FileOrganizationUnit* unit) override;
    void WriteUnitDocumentAgain(FileOrganizationUnit* unit) override;
    void WriteTypeOfInstance(POUInst* instance) override;
    // ---- Inserting ----
    void InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                       const CVersion& version) override;
    void InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                         const CVersion& version) override;
    void InsertApplication(const CString& name, const CString& folder, const GUID& guid) override;
    void InsertController(const CString& name, const CString& folder, const GUID& guid) override;
    // ---- Renaming ----
    void RenameTask(Task* task, const CString& name) override;
    void RenameType(ObjType* type, const CString& name) override;
    void RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) override;
    void RenameController(ControlSystem* controller, const CString& name, const CVersion& version) override;
    void RenameApplication(ApplicationUnit* application, const CString& name,
                           const CVersion& version) override;
    void RenameHWLibrary(HWLibraryUnit* library, const CString& name, const CVersion& version) override;
    void RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) override;
    // ---- Deleting ----
    void DeleteTask(Task* task) override;
    void DeleteHardwareUnit(CCO_HWUnit* unit) override;
    void DeleteHWType(HWType* type) override;
    void DeleteDiagram(DiagramInst* diagram) override;
    void DeleteProgram(ProgInst* program) override;
    void DeleteControlModule(CMInst* module, bool writeOwner) override;
    void DeleteFunctionBlock(FBInst* block) override;
    void DeleteType(ObjType* type) override;
    void DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) override;
    void DeleteController(ControlSystem* controller) override;
    void DeleteApplication(ApplicationUnit* application) override;
    void DeleteHWLibrary(HWLibraryUnit* library) override;
    void DeleteLibrary(LibraryUnit* library) override;
    // ---- Order and moves ----
    void SetDiagramOrder(ApplicationUnit* application) override;
    void SetProgramOrder(ApplicationUnit* application) override;
    void MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item, const CString& name,
                        const GUID& targetFolder) override;

    // ---- This interface's own ----
    void NewType(ObjType* type) override;
    void ReadProjectByName(const CString& name, const CString& folder) override;
    void ReadProject(const std::u16string& name) override;
    void ReadProjectByGuid(const GUID& guid) override;
    void ReadHWType(HWType* type) override;
    void ReadHardwareUnit(CCO_HWUnit* unit) override;
    void RefreshProject(Project* project) override;
    void ExportLibraries(Project* project, const CString& folder, bool system) override;
    void ExportHWLibraries(Project* project, const CString& folder, bool basic, bool all) override;
    HWLibraryUnit* CopyHWLibrary(HWLibraryUnit* library, const CString& name, const GUID& guid,
                                 const CVersion& version) override;
    bool GetRefreshOnlineOverride() override;
    void SetRefreshOnlineOverride(bool on) override;
    bool IsStorageBusy() override;
    bool IsReadingProject() override;

private:
    // The read behind the three project reads; guid zero gives the project a new identity.
    void ReadProjectInto(const CString& name, const CString& folder, const GUID& guid,
                         const CString& session);

    TavSourceCodeStorage::SourceStorageCore* m_core;
};
