#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/change_stamp.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_names.h"
#include "source/DataLayer/AppObjects/POU/References/instance_ref.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>

namespace {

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
    RegisterModelOperationHandlers();
    RegisterInstanceRefOperation();
    InitParAliases();
    InitNameStack();
    SetReusableModTypeCreator(CreateReusableModTypeForInstance);
    DefineCodeBlockSettings();
    ResetRevisionCounters();
    SetTypeChangeCounter(TypeChangeCountForStamps, CommitPendingRevision);
}
