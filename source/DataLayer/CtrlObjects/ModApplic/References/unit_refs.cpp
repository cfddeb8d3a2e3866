#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/clock/utc.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

// A version number from a decimal text: the standard conversion (no digits give 0), kept within 32
// bits for texts from documents that overflow.
int32_t VersionNumber(const char* text) {
    return CVersion(text).GetMajor();
}

} // namespace

UnitReference::UnitReference(const UnitReference& other)
    : HeapObj(), name_(other.name_), version_(other.version_), versionFixed_(other.versionFixed_),
      guid_(other.guid_) {}

void UnitReference::SetVersion(const CVersion& version, bool fixed) {
    version_ = version;
    versionFixed_ = fixed ? 1 : 0;
}

void UnitReference::SetVersion(const char* major, const char* minor, const char* build, bool fixed) {
    SetVersion(CVersion(VersionNumber(major), VersionNumber(minor), VersionNumber(build)), fixed);
}

bool UnitReference::Names(const char* name, const CVersion& version) const {
    return UnitNamesEqual(name_, name) && versionFixed_ && version_ == version;
}

void UnitReference::TakeIdentity(const FileOrganizationUnit& unit) {
    name_ = unit.GetName();
    if (!versionFixed_)
        SetVersion(unit.GetVersion(), true);
}

void FOURef::Bind(FileOrganizationUnit* unit) {
    SetTarget(unit);
    if (unit == nullptr)
        return;
    TakeIdentity(*unit);
    SetGUID(unit->GetIdentityGUID());
}

ApplicationUnit* FOURef::ResolveApplication() {
    Unbind();
    if (CurrentProject == nullptr)
        return nullptr;
    ApplicationUnit* application = nullptr;
    if (!GuidIsNull(GetGUID()))
        application = CurrentProject->FindApplicationByGUID(GetGUID());
    if (application == nullptr)
        application = IsVersionFixed()
                          ? CurrentProject->FindApplicationByNameAndVersion(GetName(), GetVersion())
                          : CurrentProject->GetApplication(GetName());
    if (application != nullptr)
        Bind(application);
    return application;
}

LibraryRefBase::LibraryRefBase() {
    BumpTypePopulation();
}

LibraryRefBase::LibraryRefBase(const LibraryRefBase& other)
    : UnitReference(other), secondText_(other.secondText_), filePath_(other.filePath_) {
    BumpTypePopulation();
}

LibraryRefBase::~LibraryRefBase() {
    TakeOut(this);
    BumpTypePopulation();
}

void LibraryRefBase::Unbind() {
    if (GetTargetUnit() != nullptr)
        CountDown(GetTargetUnit());
    SetTarget(nullptr);
}

void LibraryRefBase::BindUnit(FileOrganizationUnit* library) {
    Unbind();
    if (library == nullptr)
        return;
    SetTarget(library);
    CountUp(library);
    SetName(library->GetName());
    secondText_ = library->GetFurtherText();
    SetVersion(library->GetVersion(), true);
    if (library->IsContentLoaded())
        SetGUID(library->GetIdentityGUID());
}

void LibraryRefBase::CopyBinding(const LibraryRefBase& other) {
    SetTarget(other.GetTargetUnit());
    if (GetTargetUnit() != nullptr)
        CountUp(GetTargetUnit());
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
    Assertion(list != nullptr, "No list for the entry");
    InsertProjConstLibraryRef(&list, entry);
}

void InsertProjConstLibraryRef(void** list, ProjConstLibraryRef* entry) {
    const LibraryUnit* library = entry->GetLibrary();
    InsertBeforeFirst(list, entry, [library](const ProjConstLibraryRef* other) {
        const LibraryUnit* otherLibrary = other->GetLibrary();
        return library != nullptr && otherLibrary != nullptr &&
               GoesAfter(otherLibrary->GetName(), otherLibrary->GetVersion(), library->GetName(),
                         library->GetVersion());
    });
}
