#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include "platform/os/guid_source.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/system/clock/utc.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

FOURef* AsFOURef(void* element) {
    return static_cast<FOURef*>(element);
}

HWLibraryRef* AsHWRef(void* element) {
    return static_cast<HWLibraryRef*>(element);
}

ApplicationUnit* TargetApplication(const FOURef* reference) {
    FileOrganizationUnit* target = reference->GetTarget();
    return target != nullptr && target->IsApplicationUnit() ? static_cast<ApplicationUnit*>(target) : nullptr;
}

// A reference leaves its list and goes; references do not unlink themselves.
void DeleteFOURef(FOURef* reference) {
    TakeOut(reference);
    delete reference;
}

} // namespace

ControlSystem::ControlSystem(const char* name, const char* folder)
    : FileOrganizationUnit(name, folder), secondaryGuid_(platform::os::NewGuid()) {
    UTChandl::Instance()->GetUTCNow(constructionTime_);
    stamps_[6].SetNow();
    config_ = ControllerServices().CreateControllerConfig(*this, GetName(), hardwareText_);
}

namespace {

void (*gConfigItemReleaser)(void*) = nullptr;

} // namespace

void ControlSystem::SetControllerConfigItemReleaser(void (*release)(void* item)) {
    NoteHookSlot("ControlSystem::SetControllerConfigItemReleaser", release != nullptr);
    gConfigItemReleaser = release;
}

ControlSystem::~ControlSystem() {
    ReleaseDownloadParts();
    if (configItem_ != nullptr && gConfigItemReleaser != nullptr)
        gConfigItemReleaser(configItem_);
    configItem_ = nullptr;
    ControllerServices().DeleteControllerConfig(config_);
    config_ = nullptr;
    ControllerServices().ReleaseControllerObjects(*this);
    DisposeObjectList(&applicationRefs_);
    DisposeObjectList(&hwLibraryRefs_);
    for (pByteSeq& sequence : sequences_)
        if (sequence != nullptr)
            ReleaseByteSeq(&sequence);
}

bool ControlSystem::IsContentLoaded() const {
    return config_ != nullptr && ControllerServices().IsControllerConfigLoaded(config_);
}

CString ControlSystem::GetFileExtension() const {
    return FileExtensions().controller;
}

bool ControlSystem::CanModify(int32_t flags) {
    if (!IsOpen() || !UserAllowed(0) || !GetPassword().IsEmpty())
        return false;
    return LoadReservationAndModeAllow(flags);
}

void ControlSystem::Accept(IFOUVisitor& visitor) {
    visitor.VisitControlSystem(this);
}

void ControlSystem::AcceptHWObjectVisitor(IControllerHWVisitor& visitor) {
    visitor.VisitControlSystem(this);
}

void ControlSystem::NewSecondaryGUID() {
    secondaryGuid_ = platform::os::NewGuid();
}

void ControlSystem::SetTestPredicates(void* vmtTest, void* ctaTest) {
    vmtTest_ = vmtTest;
    ctaTest_ = ctaTest;
}

FOURef* ControlSystem::FirstApplicationRef() const {
    return AsFOURef(First(applicationRefs_));
}

FOURef* ControlSystem::ConnectApplication(ApplicationUnit* application) {
    FOURef* reference = FindApplicationRef(application);
    if (reference == nullptr) {
        reference = new FOURef;
        reference->Bind(application);
        InsertApplicationRef(reference);
    }
    EnsureBackReference(application);
    return reference;
}

FOURef* ControlSystem::AddApplicationByName(const char* name) {
    if (ApplicationUnit* application =
            CurrentProject != nullptr ? CurrentProject->GetApplication(name) : nullptr)
        return ConnectApplication(application);
    if (FOURef* existing = FindApplicationRefByName(name))
        return existing;
    auto* reference = new FOURef;
    reference->SetName(name);
    reference->SetVersion(CVersion(1, 0, 0), true);
    InsertApplicationRef(reference);
    return reference;
}

void ControlSystem::AddApplicationRef(FOURef* reference) {
    InsertApplicationRef(reference);
    if (reference->GetTarget() == nullptr)
        reference->ResolveApplication();
    if (ApplicationUnit* application = TargetApplication(reference))
        EnsureBackReference(application);
}

void ControlSystem::InsertApplicationRef(FOURef* reference) {
    InsertBeforeFirst(&applicationRefs_, reference, [reference](const FOURef* other) {
        return CompareUnitNames(other->GetName(), reference->GetName()) >= 0;
    });
    ControllerServices().AddApplicationToController(GetName(), reference->GetName());
}

FOURef* ControlSystem::FindApplicationRef(const ApplicationUnit* application) const {
    for (void* e = First(applicationRefs_); e != nullptr; e = SuccElem(e))
        if (application != nullptr && AsFOURef(e)->GetTarget() == application)
            return AsFOURef(e);
    return nullptr;
}

FOURef* ControlSystem::FindApplicationRefByGUID(const GUID& guid) const {
    for (void* e = First(applicationRefs_); e != nullptr; e = SuccElem(e))
        if (AsFOURef(e)->GetGUID() == guid)
            return AsFOURef(e);
    return nullptr;
}

FOURef* ControlSystem::FindApplicationRefByName(const char* name) const {
    for (void* e = First(applicationRefs_); e != nullptr; e = SuccElem(e))
        if (UnitNamesEqual(AsFOURef(e)->GetName(), name))
            return AsFOURef(e);
    return nullptr;
}

void ControlSystem::DisconnectApplication(ApplicationUnit* application) {
    if (FOURef* reference = FindApplicationRef(application))
        DeleteFOURef(reference);
    DeleteBackReference(application);
}

void ControlSystem::RemoveApplicationRef(FOURef* reference) {
    if (reference == nullptr)
        return;
    ControllerServices().RemoveApplication(reference->GetName());
    ApplicationUnit* application = TargetApplication(reference);
    DeleteFOURef(reference);
    DeleteBackReference(application);
}

void ControlSystem::RemoveAllApplicationRefs() {
    while (void* e = First(applicationRefs_))
        RemoveApplicationRef(AsFOURef(e));
}

void ControlSystem::DeleteBackReference(ApplicationUnit* application) {
    if (application == nullptr)
        return;
    FOURef* back = application->FindTargetSystemRef(GetName(), GetVersion());
    if (back != nullptr && back->GetTarget() == this)
        DeleteFOURef(back);
}

void ControlSystem::EnsureBackReference(ApplicationUnit* application) {
    if (application == nullptr || application->FindTargetSystemRef(GetName(), GetVersion()) != nullptr)
        return;
    auto* back = new FOURef;
    back->Bind(this);
    application->AppendTargetSystemRef(back);
}

HWLibraryRef* ControlSystem::FirstHWLibraryRef() const {
    return AsHWRef(First(hwLibraryRefs_));
}

HWLibraryRef* ControlSystem::AddHWLibraryReference(HWLibraryUnit* library) {
    if (HWLibraryRef* existing = FindHWLibraryRef(library->GetName(), library->GetVersion())) {
        if (existing->GetTarget() == nullptr)
            existing->Bind(library);
        return existing;
    }
    auto* reference = new HWLibraryRef;
    reference->Bind(library);
    InsertHWLibraryRef(reference);
    if (!reference->IsVersionFixed())
        reference->SetVersion(CVersion(1, 0, 0), true);
    return reference;
}

bool ControlSystem::ConnectHWLibrary(HWLibraryUnit& library, bool flag, std::vector<void*>* connected) {
    if (FindHWLibraryRef(library.GetName(), library.GetVersion()) != nullptr)
        return false;
    HardwareServices().ConnectUnitsToHWTypes(*this, library, flag, connected);
    AddHWLibraryReference(&library);
    return true;
}

void ControlSystem::InsertHWLibraryRef(HWLibraryRef* reference) {
    InsertBeforeFirst(&hwLibraryRefs_, reference, [reference](const HWLibraryRef* other) {
        return GoesAfter(other->GetName(), other->GetVersion(), reference->GetName(),
                         reference->GetVersion());
    });
    if (reference->GetTarget() == nullptr)
        reference->Resolve();
}

HWLibraryRef* ControlSystem::FindHWLibraryRef(const char* name, const CVersion& version) const {
    for (void* e = First(hwLibraryRefs_); e != nullptr; e = SuccElem(e))
        if (AsHWRef(e)->Names(name, version))
            return AsHWRef(e);
    return nullptr;
}

bool ControlSystem::DeleteHWLibraryRef(const char* name) {
    for (void* e = First(hwLibraryRefs_); e != nullptr; e = SuccElem(e))
        if (UnitNamesEqual(AsHWRef(e)->GetName(), name)) {
            delete AsHWRef(e);
            return true;
        }
    return false;
}

bool ControlSystem::DeleteHWLibraryRef(const HWLibraryUnit* library) {
    HWLibraryRef* reference = FindHWLibraryRef(library->GetName(), library->GetVersion());
    delete reference;
    return reference != nullptr;
}
