#pragma once
// References between units: by name, version and identity GUID, resolved to the target unit on
// demand, so that a reference survives its target being unloaded, renamed or not yet read. A
// reference never owns its target. A bound library reference counts one in its library's reference
// count, a bound hardware-library reference one in its hardware library's use count.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

class ApplicationUnit;
class ControlSystem;
class FileOrganizationUnit;
class HWLibraryUnit;
class LibraryUnit;
struct CountedString;

// What every reference to a unit holds: the target's name, version (fixed when the reference names
// one exact version), identity GUID (null when unknown) and the resolved target.
class UnitReference : public HeapObj {
public:
    UnitReference& operator=(const UnitReference&) = delete;

    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    const CVersion& GetVersion() const { return version_; }
    bool IsVersionFixed() const { return versionFixed_ != 0; }
    // Sets the version and the fixed flag, from numbers or decimal texts.
    void SetVersion(const CVersion& version, bool fixed = true);
    void SetVersion(const char* major, const char* minor, const char* build, bool fixed = true);
    const GUID& GetGUID() const { return guid_; }
    void SetGUID(const GUID& guid) { guid_ = guid; }
    // Names the given version of the unit: same name (case-insensitive), fixed and equal version.
    bool Names(const char* name, const CVersion& version) const;
    FileOrganizationUnit* GetTargetUnit() const { return target_; }

protected:
    UnitReference() = default;
    // Name, version and GUID; no target.
    UnitReference(const UnitReference& other);
    void SetTarget(FileOrganizationUnit* target) { target_ = target; }
    // Takes the unit's name, and its version when the version is not fixed yet (fixing it).
    void TakeIdentity(const FileOrganizationUnit& unit);

private:
    CString name_;
    CVersion version_;
    uint8_t versionFixed_ = 0;
    GUID guid_;
    FileOrganizationUnit* target_ = nullptr;
};

// Reference to an application or a controller.
class FOURef final : public UnitReference {
public:
    MODEL_HEAP_ALLOCATION(vFOURef)
    FOURef() = default;

    // Takes the unit's name and GUID, and its version unless the version is fixed (then fixed).
    void Bind(FileOrganizationUnit* unit);
    void Unbind() { SetTarget(nullptr); }
    // Looks the application up among the current project's applications: by GUID, else by name and
    // exact version when the version is fixed, else by name (highest version); binds to it. Null
    // when none.
    ApplicationUnit* ResolveApplication();
    FileOrganizationUnit* GetTarget() const { return GetTargetUnit(); }
};

// The part that library and hardware-library references share: a bound reference counts in its
// target. Construction and destruction move the model's structure count, so that cached type
// look-ups are recomputed.
class LibraryRefBase : public UnitReference {
public:
    // Leaves the list that holds the reference (the derived class took its count back).
    ~LibraryRefBase() override;

    const CString& GetSecondText() const { return secondText_; }
    // Where the referring unit's document says the library lies (its folder joined in when read).
    const CString& GetFilePath() const { return filePath_; }
    void SetFilePath(const CString& path) { filePath_ = path; }
    // Clears the target and takes its count back.
    void Unbind();
    // Clears the target and leaves the count as it is (for references of units set up apart).
    void ForgetTarget() { SetTarget(nullptr); }

protected:
    LibraryRefBase();
    // A copy of name, texts, version and GUID; the derived copy takes the binding (CopyBinding).
    LibraryRefBase(const LibraryRefBase& other);
    // The other's target, counted once more.
    void CopyBinding(const LibraryRefBase& other);
    // Binds to the library: count moved, name, second text and version taken, version fixed, GUID
    // taken when the library's content is loaded.
    void BindUnit(FileOrganizationUnit* library);
    virtual void CountUp(FileOrganizationUnit* target) = 0;
    virtual void CountDown(FileOrganizationUnit* target) = 0;

private:
    CString secondText_;
    CString filePath_;
};

// Reference from an application or library to a library.
class LibraryRef final : public LibraryRefBase {
public:
    MODEL_HEAP_ALLOCATION(vLibraryRef)
    LibraryRef() = default;
    // The same binding, counted once more.
    LibraryRef(const LibraryRef& other) : LibraryRefBase(other) { CopyBinding(other); }
    // Unbinds here, while the counting class is still whole.
    ~LibraryRef() override { Unbind(); }

    void Bind(LibraryUnit* library);
    LibraryUnit* GetTarget() const;
    // The library's folder as seen from the referring unit: "Libraries:" for the system library and
    // the installation's libraries, else relative; the stored text while unbound or without unit.
    CString GetPathText(const FileOrganizationUnit* unit) const;
    // Resolves an unbound reference; whether it is bound now.
    bool EnsureResolved();
    // Among the current project's libraries, with the system library as the fallback by name.
    LibraryUnit* Resolve();

protected:
    void CountUp(FileOrganizationUnit* target) override;
    void CountDown(FileOrganizationUnit* target) override;
};

// Reference from a controller to a hardware library.
class HWLibraryRef final : public LibraryRefBase {
public:
    MODEL_HEAP_ALLOCATION(vHWLibraryRef)
    HWLibraryRef() = default;
    ~HWLibraryRef() override { Unbind(); }

    void Bind(HWLibraryUnit* library);
    HWLibraryUnit* GetTarget() const;
    // As the library reference's, with "HWLibraries:" and the installation flag.
    CString GetPathText(const FileOrganizationUnit* unit) const;
    // The file path a controller's document stores for the library: the path text from the controller.
    CString GetStoredFilePath(const ControlSystem* controller) const;
    bool EnsureResolved();
    // Among the current project's hardware libraries; no system fallback.
    HWLibraryUnit* Resolve();

protected:
    void CountUp(FileOrganizationUnit* target) override;
    void CountDown(FileOrganizationUnit* target) override;
};

// Entry of the project-constant root's library list.
class ProjConstLibraryRef final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vProjConstLibraryRef)
    explicit ProjConstLibraryRef(LibraryUnit* library = nullptr);
    ~ProjConstLibraryRef() override;
    ProjConstLibraryRef(const ProjConstLibraryRef&) = delete;
    ProjConstLibraryRef& operator=(const ProjConstLibraryRef&) = delete;

    LibraryUnit* GetLibrary() const { return library_; }
    void SetLibrary(LibraryUnit* library) { library_ = library; }
    const CountedString* GetText() const { return text_; }
    // Stores a copy (null clears it).
    void SetText(const char* text);
    const char* GetIdent() const { return ident_; }
    void SetIdent(const char* ident);
    const TimeValue& GetCreationTime() const { return created_; }
    void SetCreationTime(const TimeValue& time) { created_ = time; }

private:
    CountedString* text_ = nullptr;
    char ident_[kIdentLength];
    TimeValue created_{};
    LibraryUnit* library_ = nullptr;
};

// Inserts before the first entry whose library has a greater name in natural order, or the same
// name and a version not smaller; at the end otherwise. The list must exist.
void InsertProjConstLibraryRef(void* list, ProjConstLibraryRef* entry);
// The same, creating the list when *list is null.
void InsertProjConstLibraryRef(void** list, ProjConstLibraryRef* entry);
