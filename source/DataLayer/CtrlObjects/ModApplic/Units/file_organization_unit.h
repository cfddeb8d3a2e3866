#pragma once
// File organisation units: every container that the storage keeps as a document of its own (the
// project, controllers, applications, libraries, hardware libraries and the one common file). The
// base carries a unit's identity (name, folder, version, GUID), its access and load state, its
// protection password and its reservation part, and answers what the unit is, what its file is
// called and whether it may be changed now.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstdint>

class IFOUVisitor;
struct CountedString;

// Access states of a unit, with their stored texts "Open", "Closed" and "Released".
inline constexpr int32_t kUnitOpen = 0;
inline constexpr int32_t kUnitClosed = 1;
inline constexpr int32_t kUnitReleased = 2;

// Flags of FileOrganizationUnit::CanModify.
inline constexpr int32_t kModifyNotReservedByOther = 0x02; // enough that no other user holds it
inline constexpr int32_t kModifyIgnoreReservation = 0x04;
inline constexpr int32_t kModifyIgnorePassword = 0x08;
inline constexpr int32_t kModifyClosedToo = 0x10; // a Closed unit passes, a Released one not
inline constexpr int32_t kModifyIgnoreLoadState = 0x40;

// The distribution's record of a unit, created with every unit and new for every copy. The
// distribution keeps its object of the unit here (dropped with an application or controller).
struct UnitDistributionData {
    uint8_t firstFlag = 0;
    uint8_t secondFlag = 0;
    void* object = nullptr;
};

class FileOrganizationUnit : public HeapObj, public Reservable {
public:
    MODEL_HEAP_ALLOCATION(vFileOrganizationUnit)
    FileOrganizationUnit(const char* name, const char* folder);
    FileOrganizationUnit& operator=(const FileOrganizationUnit&) = delete;
    ~FileOrganizationUnit() override;

    virtual bool IsProject() const { return false; }
    virtual bool IsSourceCodeUnit() const { return false; }
    virtual bool IsApplicationUnit() const { return false; }
    virtual bool IsLibraryUnit() const { return false; }
    // Source-code units answer by their class; one that is neither is "Object of wrong class".
    virtual bool IsApplication() const { return false; }
    virtual bool IsLibrary() const { return false; }
    virtual bool IsControlSystemUnit() const { return false; }
    virtual bool IsControlSystem() const { return false; }
    virtual bool IsCommonFile() const { return false; }
    virtual bool IsHWLibraryUnit() const { return false; }
    virtual bool IsContentLoaded() const { return false; }
    // The extension of the kind's files (without the dot).
    virtual CString GetFileExtension() const { return CString(); }
    // Whether the unit may be changed now; flags kModify... relax the conditions.
    virtual bool CanModify(int32_t flags);
    // The storage file name without extension: name-major-minor-build.
    virtual CString GetFileName() const;
    // "A_", "C_", "H_" or "L_" and the file name; empty for the project and the common file.
    virtual CString GetPrefixedFileName() const { return CString(); }
    // The folder joined with the prefixed file name.
    virtual CString GetSourceCodePath() const;
    // The interactive rename and the rename of the unit with its dependants; nothing here.
    virtual void ChangeName(const CString& newName, bool& cancelled);
    virtual void Rename(const CString& newName, bool& cancelled);
    // The open interface's rename: the open editors save or drop their changes first; true when the
    // rename was not cancelled (unit_rename.cpp).
    bool RenameForOpenInterface(const CString& newName);
    // Writes a copy of the loaded unit under the new name into the folder; the unit stays as it is.
    // failed is set when the storage refused the copy.
    virtual void SaveCopy(const CString&, const CString&, bool& failed) { failed = false; }
    // Sets the unit's own change stamp to now.
    virtual void MarkChanged();
    virtual ChangeStamp& GetChangeStamp() = 0;
    virtual void SetLoadState(int32_t state) { loadState_ = state; }
    virtual void Accept(IFOUVisitor& visitor) = 0;
    // Replaces a leading library folder in the path by the symbolic folder; false when nothing was
    // replaced.
    virtual bool SymbolicLibraryPath(CString& path) const;

    // The reservation part answers for the unit.
    void GetReservationName(CString& name) const override { name = name_; }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int operation) override { return UserAllowed(operation); }
    void GetGUID(GUID& guid) const override { guid = guid_; }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }

    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    const CString& GetDirectory() const { return folder_; }
    void SetDirectory(const CString& folder) { folder_ = folder; }
    const CVersion& GetVersion() const { return version_; }
    void SetVersion(const CVersion& version) { version_ = version; }
    // The name, one blank and the version ("Lib 1.0-0").
    CString GetNamedVersion() const;
    // The file name, ".", the extension.
    CString GetFileNameWithExtension() const;
    // The folder joined with the name; that and ".", the extension (unit_paths.cpp).
    void GetPathString(CString& path) const;
    void GetFullFileName(CString& name) const;
    // The folder as written into the project: symbolic for the installation's library folders,
    // else relative to the project's folder.
    CString GetRelativeDirectory() const;
    // The unit's full folder without the working projects folder in front, when it lies below it.
    CString& GetDirectoryBelowProjectsFolder(CString& text) const;
    const GUID& GetIdentityGUID() const { return guid_; }
    void SetIdentityGUID(const GUID& guid) { guid_ = guid; }
    CString GetGUIDString() const;
    void NewIdentityGUID();
    // Whether the current user may perform the operation (0 to 6) on the unit.
    bool UserAllowed(int32_t operation) const;
    // The next unit of the list that holds this one; null after the last.
    FileOrganizationUnit* NextInList() const;

    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    bool IsOpen() const { return state_ == kUnitOpen; }
    bool IsClosed() const { return state_ == kUnitClosed; }
    bool IsClosedOrReleased() const { return state_ == kUnitClosed || state_ == kUnitReleased; }
    void GetStateText(CString& text) const;
    int32_t GetLoadState() const { return loadState_; }

    // Protection: the stored form of the password, the overridden state once it was given.
    bool HasPassword() const { return !password_.IsEmpty(); }
    const CString& GetPassword() const { return password_; }
    void SetStoredPassword(const CString& stored) { password_ = stored; }
    // A protected text is stored as it is; a plain one (at most 999 characters) is protected first.
    // False, and nothing stored, when the protection fails.
    bool SetPassword(const CString& text, bool alreadyProtected);
    // Any of the stored password's accepted forms matches the text (unit_protection.cpp).
    bool CheckPassword(const CString& text) const;
    // The same for a counted string (nil counts as the empty text); the copy made on the way is wiped.
    bool SetPasswordFromString(const CountedString* text, bool alreadyProtected);
    bool CheckPasswordFromString(const CountedString* text) const;
    int32_t GetOverriddenState() const { return overridden_; }
    void SetOverriddenState(int32_t state) { overridden_ = state; }
    // A change resets what a library caches of its compiled form.
    void SetProtectionOverridden(int32_t state);
    bool IsPasswordVerified() const { return verified_ != 0; }
    bool IsPasswordLocked() const { return wrongEntries_ >= 3; }
    void CountFailedPassword() { ++wrongEntries_; }
    const CString& GetEnteredPassword() const { return enteredPassword_; }
    void SetEnteredPassword(const CString& text) { enteredPassword_ = text; }
    int32_t GetWrongEntries() const { return wrongEntries_; }
    void SetWrongEntries(int32_t count) { wrongEntries_ = count; }
    bool IsVerified() const { return verified_ != 0; }
    void SetVerified(bool on) { verified_ = on ? 1 : 0; }

    const CString& GetText(int index) const { return texts_[index & 1]; }
    void SetText(int index, const CString& text) { texts_[index & 1] = text; }
    const CString& GetFurtherText() const { return furtherText_; }
    void SetFurtherText(const CString& text) { furtherText_ = text; }
    // The long text (a SuperString the unit owns); the setter takes it over.
    const void* GetLongText() const { return longText_; }
    void SetLongText(void* text);
    bool GetContentsShown() const { return contentsShown_ != 0; }
    void SetContentsShown(bool on) { contentsShown_ = on ? 1 : 0; }
    UnitDistributionData* GetDistributionData() const { return distribution_; }
    // Whether both flags of the distribution record are set (false without a record).
    bool IsDistributionMarked() const;
    bool GetVisitedMark() const { return visited_ != 0; }
    void SetVisitedMark(bool on) { visited_ = on ? 1 : 0; }
    int32_t GetBuildGeneration() const { return buildGeneration_; }
    void SetBuildGeneration(int32_t generation) { buildGeneration_ = generation; }
    bool GetStorageFlag() const { return storageFlag_ != 0; }
    void SetStorageFlag(bool on) { storageFlag_ = on ? 1 : 0; }
    const TimeValue& GetTimeValue() const { return timeValue_; }
    void SetTimeValue(const TimeValue& time) { timeValue_ = time; }
    uint8_t GetSecondFlag() const { return secondFlag_; }
    void SetSecondFlag(uint8_t value) { secondFlag_ = value; }

    // What the storage keeps of the unit's document: the build version it was stored with, its save
    // date (0 until the unit was read) and its source-code status (1 read or written, 2 refused).
    const CString& GetBuildVersionText() const { return buildVersion_; }
    void SetBuildVersionText(const CString& text) { buildVersion_ = text; }
    uint64_t GetSaveDate() const { return saveDate_; }
    void SetSaveDate(uint64_t date) { saveDate_ = date; }
    int32_t GetSourceCodeStatus() const { return sourceCodeStatus_; }
    virtual void SetSourceCodeStatus(int32_t status) { sourceCodeStatus_ = status; }

protected:
    // A copy takes identity texts, version, long text and load state; a new GUID and distribution
    // record; access state Open, nothing overridden, no entered password.
    FileOrganizationUnit(const FileOrganizationUnit& other);
    // The checks of CanModify after the permission and the password step: load state, reservation
    // and the project's access mode.
    bool LoadReservationAndModeAllow(int32_t flags);

private:
    int32_t overridden_ = 0;
    CString password_;
    CString enteredPassword_;
    int32_t wrongEntries_ = 0;
    uint8_t verified_ = 0;
    CString name_;
    CString folder_;
    CString texts_[2];
    void* longText_ = nullptr;
    uint8_t contentsShown_ = 0;
    UnitDistributionData* distribution_ = nullptr;
    uint8_t visited_ = 0;
    int32_t buildGeneration_ = 0;
    CVersion version_;
    GUID guid_;
    uint8_t storageFlag_ = 0;
    int32_t state_ = kUnitOpen;
    CString furtherText_;
    TimeValue timeValue_{};
    uint8_t secondFlag_ = 0;
    int32_t loadState_ = 0;
    CString buildVersion_;
    uint64_t saveDate_ = 0;
    int32_t sourceCodeStatus_ = 0;
};

// A heap object is a unit exactly when its element type lies in the units' range.
inline bool IsUnitElement(const void* object) {
    return object != nullptr && ElemType(object) >= vFileOrganizationUnit &&
           ElemType(object) <= vHWLibraryUnit;
}

// The extensions of the kinds' files, set at module start.
struct UnitFileExtensions {
    CString application = "app";
    CString library = "lbr";
    CString controller = "con";
    CString project = "prj";
    CString hwLibrary = "hwl";
};
UnitFileExtensions& FileExtensions();

// The state as text: 1 "Closed", 2 "Released", any other "Open".
void StateToText(CString& text, int32_t state);
// "Open" 0, "Closed" 1, "Released" 2, compared exactly; any other text 0.
int32_t TextToState(const char* text);
