#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Operations/module_operations.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <unordered_set>

namespace {

ObjInst* gInstanceStack[kInstanceStackLimit] = {};
int32_t gInstanceDepth = 0;
bool gThroughReference = false;
void* gSearchContext = nullptr;
bool gSearchRunning = false;
// The argument the drawing codes hand to the type's module operation.
uint32_t gSharedArgument[4] = {};

// The types a stamped pass has visited, valid for one visit stamp.
std::unordered_set<const ObjType*> gStampedTypes;
uint32_t gStampOfSet = 0;

// The codes the model answers itself for types and instances other than control modules.
template <class T> void AnswerBasicCode(T* object, int32_t code, uint32_t* result) {
    switch (code) {
    case kObjOpDelete:
        delete object;
        break;
    case kObjOpCopy:
    case kObjOpCopyAlt:
        if (result != nullptr)
            *result = heap_detail::ToLink(object->Clone());
        break;
    case kObjOpQuery:
        if (result != nullptr)
            *result = 0;
        break;
    case kObjOpMemoryUse:
        if (result != nullptr)
            *result += ElemMemSize(object);
        break;
    default:
        break;
    }
}

void PictureOperation(void* picture, int32_t code, void* argument, uint32_t* result) {
    ObjectOperation(&picture, code, result, argument);
}

void SecondPass(void* picture, int32_t code, void* argument, uint32_t* result) {
    if (IModulePictureOperations* editor = ModulePictureOperations(); editor != nullptr && picture != nullptr)
        editor->SecondPicturePass(picture, code, argument, result);
}

void* PictureOf(ObjInst* instance) {
    return instance != nullptr && instance->IsCMInst() ? static_cast<CMInst*>(instance)->GetPicture()
                                                       : nullptr;
}

CMType* ModuleTypeOf(ObjInst* instance) {
    ObjType* type = instance->GetType();
    return type != nullptr && type->IsCMType() ? static_cast<CMType*>(type) : nullptr;
}

void ApplyToMemberList(void* first, int32_t code, void* argument, uint32_t* result) {
    if (first == nullptr)
        return;
    void* list = ListHeadOf(first);
    ListOperation(&list, code, argument, result);
}

// The member lists of a control-module type in the order every pass visits them.
void VisitModuleMembers(CMType& type, int32_t code, void* argument, uint32_t* result) {
    auto* pou = static_cast<POUType*>(&type);
    for (void* first : {static_cast<void*>(pou->FirstCodeBlock()), static_cast<void*>(pou->FirstCMInst()),
                        static_cast<void*>(pou->FirstFBInst())}) {
        if (first != nullptr && *result != kObjResultStop)
            ApplyToMemberList(first, code, argument, result);
    }
    if (void* connection = type.GetModuleObject(); connection != nullptr && *result != kObjResultStop)
        ObjectOperation(&connection, code, result, argument);
    for (void* first : {static_cast<void*>(pou->FirstParameter()), static_cast<void*>(pou->FirstVariable()),
                        static_cast<void*>(pou->FirstExternalVariable())}) {
        if (first != nullptr && *result != kObjResultStop)
            ApplyToMemberList(first, code, argument, result);
    }
}

void RegisteredTypeOperation(void** ref, int32_t code, uint32_t* result, void* argument) {
    TypeOperation(static_cast<ObjType*>(*ref), code, argument, result);
    if (code == kObjOpDelete)
        *ref = nullptr;
}

void RegisteredInstanceOperation(void** ref, int32_t code, uint32_t* result, void* argument) {
    InstanceOperation(static_cast<ObjInst*>(*ref), code, argument, result);
    if (code == kObjOpDelete)
        *ref = nullptr;
}

void RegisteredSignalOperation(void** ref, int32_t code, uint32_t* result, void*) {
    AnswerBasicCode(static_cast<Signal*>(*ref), code, result);
    if (code == kObjOpDelete)
        *ref = nullptr;
}

void RegisteredCodeBlockOperation(void** ref, int32_t code, uint32_t* result, void*) {
    if (code != kObjOpDelete && code != kObjOpCopyAlt)
        return;
    AnswerBasicCode(static_cast<CodeBlockType*>(*ref), code, result);
    if (code == kObjOpDelete)
        *ref = nullptr;
}

} // namespace

void TypeOperation(ObjType* type, int32_t code, void* argument, uint32_t* result) {
    if (type->IsCMType()) {
        ModOperation(static_cast<CMType*>(type), code, argument, result);
        return;
    }
    if (type->IsDataType() || type->IsFuncType() || type->IsFBType() || type->IsDiagramType()) {
        ServiceScheduler();
        AnswerBasicCode(type, code, result);
        return;
    }
    Assertion(false, "Not implemented");
}

void InstanceOperation(ObjInst* instance, int32_t code, void* argument, uint32_t* result) {
    if (instance->IsCMInst()) {
        ModInstOperation(static_cast<CMInst*>(instance), code, argument, result);
        return;
    }
    if (instance->IsDataInst() || !instance->IsPOUInst()) {
        AnswerBasicCode(instance, code, result);
        return;
    }
    ServiceScheduler();
    void* previous = GetObjectUnderOperation();
    SetObjectUnderOperation(instance);
    AnswerBasicCode(instance, code, result);
    SetObjectUnderOperation(previous);
}

void ModTypeMemberOperation(ObjType* type, int32_t code, void* argument, uint32_t* result) {
    Assertion(code != kObjOpDelete, "DeleteOp");
    if (type->IsStructType()) {
        ApplyToMemberList(static_cast<StructType*>(type)->FirstComponent(), code, argument, result);
        return;
    }
    if (!type->IsCMType())
        return;
    auto& module = *static_cast<CMType*>(type);
    void* picture = module.GetPicture();
    void* passed = picture;
    if ((code == 24 || code == 26) && argument != nullptr && IsInstanceElement(argument))
        passed = PictureOf(static_cast<ObjInst*>(argument));
    if (passed != nullptr)
        PictureOperation(passed, code, argument, result);
    if (code == 20 && picture != nullptr) {
        module.SetPicture(nullptr);
        DeleteHeapObject(picture);
        picture = nullptr;
    }
    VisitModuleMembers(module, code, argument, result);
    SecondPass(picture, code, argument, result);
}

void ModTypeStampedOperation(ObjType* type, int32_t code, void* argument, uint32_t* result) {
    if (type == nullptr || !type->IsCMType())
        return;
    if (gStampOfSet != GetVisitStamp()) {
        gStampedTypes.clear();
        gStampOfSet = GetVisitStamp();
    }
    if (gStampedTypes.count(type) != 0)
        return;
    IModelUnitContext* context = ModelUnitContext();
    SourceCodeUnit* active = context != nullptr ? context->GetActiveProgramUnit() : nullptr;
    if (active == nullptr || !context->IsApplication(active) || FindLookupUnit(type) != active)
        return;
    gStampedTypes.insert(type);
    auto& module = *static_cast<CMType*>(type);
    if (void* picture = module.GetPicture())
        PictureOperation(picture, code, argument, result);
    VisitModuleMembers(module, code, argument, result);
    SecondPass(module.GetPicture(), code, argument, result);
}

void ListOperation(void** list, int32_t code, void* argument, uint32_t* result) {
    const bool deleting = code == kObjOpDelete || code == kObjOpDeleteList;
    const int32_t applied = deleting ? kObjOpDelete : code;
    uint32_t own = 0;
    uint32_t* word = result != nullptr ? result : &own;
    if (*list != nullptr) {
        void* element = First(*list);
        while (element != nullptr) {
            void* next = SuccElem(element);
            if (deleting) {
                TakeOut(element);
                DeleteHeapObject(element);
            } else {
                ObjectOperation(&element, applied, word, argument);
                if (*word == kObjResultStop)
                    break;
            }
            element = next;
        }
    }
    if (deleting)
        DisposeList(list);
}

void ListOperationCollect(void* list, int32_t code, void** collected) {
    *collected = nullptr;
    __NewList(0, collected);
    for (void* element = First(list); element != nullptr; element = SuccElem(element)) {
        uint32_t word = 0;
        void* current = element;
        ObjectOperation(&current, code, &word, nullptr);
        if (void* object = heap_detail::FromLink(word); object != nullptr && code != kObjOpQuery)
            AppendToList(collected, object);
    }
}

void PictureInstanceOperation(ModInst* instance, int32_t code, uint32_t* result) {
    ServiceScheduler();
    if (gInstanceDepth >= kInstanceStackLimit)
        return;
    const bool pushed = PushOperatedInstance(instance);
    void* picture = PictureOf(instance);
    CMType* type = ModuleTypeOf(instance);
    IModulePictureOperations* editor = ModulePictureOperations();
    if (code == 35 || code == 36 || code == 74) {
        if (picture != nullptr)
            PictureOperation(picture, code, nullptr, result);
        if (type != nullptr)
            ModOperation(type, code, gSharedArgument, result);
    } else {
        const bool graphic = code != 13 && code != 14;
        if (graphic && editor != nullptr)
            editor->SaveGraphicsState();
        IOnlineHandleServices& online = OnlineHandleServices();
        const uint16_t handle = online.GetCurrentInstanceHandle();
        if (picture != nullptr)
            PictureOperation(picture, code, nullptr, result);
        if (*result == 2)
            *result = 0;
        if (*result != kObjResultStop && graphic && type != nullptr) {
            if (online.IsOnline()) {
                ModOperation(type, code, nullptr, result);
            } else {
                ModTypePictureOperation(type, code, nullptr, result);
            }
        }
        online.SetCurrentInstanceHandle(handle, "MODOPERATION", __LINE__);
        if (graphic) {
            SecondPass(picture, code, nullptr, result);
            if (editor != nullptr)
                editor->RestoreGraphicsState();
        }
    }
    PopOperatedInstance(pushed);
}

void InstanceTreeOperation(ModInst* instance, int32_t code, void* argument, uint32_t* result) {
    Assertion(code != kObjOpDelete, "DeleteOp");
    const bool pushed = PushOperatedInstance(instance);
    void* picture = PictureOf(instance);
    if (code != 20 && picture != nullptr)
        PictureOperation(picture, code, argument, result);
    CMType* type = ModuleTypeOf(instance);
    const bool direct = instance->GetSingleType() != nullptr;
    if (type != nullptr &&
        ((direct && (code == 4 || code == 18 || code == 20 || code == 22 || code == 24 || code == 26)) ||
         code == 35 || code == 36))
        ModOperation(type, code, argument, result);
    if (code == 20 && picture != nullptr)
        PictureOperation(picture, code, argument, result);
    SecondPass(picture, code, argument, result);
    ApplyToMemberList(First(instance->ParAliasList()), code, argument, result);
    PopOperatedInstance(pushed);
}

void EditedObjectOperation(int32_t code, void* argument, uint32_t* result) {
    void* edited = GetObjectUnderEdit();
    if (edited == nullptr) {
        *result = 1;
        return;
    }
    if (IsTypeElement(edited) && static_cast<ObjType*>(edited)->IsCMType())
        ModOperation(static_cast<CMType*>(edited), code, argument, result);
    else if (IsInstanceElement(edited) && static_cast<ObjInst*>(edited)->IsCMInst())
        ModInstOperation(static_cast<CMInst*>(edited), code, argument, result);
}

void SetModuleSearchContext(void* context) {
    gSearchContext = context;
}

void SearchModuleOnce(ObjType* module) {
    if (gSearchRunning || module == nullptr)
        return;
    gSearchRunning = true;
    NewVisitStamp();
    ServiceScheduler();
    uint32_t result = 0;
    ModTypeStampedOperation(module, kObjOpProjectSearch, gSearchContext, &result);
    gSearchRunning = false;
}

bool PushOperatedInstance(ObjInst* instance) {
    if (gInstanceDepth >= kInstanceStackLimit)
        return false;
    gInstanceStack[gInstanceDepth++] = instance;
    return true;
}

void PopOperatedInstance(bool pushed) {
    if (pushed)
        gInstanceStack[--gInstanceDepth] = nullptr;
}

int32_t InstanceStackDepth() {
    return gInstanceDepth;
}

ObjInst* InstanceStackAt(int32_t fromTop) {
    if (fromTop < 0 || fromTop >= gInstanceDepth)
        return nullptr;
    return gInstanceStack[gInstanceDepth - 1 - fromTop];
}

bool IsOperatingThroughReference() {
    return gThroughReference;
}

void SetOperatingThroughReference(bool on) {
    gThroughReference = on;
}

void RegisterModelOperationHandlers() {
    SetObjectOperationHandlers(vObjType, vAliasType, RegisteredTypeOperation);
    SetObjectOperationHandler(vExFuncType, RegisteredTypeOperation);
    SetObjectOperationHandlers(vObjInst, vAliasComponent, RegisteredInstanceOperation);
    SetObjectOperationHandler(vSignal, RegisteredSignalOperation);
    SetObjectOperationHandler(vCodeBlockType, RegisteredCodeBlockOperation);
}
