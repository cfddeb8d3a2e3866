#pragma once
// Hardware libraries: the units that carry hardware type definitions with their files. The hardware
// model fills the type and file lists; the library counts the controller references bound to it.

#include "runtime/base/hresult.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

class HWLibraryUnit;

// The hardware model clones a library's types and files into its copy; it registers this at its set-up.
using HWLibraryContentCopier = void (*)(const HWLibraryUnit& source, HWLibraryUnit& copy);
void SetHWLibraryContentCopier(HWLibraryContentCopier copier);

class HWLibraryUnit final : public FileOrganizationUnit {
public:
    MODEL_HEAP_ALLOCATION(vHWLibraryUnit)
    HWLibraryUnit(const char* name, const char* folder);
    // The storage reads a library into an empty unit.
    HWLibraryUnit() : HWLibraryUnit("", "") {}
    // Both flags and the change stamp; clones of the types and files, its own copies of the two
    // tables; no use.
    HWLibraryUnit(const HWLibraryUnit& other);
    ~HWLibraryUnit() override;

    bool IsHWLibraryUnit() const override { return true; }
    bool IsContentLoaded() const override { return hwTypes_ != nullptr; }
    CString GetFileExtension() const override;
    CString GetPrefixedFileName() const override { return "H_" + GetFileName(); }
    ChangeStamp& GetChangeStamp() override { return stamp_; }
    void Accept(IFOUVisitor& visitor) override;
    bool SymbolicLibraryPath(CString& path) const override;
    // Controllers' references to this version follow the new name (unit_rename.cpp).
    void Rename(const CString& newName, bool& cancelled) override;
    // The user's rename: questions, affected units reserved, model and storage renamed
    // (unit_change_name.cpp).
    void ChangeName(const CString& newName, bool& cancelled) override;
    // A new library of version 1.0-0 written by the storage, then the library's files copied
    // (unit_copy.cpp).
    void SaveCopy(const CString& newName, const CString& folder, bool& failed) override;

    // The controller references bound to the library.
    int32_t GetUseCount() const { return useCount_; }
    void CountUse() { ++useCount_; }
    void ReleaseUse() { --useCount_; }
    bool IsReferenced() const { return useCount_ > 0; }

    // The library lies in the installation's hardware-library folder ("HWLibraries:").
    bool IsInstallationLibrary() const { return installation_ != 0; }
    void SetInstallationLibrary(bool on) { installation_ = on ? 1 : 0; }
    // The basic library of a controller family, with the copy-routine table.
    bool IsBasicLibrary() const { return basic_ != 0; }
    void SetBasicLibrary(bool on) { basic_ = on ? 1 : 0; }
    uint8_t GetFlagByte() const { return flag_; }
    void SetFlagByte(uint8_t value) { flag_ = value; }

    // The hardware model's lists and objects, owned by the library and deleted with it through the
    // generic delete operation.
    void*& HWTypeList() { return hwTypes_; }
    void*& DeviceImportFileList() { return deviceImports_; }
    void*& HelpFile() { return helpFile_; }
    void*& IconFileList() { return iconFiles_; }
    void*& FirmwareFunctions() { return firmwareFunctions_; }
    void*& CopyRoutines() { return copyRoutines_; }

    // The build-version text of the firmware-function table; empty without one
    // (hw_library_definition_files.cpp).
    CString GetSystemVersionText() const;
    // Reads a hardware-definition file's types into the library, between the audit events of the
    // read; a failure outside an automation call is shown to the user. Negative on failure.
    HRESULT ReadHWDFile(const CString& fileName, uint8_t mode);

private:
    int32_t useCount_ = 0;
    uint8_t installation_ = 0;
    uint8_t basic_ = 0;
    ChangeStamp stamp_;
    void* hwTypes_ = nullptr;
    void* deviceImports_ = nullptr;
    void* helpFile_ = nullptr;
    void* iconFiles_ = nullptr;
    void* firmwareFunctions_ = nullptr;
    void* copyRoutines_ = nullptr;
    uint8_t flag_ = 0;
};
