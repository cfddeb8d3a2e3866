#include "source/DataLayer/AppObjects/POU/Binding/type_binding.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include <cstring>
#include <string>

namespace {

// A name of one character "*" rebinds everything; a blank one only what is undefined.
void SetRebindModeFromName(const char* name) {
    char ident[kIdentLength];
    TextToIdent(ident, name != nullptr ? name : "");
    if (IdentLength(ident) == 0) {
        SetRebindMode(kRebindUndefined, nullptr);
    } else if (IdentLength(ident) == 1 && ident[0] == '*') {
        SetRebindMode(kRebindAll, nullptr);
    } else {
        SetRebindMode(kRebindByName, ident);
    }
}

} // namespace

void ReinsertIntoHolder(CMInst* instance) {
    ObjType* holder = instance->GetHoldingType();
    if (holder == nullptr || !holder->IsPOUType())
        return;
    auto* pou = static_cast<POUType*>(holder);
    bool linked = false;
    for (void* e = pou->FirstCMInst(); e != nullptr && !linked; e = SuccElem(e))
        linked = e == instance;
    if (!linked)
        return;
    void* predecessor = instance == pou->FirstCMInst() ? nullptr : PredElem(instance);
    pou->InsertCMInstAfter(instance, static_cast<CMInst*>(predecessor));
}

void ObjInst::BindType(ObjType* type) {
    TextToIdent(typeName_, "");
    singleType_ = type;
    if (type != nullptr)
        type->GetGUID(boundTypeGuid_);
    SetType(type);
}

void ObjInst::SetTypeName(const char* ident) {
    CopyIdent(ident, typeName_);
    // An owned private type stays; only a reusable type bound by object is forgotten.
    if (singleType_ != nullptr && singleType_->IsReusable())
        singleType_ = nullptr;
}

void ObjInst::SetTypeUnitName(const char* ident) {
    CopyIdent(ident, typeQualifier_);
    if (singleType_ != nullptr && singleType_->IsReusable())
        singleType_ = nullptr;
}

void RebindInstancesToUndefined(ObjType* type) {
    if (type == nullptr)
        return;
    while (ObjInst* instance = type->FirstInstance()) {
        ObjType* holder = instance->GetHoldingType();
        ObjType* placeholder = GetUndefinedPlaceholder(instance->GetIdClass());
        // A kind without placeholder (or the placeholder itself going) leaves the instance unbound.
        instance->SetType(placeholder != type ? placeholder : nullptr);
        instance->ResetAllocation();
        if (holder != nullptr)
            holder->ReportChange(false);
    }
}

void RebindToRecursive(ObjInst* instance) {
    if (instance != nullptr)
        instance->SetType(GetRecursivePlaceholder(instance->GetIdClass()));
}

void MoveCMInstance(CMInst* instance, POUType* holder) {
    if (instance == nullptr || holder == nullptr)
        return;
    TakeOut(instance);
    holder->AppendCMInst(instance);
    PlaceInstance(instance, holder, 0);
    ObjType* type = instance->GetType();
    if (type != nullptr && type->UsesType(holder)) {
        instance->SetType(GetRecursivePlaceholder(instance->GetIdClass()));
        instance->ResetAllocation();
    }
}

void MoveCMInstanceOrDelete(CMInst* instance, POUType* holder) {
    if (instance == nullptr)
        return;
    if (holder == nullptr) {
        delete instance;
        return;
    }
    TakeOut(instance);
    holder->AppendCMInst(instance);
    PlaceInstance(instance, holder, 0);
}

void PlaceInstanceWithName(ObjInst* instance, ObjType* holder, const char* name) {
    SetRebindModeFromName(name);
    PlaceInstance(instance, holder, 0);
    SetRebindMode(kRebindUndefined, nullptr);
}

void PlaceTypeMembersWithName(ObjType* type, const char* name) {
    SetRebindModeFromName(name);
    PlaceTypeMembers(type, 0);
    SetRebindMode(kRebindUndefined, nullptr);
}

void PlaceContainerTypesWithName(TypeDefs& container, const char* name) {
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        for (ObjType* type = container.FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            PlaceTypeMembersWithName(type, name);
}

void RebindAllMembers(ObjType* type) {
    if (type == nullptr)
        return;
    PlaceTypeMembersWithName(type, "*");
    type->BuildMemberIndex();
}

void ChangeModuleInstanceType(CMInst* instance, ObjType* type, bool takeUnitName) {
    if (instance == nullptr || type == nullptr)
        return;
    ModuleEditorServices().ReleaseDrawingState(instance);
    ObjType* old = instance->GetType();
    ObjType* ownSingle = instance->GetSingleType() != nullptr && !instance->GetSingleType()->IsReusable()
                             ? instance->GetSingleType()
                             : nullptr;
    if (type->IsReusableModType()) {
        char ident[kIdentLength];
        type->GetIdent(ident);
        instance->SetType(nullptr);
        instance->SetSingleType(nullptr);
        instance->SetTypeNameIdent(ident);
        if (takeUnitName && type->GetOwningUnit() != nullptr)
            CStringToIdent(ModelUnitServices().GetName(type->GetOwningUnit()), ident);
        else
            TextToIdent(ident, "");
        instance->SetTypeQualifierIdent(ident);
        // Bound at once to what resolving the new name would find.
        instance->SetType(type);
    } else {
        instance->BindType(type);
    }
    CheckParChangesOnBinding(instance);
    ReinsertIntoHolder(instance);
    ObjType* holder = instance->GetHoldingType();
    if (holder != nullptr && holder->IsCMType())
        ModuleEditorServices().RefreshPicture(static_cast<CMType*>(holder)->GetPicture());
    instance->ResetAllocation();
    if (holder != nullptr) {
        ReportChange(holder, kChangeEdit);
        SilentCheckModule(holder);
    }
    if (ownSingle != nullptr && ownSingle != type && (old == ownSingle || old == nullptr) &&
        ownSingle->GetInstanceCount() == 0)
        delete ownSingle;
}

bool ChangeModuleInstanceTypeByName(CMInst* instance, const char* text, SourceCodeUnit* unit) {
    const std::string whole = text != nullptr ? text : "";
    const size_t dot = whole.find('.');
    char qualifier[kIdentLength];
    char name[kIdentLength];
    TextToIdent(qualifier, dot == std::string::npos ? "" : whole.substr(0, dot).c_str());
    TextToIdent(name, dot == std::string::npos ? whole.c_str() : whole.substr(dot + 1).c_str());
    ObjType* type = LookUpInstanceType(unit, name, qualifier, kIdClassCM);
    if (type == nullptr)
        return false;
    ChangeModuleInstanceType(instance, type, IdentLength(qualifier) != 0);
    return true;
}
