#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

#include "platform/os/guid_source.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/password_encoder.h"
#include "runtime/base/super_str.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/host/permission_manager.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstring>

namespace {

UnitFileExtensions gExtensions;

} // namespace

UnitFileExtensions& FileExtensions() {
    return gExtensions;
}

FileOrganizationUnit::FileOrganizationUnit(const char* name, const char* folder)
    : name_(name), folder_(folder), distribution_(new UnitDistributionData), guid_(platform::os::NewGuid()) {}

FileOrganizationUnit::FileOrganizationUnit(const FileOrganizationUnit& other)
    : HeapObj(), Reservable(other), password_(other.password_), name_(other.name_), folder_(other.folder_),
      contentsShown_(other.contentsShown_), distribution_(new UnitDistributionData), version_(other.version_),
      guid_(platform::os::NewGuid()), furtherText_(other.furtherText_), loadState_(other.loadState_) {
    texts_[0] = other.texts_[0];
    texts_[1] = other.texts_[1];
    DuplicateSuperString(other.longText_, &longText_);
}

FileOrganizationUnit::~FileOrganizationUnit() {
    TakeOut(this);
    DisposeSuperString(&longText_);
    delete distribution_;
}

bool FileOrganizationUnit::CanModify(int32_t flags) {
    if (!UserAllowed(0))
        return false;
    if ((flags & kModifyIgnoreLoadState) == 0 && loadState_ != 1)
        return false;
    if ((flags & kModifyClosedToo) != 0 ? state_ == kUnitReleased : state_ != kUnitOpen)
        return false;
    if ((flags & kModifyIgnorePassword) == 0 && HasPassword() && overridden_ != 1)
        return false;
    return LoadReservationAndModeAllow(flags | kModifyIgnoreLoadState);
}

bool FileOrganizationUnit::LoadReservationAndModeAllow(int32_t flags) {
    if ((flags & kModifyIgnoreLoadState) == 0 && loadState_ != 1)
        return false;
    if ((flags & kModifyIgnoreReservation) == 0 && ReadOnlyIfNotReserved()) {
        const ReservationState reservation = GetReservationState();
        if ((flags & kModifyNotReservedByOther) != 0 ? reservation == ReservedByOther
                                                     : reservation != ReservedByMe)
            return false;
    }
    // Without an open project there is no access mode that could forbid the change.
    const Project* project = IsProject() ? static_cast<const Project*>(this) : CurrentProject;
    return project == nullptr || project->GetAccessMode() == 0 || project->GetAccessMode() == 3;
}

CString FileOrganizationUnit::GetFileName() const {
    CString version;
    version.Format("%d.%d-%d", version_.GetMajor(), version_.GetMinor(), version_.GetBuild());
    version.Replace('.', '-');
    return name_ + "-" + version;
}

CString FileOrganizationUnit::GetSourceCodePath() const {
    return FileUtility::mergePaths(folder_, GetPrefixedFileName());
}

void FileOrganizationUnit::ChangeName(const CString&, bool& cancelled) {
    cancelled = false;
}

// Units that cannot be renamed leave the caller's outcome as it is.
void FileOrganizationUnit::Rename(const CString&, bool&) {}

void FileOrganizationUnit::MarkChanged() {
    GetChangeStamp().SetNow();
}

bool FileOrganizationUnit::SymbolicLibraryPath(CString&) const {
    return false;
}

CString FileOrganizationUnit::GetNamedVersion() const {
    return name_ + " " + version_.ToString();
}

CString FileOrganizationUnit::GetFileNameWithExtension() const {
    return GetFileName() + "." + GetFileExtension();
}

CString FileOrganizationUnit::GetGUIDString() const {
    return CString(GuidToString(guid_));
}

void FileOrganizationUnit::NewIdentityGUID() {
    guid_ = platform::os::NewGuid();
}

bool FileOrganizationUnit::UserAllowed(int32_t operation) const {
    return CPermissionManager::Instance()->HasPermission(guid_, operation);
}

FileOrganizationUnit* FileOrganizationUnit::NextInList() const {
    return InList(this) ? static_cast<FileOrganizationUnit*>(SuccElem(this)) : nullptr;
}

void FileOrganizationUnit::GetStateText(CString& text) const {
    StateToText(text, state_);
}

void FileOrganizationUnit::SetLongText(void* text) {
    if (text == longText_)
        return;
    DisposeSuperString(&longText_);
    longText_ = text;
}

bool FileOrganizationUnit::IsDistributionMarked() const {
    return distribution_ != nullptr && distribution_->firstFlag != 0 && distribution_->secondFlag != 0;
}

void StateToText(CString& text, int32_t state) {
    text = state == kUnitClosed ? "Closed" : state == kUnitReleased ? "Released" : "Open";
}

int32_t TextToState(const char* text) {
    const CString state(text);
    if (state == "Closed")
        return kUnitClosed;
    if (state == "Released")
        return kUnitReleased;
    return kUnitOpen;
}

bool FileOrganizationUnit::SetPassword(const CString& text, bool alreadyProtected) {
    if (alreadyProtected) {
        password_ = text;
        return true;
    }
    char buffer[kPasswordBufferSize] = {};
    std::strncpy(buffer, text.GetString(), kPasswordMaxLength);
    PasswordEncoder encoder;
    if (!encoder.EncodePassword(buffer, 1))
        return false;
    password_ = buffer;
    return true;
}
