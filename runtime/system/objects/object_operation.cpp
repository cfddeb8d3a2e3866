#include "runtime/system/objects/object_operation.h"

#include "runtime/base/byte_sequence.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "platform/os/hook_ledger.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/scheduler/scheduler.h"

#include <array>

namespace {

std::array<ObjectOperationHandler, kElementSizeTableCount> gHandlers{};
void (*gBlinkTick)() = nullptr;
bool (*gExtensionFilter)(const void*) = nullptr;
void (*gSchedulingPoint)() = nullptr;
void* gUnpackPlaceholder = nullptr;
void* gCountPlaceholder = nullptr;

// Handed to the handlers with operation 158.
struct DisposeArgument {
    uint32_t reserved[4];
};
DisposeArgument gDisposeArgument{};

// Types with a fixed meaning here: any operation on them is a programming error.
bool IsRefusedType(uint32_t type) {
    return type == vCode || type == vParaMatrix || (type >= vVarMatrix && type <= vReferenceArray) ||
           type == vInterpreterCode;
}

// Types that only ever receive a dispose.
bool IsDisposeOnlyType(uint32_t type) {
    return type == vUpdateSubSystemsObject || type == vWatchDogObject;
}

bool IsBuiltInType(uint32_t type) {
    return type == vListHead || type == vString || type == vOctetString || type == vSafeByteSequence ||
           IsRefusedType(type) || IsDisposeOnlyType(type);
}

// A safe byte sequence is unpacked only when the size it announces lies inside the stream.
void SafeByteSequenceOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    auto seq = static_cast<pByteSeq>(argument);
    if (operation == kOpUnpack && *status == kPackOk) {
        uint8_t size[4];
        if (!PackStreamPeek(seq, size, sizeof size) ||
            !PackStreamHasBytes(seq, sizeof size + (uint32_t{size[0]} << 24 | uint32_t{size[1]} << 16 |
                                                    uint32_t{size[2]} << 8 | size[3]))) {
            *status = kPackTruncated;
            return;
        }
    }
    if (operation == kOpPack || operation == kOpUnpack)
        PackByteSequence(reinterpret_cast<CByteSequence**>(ref), operation, seq, status);
}

void* Placeholder(void** slot, uint32_t type) {
    if (*slot == nullptr)
        *slot = NewElem(0, 4, 0, type);
    return *slot;
}

void CreateInit(void** ref, uint32_t type, void* argument, uint32_t* status, bool permanent) {
    if (permanent)
        NewElemOfTypeAlt(0, ref, type);
    else
        NewElemOfType(0, ref, type);
    ObjectOperation(ref, kOpInitialise, status, argument);
}

} // namespace

void ObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (ref == nullptr || *ref == nullptr)
        return;
    if (operation == kOpDraw && gBlinkTick != nullptr)
        gBlinkTick();
    const uint32_t type = ElemType(*ref);
    switch (type) {
    case vListHead:
        ListObjectOperation(ref, operation, status, argument);
        return;
    case vString:
        StringObjectOperation(ref, operation, status, argument);
        return;
    case vOctetString:
        OctetStringObjectOperation(ref, operation, status, argument);
        return;
    case vSafeByteSequence:
        SafeByteSequenceOperation(ref, operation, status, argument);
        return;
    default:
        break;
    }
    if (IsDisposeOnlyType(type)) {
        Assert(operation == kOpDispose);
        return;
    }
    Assert(!IsRefusedType(type));
    if (type < gHandlers.size() && gHandlers[type] != nullptr)
        gHandlers[type](ref, operation, status, argument);
}

void ObjectOperationEx(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kOpPack || operation == kOpUnpack) {
        if (operation == kOpPack && ref != nullptr && *ref != nullptr &&
            ElemType(*ref) == vArrayOfCodeCallsExtension && gExtensionFilter != nullptr &&
            !gExtensionFilter(*ref)) {
            void* none = nullptr;
            PackUnpackObjectRef(&none, operation, static_cast<pByteSeq>(argument), status);
            return;
        }
        PackUnpackObjectRef(ref, operation, static_cast<pByteSeq>(argument), status);
        return;
    }
    ObjectOperation(ref, operation, status, argument);
}

void CreateInitObject(void** ref, uint32_t elemType, void* argument, uint32_t* status) {
    CreateInit(ref, elemType, argument, status, false);
}

void CreatePermanentInitObject(void** ref, uint32_t elemType, void* argument, uint32_t* status) {
    CreateInit(ref, elemType, argument, status, true);
}

void DisposeObject(void* object) {
    uint32_t status = 0;
    ObjectOperation(&object, kOpDispose, &status, &gDisposeArgument);
    if (gSchedulingPoint != nullptr)
        gSchedulingPoint();
}

namespace {

// A class object of the typed heap is given back through its virtual destructor, whoever holds it.
constexpr int32_t kHeapObjDelete = 21;

void HeapObjOperation(void** ref, int32_t operation, uint32_t*, void*) {
    if (operation != kHeapObjDelete)
        return;
    delete static_cast<HeapObj*>(*ref);
    *ref = nullptr;
}

} // namespace

void InitObjectOperations() {
    SetObjectOperationHandler(vHeapObj, HeapObjOperation);
    UnpackPlaceholder();
    CountPlaceholder();
    SetObjectOperationSchedulingPoint([] { SchedulingPoint(); });
}

void SetObjectOperationHandler(uint32_t elemType, ObjectOperationHandler handler) {
    SetObjectOperationHandlers(elemType, elemType, handler);
}

void SetObjectOperationHandlers(uint32_t firstType, uint32_t lastType, ObjectOperationHandler handler) {
    Assert(firstType <= lastType && lastType < gHandlers.size());
    for (uint32_t type = firstType; type <= lastType; ++type) {
        Assert(!IsBuiltInType(type));
        gHandlers[type] = handler;
    }
}

void SetObjectOperationBlinkTick(void (*tick)()) {
    NoteHookSlot("SetObjectOperationBlinkTick", tick != nullptr);
    gBlinkTick = tick;
}

void SetCodeCallsExtensionPackFilter(bool (*toBePacked)(const void* extension)) {
    NoteHookSlot("SetCodeCallsExtensionPackFilter", toBePacked != nullptr);
    gExtensionFilter = toBePacked;
}

void SetObjectOperationSchedulingPoint(void (*point)()) {
    NoteHookSlot("SetObjectOperationSchedulingPoint", point != nullptr);
    gSchedulingPoint = point;
}

bool ObjectOperationCanUnpack(uint32_t elemType) {
    if (elemType == vListHead || elemType == vString || elemType == vOctetString ||
        elemType == vSafeByteSequence)
        return true;
    if (IsRefusedType(elemType) || IsDisposeOnlyType(elemType))
        return false;
    return elemType < gHandlers.size() && gHandlers[elemType] != nullptr;
}

bool ObjectOperationHasHandler(uint32_t elemType) {
    return IsBuiltInType(elemType) || (elemType < gHandlers.size() && gHandlers[elemType] != nullptr);
}

void* UnpackPlaceholder() {
    return Placeholder(&gUnpackPlaceholder, vStubObj);
}

void* CountPlaceholder() {
    return Placeholder(&gCountPlaceholder, vInteger);
}
