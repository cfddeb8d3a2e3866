#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

#include "runtime/base/list.h"
#include "runtime/system/objects/invalidation.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_path_index.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

ApplicationUnit::ApplicationUnit(const char* name, const char* folder) : SourceCodeUnit(name, folder) {}

ApplicationUnit::ApplicationUnit(const ApplicationUnit& other) : SourceCodeUnit(other), flag_(other.flag_) {
    if (other.rootModule_ == nullptr)
        return;
    rootModule_ = static_cast<CMInst*>(other.rootModule_->Clone());
    if (RootModType* type = GetRootModType())
        type->SetOwningUnit(this);
}

ApplicationUnit::~ApplicationUnit() {
    if (folder_ != nullptr)
        folder_->RemoveItem(this);
    ForgetActive();
    InvalidationObj::NotifyProgUnitDeleted(this);
    ControllerServices().RemoveApplication(GetName());
    DestroyRootInstance();
    delete signalPaths_;
    signalPaths_ = nullptr;
    DisposeObjectList(&targetSystems_);
    DeleteHeapObject(startValues_);
    startValues_ = nullptr;
}

bool ApplicationUnit::IsContentLoaded() const {
    return GetTypeDefs() != nullptr && rootModule_ != nullptr;
}

CString ApplicationUnit::GetFileExtension() const {
    return FileExtensions().application;
}

void ApplicationUnit::SetLoadState(int32_t state) {
    SourceCodeUnit::SetLoadState(state);
    if (RootModType* type = GetRootModType())
        type->SetLoadState(state);
}

void ApplicationUnit::Accept(IFOUVisitor& visitor) {
    visitor.VisitApplication(this);
}

void ApplicationUnit::CreateContents() {
    SourceCodeUnit::CreateContents();
    if (rootModule_ != nullptr)
        return;
    char ident[kIdentLength];
    TextToIdent(ident, GetName());
    auto* instance = new CMInst(ident);
    auto* type = new RootModType(ident);
    TextToIdent(ident, "");
    instance->SetTypeNameIdent(ident);
    instance->SetBoundTypeGUID(type->GUIDRef());
    instance->SetSingleType(type);
    PlaceInstance(instance, nullptr, 0);
    type->SetOwningUnit(this);
    rootModule_ = instance;
    UnitOpeningServices().CreateRootPictures(*type, *instance);
}

RootModType* ApplicationUnit::GetRootModType() const {
    if (rootModule_ == nullptr || rootModule_->GetType() == nullptr ||
        !rootModule_->GetType()->IsRootModType())
        return nullptr;
    return static_cast<RootModType*>(rootModule_->GetType());
}

void ApplicationUnit::DestroyRootInstance() {
    DeleteHeapObject(rootModule_);
    rootModule_ = nullptr;
}

int32_t ApplicationUnit::GetAppType() const {
    int32_t type = appType_ == kAppTypeCompilerTestAlt ? kAppTypeCompilerTest : appType_;
    if (type == kAppTypeCompilerTest && rootModule_ != nullptr && rootModule_->GetInstWord() != 0)
        type = kAppTypeOrdinary;
    return type;
}

FOURef* ApplicationUnit::FirstTargetSystemRef() const {
    return static_cast<FOURef*>(First(targetSystems_));
}

void ApplicationUnit::AppendTargetSystemRef(FOURef* reference) {
    TakeOut(reference);
    if (targetSystems_ == nullptr)
        __NewList(0, &targetSystems_);
    Into(reference, targetSystems_);
}

FOURef* ApplicationUnit::FindTargetSystemRef(const char* name, const CVersion& version) const {
    for (void* e = First(targetSystems_); e != nullptr; e = SuccElem(e))
        if (static_cast<FOURef*>(e)->Names(name, version))
            return static_cast<FOURef*>(e);
    return nullptr;
}

void ApplicationUnit::ConnectTargetSystems() {
    if (CurrentProject == nullptr)
        return;
    for (ControlSystem* controller = CurrentProject->FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(controller->NextInList())) {
        for (FOURef* ref = controller->FirstApplicationRef(); ref != nullptr;
             ref = static_cast<FOURef*>(SuccElem(ref))) {
            if (!UnitNamesEqual(ref->GetName(), GetName()) ||
                (ref->IsVersionFixed() && ref->GetVersion() != GetVersion()))
                continue;
            if (FindTargetSystemRef(controller->GetName(), controller->GetVersion()) == nullptr) {
                auto* back = new FOURef;
                back->Bind(controller);
                AppendTargetSystemRef(back);
            }
            if (ref->GetTarget() == nullptr)
                ref->Bind(this);
            break;
        }
    }
}

void ApplicationUnit::SetStartValuesControlObject(void* control) {
    if (control == startValues_)
        return;
    DeleteHeapObject(startValues_);
    startValues_ = control;
}
