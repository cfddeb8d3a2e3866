#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/change_stamp.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>

namespace {

// What every handler does with the codes the model answers itself; the copy is handed back in the
// result word, as the identifier elements' handler does.
template <class T> void BasicOperation(T* object, int32_t operation, uint32_t* result) {
    switch (operation) {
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
    default:
        break;
    }
}

void TypeOperation(void** ref, int32_t operation, uint32_t* result, void*) {
    ServiceScheduler();
    BasicOperation(static_cast<ObjType*>(*ref), operation, result);
    if (operation == kObjOpDelete)
        *ref = nullptr;
}

void InstanceOperation(void** ref, int32_t operation, uint32_t* result, void*) {
    auto* instance = static_cast<ObjInst*>(*ref);
    void* previous = GetObjectUnderOperation();
    if (instance->IsPOUInst()) {
        ServiceScheduler();
        SetObjectUnderOperation(instance);
    }
    BasicOperation(instance, operation, result);
    if (operation == kObjOpDelete)
        *ref = nullptr;
    SetObjectUnderOperation(previous);
}

void SignalOperation(void** ref, int32_t operation, uint32_t* result, void*) {
    BasicOperation(static_cast<Signal*>(*ref), operation, result);
    if (operation == kObjOpDelete)
        *ref = nullptr;
}

void CodeBlockOperation(void** ref, int32_t operation, uint32_t* result, void*) {
    if (operation != kObjOpDelete && operation != kObjOpCopyAlt)
        return;
    BasicOperation(static_cast<CodeBlockType*>(*ref), operation, result);
    if (operation == kObjOpDelete)
        *ref = nullptr;
}

int32_t TypeChangeCountForStamps() {
    return static_cast<int32_t>(GetTypeChangeCount());
}

} // namespace

void* NewModelObject(std::size_t size, uint32_t elemType) {
    void* object = NewElem(0, static_cast<uint32_t>(size), 0, elemType);
    std::memset(object, 0, size);
    return object;
}

namespace {

// Before module set-up has registered the handlers, the model's own objects are still copied and
// deleted as themselves rather than leaked or lost.
bool CopyOwnObject(void* object, void** copy) {
    if (ObjectOperationHasHandler(ElemType(object)))
        return false;
    if (IsTypeElement(object))
        *copy = static_cast<ObjType*>(object)->Clone();
    else if (IsInstanceElement(object))
        *copy = static_cast<ObjInst*>(object)->Clone();
    else if (IsSignalElement(object))
        *copy = static_cast<Signal*>(object)->Clone();
    else if (IsCodeBlockElement(object))
        *copy = static_cast<CodeBlockType*>(object)->Clone();
    else
        return false;
    return true;
}

bool DeleteOwnObject(void* object) {
    if (ObjectOperationHasHandler(ElemType(object)))
        return false;
    if (IsTypeElement(object))
        delete static_cast<ObjType*>(object);
    else if (IsInstanceElement(object))
        delete static_cast<ObjInst*>(object);
    else if (IsSignalElement(object))
        delete static_cast<Signal*>(object);
    else if (IsCodeBlockElement(object))
        delete static_cast<CodeBlockType*>(object);
    else
        return false;
    return true;
}

} // namespace

void* CopyHeapObject(void* object) {
    if (object == nullptr)
        return nullptr;
    void* own = nullptr;
    if (CopyOwnObject(object, &own))
        return own;
    uint32_t copy = 0;
    ObjectOperation(&object, kObjOpCopyAlt, &copy, nullptr);
    return heap_detail::FromLink(copy);
}

void DeleteHeapObject(void* object) {
    if (object == nullptr || DeleteOwnObject(object))
        return;
    if (!ObjectOperationHasHandler(ElemType(object))) {
        FreeElem(&object);
        return;
    }
    uint32_t status = 0;
    ObjectOperation(&object, kObjOpDelete, &status, nullptr);
}

void* CopyObjectList(const void* list) {
    if (Empty(list))
        return nullptr;
    void* copies = nullptr;
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        if (void* copy = CopyHeapObject(e))
            AppendToList(&copies, copy);
    return copies;
}

void DeleteObjectList(void** list) {
    if (*list == nullptr)
        return;
    while (void* e = First(*list)) {
        TakeOut(e);
        DeleteHeapObject(e);
    }
    DisposeList(list);
}

void InitPOUModelObjects() {
    SetObjectOperationHandlers(vObjType, vAliasType, TypeOperation);
    SetObjectOperationHandler(vExFuncType, TypeOperation);
    SetObjectOperationHandlers(vObjInst, vAliasComponent, InstanceOperation);
    SetObjectOperationHandler(vSignal, SignalOperation);
    SetObjectOperationHandler(vCodeBlockType, CodeBlockOperation);
    InitParAliases();
    DefineCodeBlockSettings();
    ResetRevisionCounters();
    SetTypeChangeCounter(TypeChangeCountForStamps, CommitPendingRevision);
}
