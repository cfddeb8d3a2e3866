// Navigation from an application into its root module type's programs, control modules and
// diagrams, and to the controllers that run it.
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"

namespace {

template <class Instance> Instance* FindByIdent(Instance* first, const char* name) {
    for (Instance* i = first; i != nullptr; i = static_cast<Instance*>(SuccElem(i)))
        if (IdentEqual(i->OwnIdent(), name))
            return i;
    return nullptr;
}

template <class Instance> Instance* FindBySingleTypeGUID(Instance* first, const GUID& guid) {
    for (Instance* i = first; i != nullptr; i = static_cast<Instance*>(SuccElem(i)))
        if (i->GetSingleType() != nullptr && i->GetSingleType()->GUIDRef() == guid)
            return i;
    return nullptr;
}

} // namespace

FOURef* ApplicationUnit::FindTargetSystemRef(const char* name) const {
    for (void* e = First(targetSystems_); e != nullptr; e = SuccElem(e))
        if (UnitNamesEqual(static_cast<FOURef*>(e)->GetName(), name))
            return static_cast<FOURef*>(e);
    return nullptr;
}

ControlSystem* ApplicationUnit::FirstTargetSystem() const {
    FOURef* reference = FirstTargetSystemRef();
    return reference != nullptr ? static_cast<ControlSystem*>(reference->GetTarget()) : nullptr;
}

ControlSystem* ApplicationUnit::NextTargetSystem(const ControlSystem* current) const {
    for (FOURef* reference = FirstTargetSystemRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference)))
        if (reference->GetTarget() == current && current != nullptr) {
            auto* next = static_cast<FOURef*>(SuccElem(reference));
            return next != nullptr ? static_cast<ControlSystem*>(next->GetTarget()) : nullptr;
        }
    return nullptr;
}

CMInst* ApplicationUnit::GetRootMod() const {
    Assertion(rootModule_ != nullptr, "No root module");
    return rootModule_;
}

ProgInst* ApplicationUnit::FirstProgram() const {
    RootModType* root = GetRootModType();
    return root != nullptr ? root->FirstProgram() : nullptr;
}

CMInst* ApplicationUnit::FirstSubModule() const {
    RootModType* root = GetRootModType();
    return root != nullptr ? root->FirstCMInst() : nullptr;
}

DiagramInst* ApplicationUnit::FirstDiagram() const {
    RootModType* root = GetRootModType();
    return root != nullptr ? root->FirstDiagramInst() : nullptr;
}

ProgInst* ApplicationUnit::FindProgram(const char* name) const {
    return FindByIdent(FirstProgram(), name);
}

CMInst* ApplicationUnit::FindSubModule(const char* name) const {
    return FindByIdent(FirstSubModule(), name);
}

DiagramInst* ApplicationUnit::FindDiagram(const char* name) const {
    return FindByIdent(FirstDiagram(), name);
}

ProgInst* ApplicationUnit::FindProgramByTypeGUID(const GUID& guid) const {
    return FindBySingleTypeGUID(FirstProgram(), guid);
}

DiagramInst* ApplicationUnit::FindDiagramByTypeGUID(const GUID& guid) const {
    return FindBySingleTypeGUID(FirstDiagram(), guid);
}

int32_t ApplicationUnit::GetSILLevel() const {
    RootModType* root = GetRootModType();
    return root != nullptr ? root->GetSILLevel() : 0;
}
