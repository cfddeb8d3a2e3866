#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_path_index.h"

namespace {

class NoOpeningServices final : public IUnitOpeningServices {
public:
    bool OpenApplicationCheckPOUTypes(ApplicationUnit&) override { return true; }
    bool OpenProjectCheckPOUTypes(Project&) override { return true; }
    void CreateRootPictures(RootModType&, CMInst&) override {}
};

NoOpeningServices gNoOpeningServices;
IUnitOpeningServices* gOpeningServices = &gNoOpeningServices;

void RebuildLoaded(SourceCodeUnit* unit, bool reopen) {
    if (!unit->IsContentLoaded())
        return;
    if (reopen)
        unit->RefreshLibraryReferences();
    unit->BuildObjectStruct(0);
}

void AddSignalsOf(SignalPathIndex& index, const ObjType* type, const CString& prefix) {
    if (type == nullptr || !type->IsPOUType())
        return;
    for (void* e = static_cast<const POUType*>(type)->FirstSignal(); e != nullptr; e = SuccElem(e)) {
        const auto* signal = static_cast<const Signal*>(e);
        index.Add(signal->GetName(), prefix + signal->GetMemberPath(), signal->GetText());
    }
}

// A unit without a type container takes no types.
void InsertWith(TypeDefs* container, ObjType* type, void (TypeDefs::*insert)(ObjType*)) {
    if (container != nullptr && type != nullptr)
        (container->*insert)(type);
}

} // namespace

void SetUnitOpeningServices(IUnitOpeningServices* services) {
    NoteHookSlot("SetUnitOpeningServices", services != nullptr);
    gOpeningServices = services != nullptr ? services : &gNoOpeningServices;
}

IUnitOpeningServices& UnitOpeningServices() {
    return *gOpeningServices;
}

ObjType* LookUpTypeForPlacement(SourceCodeUnit* unit, const char* typeName, const char* qualifier,
                                int32_t idClass) {
    if (unit == nullptr)
        return nullptr;
    bool notFound = false;
    return unit->ResolveQualifiedTypeRef(qualifier, typeName, idClass, &notFound);
}

void SourceCodeUnit::BuildObjectStruct(int32_t flag) {
    ActiveProgramUnitScope active(this);
    if (typeDefs_ == nullptr)
        return;
    PlaceContainerTypes(*typeDefs_, flag);
    if (IsApplicationUnit())
        PlaceInstance(static_cast<ApplicationUnit*>(this)->GetRootModule(), nullptr, flag);
}

void SourceCodeUnit::BuildObjectStructWithLibraries() {
    for (LibraryRef* ref = FirstLibraryReference(); ref != nullptr;
         ref = static_cast<LibraryRef*>(SuccElem(ref))) {
        auto* library = static_cast<SourceCodeUnit*>(ref->GetTarget());
        if (library != nullptr)
            library->BuildObjectStruct(1);
    }
    BuildObjectStruct(1);
}

void SourceCodeUnit::InsertType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::Insert);
}

void SourceCodeUnit::InsertDataType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertDataType);
}

void SourceCodeUnit::InsertCMType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertCMType);
}

void SourceCodeUnit::InsertDiagramType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertDiagramType);
}

void SourceCodeUnit::InsertFBType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertFBType);
}

void SourceCodeUnit::InsertProgType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertProgType);
}

void SourceCodeUnit::InsertFuncType(ObjType* type) {
    InsertWith(typeDefs_, type, &TypeDefs::InsertFuncType);
}

bool ApplicationUnit::OpenContents(bool, bool runCheck) {
    ConnectTargetSystems();
    if (IsContentLoaded())
        BuildObjectStruct(0);
    return runCheck ? UnitOpeningServices().OpenApplicationCheckPOUTypes(*this) : true;
}

bool LibraryUnit::OpenContents(bool reopen, bool runCheck) {
    if (!reopen && GetTypeDefs() != nullptr)
        CreateSystemFunctionTypesByText(*GetTypeDefs(), GetName());
    RebuildLoaded(this, reopen);
    if (CurrentProject != nullptr) {
        for (ApplicationUnit* app = CurrentProject->FirstApplication(); app != nullptr;
             app = static_cast<ApplicationUnit*>(app->NextInList()))
            RebuildLoaded(app, reopen);
        for (LibraryUnit* library = CurrentProject->FirstLibrary(); library != nullptr;
             library = static_cast<LibraryUnit*>(library->NextInList()))
            if (library != this)
                RebuildLoaded(library, reopen);
    }
    if (!runCheck || CurrentProject == nullptr)
        return true;
    return UnitOpeningServices().OpenProjectCheckPOUTypes(*CurrentProject);
}

void ApplicationUnit::BuildSignalPathIndex() {
    ClearSignalPathIndex();
    if (signalPaths_ == nullptr)
        signalPaths_ = new SignalPathIndex;
    CMInst* root = GetRootMod();
    const auto* rootType = root != nullptr ? static_cast<const POUType*>(root->GetType()) : nullptr;
    if (rootType == nullptr)
        return;
    AddSignalsOf(*signalPaths_, rootType, GetName() + ".");
    for (void* e = rootType->FirstCMInst(); e != nullptr; e = SuccElem(e)) {
        const auto* module = static_cast<const CMInst*>(e);
        if (module->GetType() != nullptr && module->GetType()->IsSingleModType())
            AddSignalsOf(*signalPaths_, module->GetType(), module->GetFullInstanceName() + ".");
    }
    for (void* e = rootType->FirstDiagramInst(); e != nullptr; e = SuccElem(e)) {
        const auto* diagram = static_cast<const ObjInst*>(e);
        AddSignalsOf(*signalPaths_, diagram->GetType(), diagram->GetFullInstanceName() + ".");
    }
    for (void* e = rootType->FirstProgram(); e != nullptr; e = SuccElem(e)) {
        const auto* program = static_cast<const ObjInst*>(e);
        AddSignalsOf(*signalPaths_, program->GetType(), program->GetFullInstanceName() + ".");
    }
}

void ApplicationUnit::ClearSignalPathIndex() {
    if (signalPaths_ != nullptr)
        signalPaths_->Clear();
}

const SignalPathIndex& ApplicationUnit::GetSignalPathIndex() {
    if (signalPaths_ == nullptr)
        signalPaths_ = new SignalPathIndex;
    return *signalPaths_;
}

bool ApplicationUnit::IsDistributionActionPending() const {
    const UnitDistributionData* distribution = GetDistributionData();
    if (distribution == nullptr || distribution->object == nullptr)
        return false;
    IUnitRuntimeServices& runtime = UnitRuntimeServices();
    return runtime.IsDistrActionSelected(*this, 3) || runtime.IsDistrActionSelected(*this, 2) ||
           runtime.IsDistrActionSelected(*this, 5);
}

bool ApplicationUnit::IsOnlineOrInstantiated() const {
    IUnitRuntimeServices& runtime = UnitRuntimeServices();
    Assertion(!runtime.IsOnlineChangeInProgress(), "ApplComp  ");
    return runtime.IsOnlineMode() || runtime.HasProgramInstance(*this);
}
