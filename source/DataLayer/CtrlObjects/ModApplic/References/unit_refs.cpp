#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/clock/utc.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <cstdlib>

namespace {

// A version number from a decimal text (the standard conversion; no digits give 0).
int32_t VersionNumber(const char* text) {
    return text != nullptr ? static_cast<int32_t>(std::atol(text)) : 0;
}

} // namespace

void FOURef::Bind(FileOrganizationUnit* unit) {
    target_ = unit;
    if (unit == nullptr)
        return;
    name_ = unit->GetName();
    guid_ = unit->GetIdentityGUID();
    if (!versionFixed_) {
        version_ = unit->GetVersion();
        versionFixed_ = 1;
    }
}

ApplicationUnit* FOURef::ResolveApplication() {
    target_ = nullptr;
    if (CurrentProject == nullptr)
        return nullptr;
    ApplicationUnit* application = nullptr;
    if (!GuidIsNull(guid_))
        application = CurrentProject->FindApplicationByGUID(guid_);
    if (application == nullptr)
        application = versionFixed_ ? CurrentProject->FindApplicationByNameAndVersion(name_, version_)
                                    : CurrentProject->GetApplication(name_);
    if (application != nullptr)
        Bind(application);
    return application;
}

void FOURef::SetVersion(const CVersion& version, bool fixed) {
    version_ = version;
    versionFixed_ = fixed ? 1 : 0;
}

void FOURef::SetVersion(const char* major, const char* minor, const char* build, bool fixed) {
    SetVersion(CVersion(VersionNumber(major), VersionNumber(minor), VersionNumber(build)), fixed);
}

bool FOURef::Names(const char* name, const CVersion& version) const {
    return UnitNamesEqual(name_, name) && versionFixed_ && version_ == version;
}

LibraryRefBase::LibraryRefBase() {
    BumpTypePopulation();
}

LibraryRefBase::LibraryRefBase(const LibraryRefBase& other)
    : HeapObj(), name_(other.name_), secondText_(other.secondText_), version_(other.version_),
      versionFixed_(other.versionFixed_), guid_(other.guid_) {
    BumpTypePopulation();
}

LibraryRefBase::~LibraryRefBase() {
    // The derived class took its count back already; only the list is left to leave.
    TakeOut(this);
    BumpTypePopulation();
}

void LibraryRefBase::SetVersion(const CVersion& version, bool fixed) {
    version_ = version;
    versionFixed_ = fixed ? 1 : 0;
}

void LibraryRefBase::SetVersion(const char* major, const char* minor, const char* build, bool fixed) {
    SetVersion(CVersion(VersionNumber(major), VersionNumber(minor), VersionNumber(build)), fixed);
}

bool LibraryRefBase::Names(const char* name, const CVersion& version) const {
    return UnitNamesEqual(name_, name) && versionFixed_ && version_ == version;
}

void LibraryRefBase::Unbind() {
    if (target_ != nullptr)
        CountDown(target_);
    target_ = nullptr;
}

void LibraryRefBase::BindUnit(FileOrganizationUnit* library) {
    Unbind();
    if (library == nullptr)
        return;
    target_ = library;
    CountUp(library);
    name_ = library->GetName();
    secondText_ = library->GetFurtherText();
    version_ = library->GetVersion();
    versionFixed_ = 1;
    if (library->IsContentLoaded())
        guid_ = library->GetIdentityGUID();
}

void LibraryRefBase::CopyBinding(const LibraryRefBase& other) {
    target_ = other.target_;
    if (target_ != nullptr)
        CountUp(target_);
}

void LibraryRef::Bind(LibraryUnit* library) {
    BindUnit(library);
}

LibraryUnit* LibraryRef::GetTarget() const {
    return static_cast<LibraryUnit*>(GetTargetUnit());
}

LibraryUnit* LibraryRef::Resolve() {
    Unbind();
    LibraryUnit* library = nullptr;
    if (CurrentProject != nullptr && !GuidIsNull(GetGUID()))
        library = CurrentProject->FindLibraryByGUID(GetGUID());
    if (library == nullptr) {
        if (CurrentProject != nullptr)
            library = IsVersionFixed() ? CurrentProject->FindLibraryByNameAndVersion(GetName(), GetVersion())
                                       : CurrentProject->FindLibrary(GetName());
        else if (LibraryUnit* system = GetSystemLib();
                 system != nullptr && UnitNamesEqual(system->GetName(), GetName()))
            library = system;
    }
    if (library != nullptr)
        Bind(library);
    return library;
}

void LibraryRef::CountUp(FileOrganizationUnit* target) {
    static_cast<LibraryUnit*>(target)->CountReference();
}

void LibraryRef::CountDown(FileOrganizationUnit* target) {
    static_cast<LibraryUnit*>(target)->ReleaseReference();
}

void HWLibraryRef::Bind(HWLibraryUnit* library) {
    BindUnit(library);
}

HWLibraryUnit* HWLibraryRef::GetTarget() const {
    return static_cast<HWLibraryUnit*>(GetTargetUnit());
}

HWLibraryUnit* HWLibraryRef::Resolve() {
    Unbind();
    if (CurrentProject == nullptr)
        return nullptr;
    HWLibraryUnit* library = nullptr;
    if (!GuidIsNull(GetGUID()))
        library = CurrentProject->FindHWLibraryByGUID(GetGUID());
    if (library == nullptr)
        library = IsVersionFixed() ? CurrentProject->FindHWLibraryByNameAndVersion(GetName(), GetVersion())
                                   : CurrentProject->FindHWLibrary(GetName());
    if (library != nullptr)
        Bind(library);
    return library;
}

void HWLibraryRef::CountUp(FileOrganizationUnit* target) {
    static_cast<HWLibraryUnit*>(target)->CountUse();
}

void HWLibraryRef::CountDown(FileOrganizationUnit* target) {
    static_cast<HWLibraryUnit*>(target)->ReleaseUse();
}

ProjConstLibraryRef::ProjConstLibraryRef(LibraryUnit* library) : library_(library) {
    TextToIdent(ident_, "");
    UTChandl::Instance()->GetUTCNow(created_);
}

ProjConstLibraryRef::~ProjConstLibraryRef() {
    TakeOut(this);
    DeleteString(&text_);
}

void ProjConstLibraryRef::SetText(const char* text) {
    DeleteString(&text_);
    if (text != nullptr)
        text_ = __CreateString(0, text);
}

void ProjConstLibraryRef::SetIdent(const char* ident) {
    CopyIdent(ident, ident_);
}

void InsertProjConstLibraryRef(void* list, ProjConstLibraryRef* entry) {
    TakeOut(entry);
    const LibraryUnit* library = entry->GetLibrary();
    for (void* e = First(list); e != nullptr && library != nullptr; e = SuccElem(e)) {
        const LibraryUnit* other = static_cast<ProjConstLibraryRef*>(e)->GetLibrary();
        if (other == nullptr)
            continue;
        if (CompareUnitNames(other->GetName(), library->GetName()) > 0 ||
            (UnitNamesEqual(other->GetName(), library->GetName()) &&
             other->GetVersion() >= library->GetVersion())) {
            IntoBefore(entry, e);
            return;
        }
    }
    Into(entry, list);
}
