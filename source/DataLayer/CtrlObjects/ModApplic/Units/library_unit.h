#pragma once
// Libraries: source-code units that applications and other libraries refer to. A library counts the
// references bound to it; one library of the system is the system library, which no project holds.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

class LibraryUnit final : public SourceCodeUnit {
public:
    MODEL_HEAP_ALLOCATION(vLibraryUnit)
    LibraryUnit(const char* name, const char* folder);
    // Copies the library's project constants too.
    LibraryUnit(const LibraryUnit& other);
    ~LibraryUnit() override;

    bool IsLibraryUnit() const override { return true; }
    CString GetFileExtension() const override;
    CString GetPrefixedFileName() const override { return "L_" + GetFileName(); }
    void Accept(IFOUVisitor& visitor) override;
    bool SymbolicLibraryPath(CString& path) const override;
    // The references of applications and libraries to this version follow the new name; the users
    // are rebuilt (unit_rename.cpp).
    void Rename(const CString& newName, bool& cancelled) override;
    // The user's rename: questions, affected units reserved, model and storage renamed
    // (unit_change_name.cpp).
    void ChangeName(const CString& newName, bool& cancelled) override;
    // A copy with a new identity and version 1.0-0 (unit_copy.cpp).
    void SaveCopy(const CString& newName, const CString& folder, bool& failed) override;
    // Every unit bound to this library loses the binding, and a loaded one drops its type references
    // into the library (reference_maintenance.cpp).
    void UnbindDependants();
    void DropTypes(SourceCodeUnit* dependant);
    // The first opening creates the library's firmware function types; every opening rebuilds the
    // library and every other loaded unit of the project (their references refreshed on a reopening).
    bool OpenContents(bool reopen, bool runCheck) override;
    void AcceptProjectConstants(IFOUVisitor& visitor);

    // The references bound to the library.
    int32_t GetReferenceCount() const { return referenceCount_; }
    void CountReference() { ++referenceCount_; }
    void ReleaseReference() { --referenceCount_; }

    bool IsSystemLibrary() const { return systemLibrary_ != 0; }
    void SetSystemLibrary(bool on) { systemLibrary_ = on ? 1 : 0; }
    const GUID& GetSecondaryGUID() const { return secondaryGuid_; }
    void SetSecondaryGUID(const GUID& guid) { secondaryGuid_ = guid; }
    void NewSecondaryGUID();
    const TimeValue& GetSecondaryTime() const { return secondaryTime_; }
    bool GetProjectConstantsWritten() const { return constantsWritten_ != 0; }
    void SetProjectConstantsWritten(bool on) { constantsWritten_ = on ? 1 : 0; }
    // The storage's save date and load state of the library's project-constants document.
    uint64_t GetProjectConstantsSaveDate() const { return constantsSaveDate_; }
    void SetProjectConstantsSaveDate(uint64_t date) { constantsSaveDate_ = date; }
    int32_t GetProjectConstantsLoadState() const { return constantsLoadState_; }
    void SetProjectConstantsLoadState(int32_t state) { constantsLoadState_ = state; }
    int32_t GetLibraryWord() const { return word_; }
    void SetLibraryWord(int32_t value) { word_ = value; }
    // The library type: 1 a normal library, 2 the second kind ("VMT").
    int32_t GetLibraryFlags() const { return flags_; }
    void SetLibraryFlags(int32_t value) { flags_ = value; }
    // An internal library of the system, kept in the folder "Libraries:".
    bool IsInternalLibrary() const { return internal_ != 0; }
    void SetInternalLibrary(bool on) { internal_ = on ? 1 : 0; }
    // What the library caches of its compiled form, void once its protection changes.
    void ResetCompiledCache() { further_[0] = further_[1] = 0; }
    // The time of the unit that the cached compiled form was made from.
    TimeValue GetCompiledTime() const {
        return TimeValue{static_cast<uint32_t>(further_[0]), static_cast<uint32_t>(further_[1])};
    }
    void SetCompiledTime(const TimeValue& time) {
        further_[0] = static_cast<int32_t>(time.day);
        further_[1] = static_cast<int32_t>(time.ms);
    }

private:
    int32_t word_ = -1;
    int32_t referenceCount_ = 0;
    GUID secondaryGuid_;
    TimeValue secondaryTime_{};
    uint8_t constantsWritten_ = 0;
    uint64_t constantsSaveDate_ = 0;
    int32_t constantsLoadState_ = 0;
    int32_t flags_ = 1;
    uint8_t systemLibrary_ = 0;
    int32_t further_[2] = {0, 0};
    uint8_t internal_ = 0;
};

// The system library (held outside the project); null until it is opened.
LibraryUnit* GetSystemLib();
void SetSystemLib(LibraryUnit* library);
bool IsSystemLib(const SourceCodeUnit* unit);
