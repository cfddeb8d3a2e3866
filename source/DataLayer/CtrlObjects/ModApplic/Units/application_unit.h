#pragma once
// Applications: source-code units with a root module instance (whose single type holds the
// programs, diagrams and global variables), back references to the controllers that run them, the
// application type code and the state of identifier resolution.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

class CMInst;
class DiagramInst;
class ControlSystem;
class FOURef;
class ProgInst;
class RootModType;
class SignalPathIndex;

// Application type codes.
inline constexpr int32_t kAppTypeOrdinary = 1;
inline constexpr int32_t kAppTypeVMTest = 2;
inline constexpr int32_t kAppTypeCompilerTest = 3;
inline constexpr int32_t kAppTypeRetiring = 4;
inline constexpr int32_t kAppTypeCompilerTestAlt = 5;

class ApplicationFolder;

class ApplicationUnit final : public SourceCodeUnit {
public:
    MODEL_HEAP_ALLOCATION(vApplicationUnit)
    ApplicationUnit(const char* name, const char* folder);
    // A copy with a clone of the source's root instance and type container.
    ApplicationUnit(const ApplicationUnit& other);
    ~ApplicationUnit() override;

    bool IsApplicationUnit() const override { return true; }
    bool IsContentLoaded() const override;
    CString GetFileExtension() const override;
    CString GetPrefixedFileName() const override { return "A_" + GetFileName(); }
    void SetLoadState(int32_t state) override;
    void Accept(IFOUVisitor& visitor) override;
    // Task bindings, access lists, controller references and the types' owner follow the new name
    // (unit_rename.cpp).
    void Rename(const CString& newName, bool& cancelled) override;
    // The user's rename: questions, affected units reserved, model and storage renamed
    // (unit_change_name.cpp).
    void ChangeName(const CString& newName, bool& cancelled) override;
    // A clone with a new identity, written by the storage and dropped (unit_copy.cpp).
    void SaveCopy(const CString& newName, const CString& folder, bool& failed) override;
    void CreateContents() override;
    bool OpenContents(bool reopen, bool runCheck) override;

    CMInst* GetRootModule() const { return rootModule_; }
    RootModType* GetRootModType() const;
    // Deletes the root module instance with its type.
    void DestroyRootInstance();
    // The paths of the signals of the root module type and of its single modules, diagrams and
    // programs, by signal name; empty until built.
    void BuildSignalPathIndex();
    void ClearSignalPathIndex();
    // The distribution has selected the application for an init, cold or action-5 download.
    bool IsDistributionActionPending() const;
    // The editors work online or the application runs in the PC-side runtime; never asked while an
    // online or test-mode change is being made (fatal).
    bool IsOnlineOrInstantiated() const;
    const SignalPathIndex& GetSignalPathIndex();

    // The stored type code and the effective one: 5 counts as 3, and 3 as 1 when the root module
    // instance carries a non-zero marker word.
    int32_t GetStoredAppType() const { return appType_; }
    void SetAppType(int32_t type) { appType_ = type; }
    int32_t GetAppType() const;

    // Back references to the controllers (created on demand).
    void* GetTargetSystemList() const { return targetSystems_; }
    FOURef* FirstTargetSystemRef() const;
    void AppendTargetSystemRef(FOURef* reference);
    FOURef* FindTargetSystemRef(const char* name, const CVersion& version) const;
    FOURef* FindTargetSystemRef(const char* name) const;
    // The controller of the first controller reference.
    ControlSystem* FirstTargetSystem() const;
    // The controller of the reference after the one bound to the controller; null at the end or when
    // the controller has no reference.
    ControlSystem* NextTargetSystem(const ControlSystem* current) const;

    // Navigation in the root module type's member lists; null without a root module.
    CMInst* GetRootMod() const; // asserts that there is one
    ProgInst* FirstProgram() const;
    CMInst* FirstSubModule() const;
    DiagramInst* FirstDiagram() const;
    // Names are 32-character identifiers.
    ProgInst* FindProgram(const char* name) const;
    CMInst* FindSubModule(const char* name) const;
    DiagramInst* FindDiagram(const char* name) const;
    // The instance whose single type has that GUID.
    ProgInst* FindProgramByTypeGUID(const GUID& guid) const;
    DiagramInst* FindDiagramByTypeGUID(const GUID& guid) const;
    // The SIL level of the root module type; 0 without one.
    int32_t GetSILLevel() const;
    // Compiler-test applications (stored codes 3 and 5).
    bool IsCTAAppType() const {
        return appType_ == kAppTypeCompilerTest || appType_ == kAppTypeCompilerTestAlt;
    }
    // Gives each controller of the project that names this application a back reference, and binds
    // the controller's reference when it has no target.
    void ConnectTargetSystems();

    int32_t GetApplicState() const { return applicState_; }
    void SetApplicState(int32_t state) { applicState_ = state; }
    uint8_t GetFlagByte() const { return flag_; }
    void SetFlagByte(uint8_t value) { flag_ = value; }
    // The distribution's start-values control (a heap element of type vStartValuesControl), owned
    // by the application.
    void* GetStartValuesControlObject() const { return startValues_; }
    void SetStartValuesControlObject(void* control);
    // The application's current program instance.
    ProgInst* GetCurrentProgram() const { return currentProgram_; }
    void SetCurrentProgram(ProgInst* program) { currentProgram_ = program; }
    // The explorer folder that lists the application; the folder keeps it up to date.
    ApplicationFolder* GetFolder() const { return folder_; }
    void SetFolder(ApplicationFolder* folder) { folder_ = folder; }

private:
    CMInst* rootModule_ = nullptr;
    void* targetSystems_ = nullptr;
    uint8_t flag_ = 0;
    int32_t appType_ = kAppTypeOrdinary;
    int32_t applicState_ = 0;
    void* startValues_ = nullptr;
    ProgInst* currentProgram_ = nullptr;
    SignalPathIndex* signalPaths_ = nullptr;
    ApplicationFolder* folder_ = nullptr;
};
