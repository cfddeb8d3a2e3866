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

private:
    int32_t word_ = -1;
    int32_t referenceCount_ = 0;
    GUID secondaryGuid_;
    TimeValue secondaryTime_{};
    uint8_t constantsWritten_ = 0;
    int32_t flags_ = 1;
    uint8_t systemLibrary_ = 0;
    int32_t further_[2] = {0, 0};
    uint8_t internal_ = 0;
};

// The system library (held outside the project); null until it is opened.
LibraryUnit* GetSystemLib();
void SetSystemLib(LibraryUnit* library);
bool IsSystemLib(const SourceCodeUnit* unit);
