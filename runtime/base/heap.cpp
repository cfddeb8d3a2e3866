#include "runtime/base/heap.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"

using heap_detail::FromLink;
using heap_detail::Header;
using heap_detail::ToLink;

uint32_t ElementSizeTable[kElementSizeTableCount];
bool HeapConsistencyChecks = false;
uint32_t HeapTraceSelector = 0;
bool HeapPooling = true;

namespace {

constexpr uint32_t kDynamicTypesPerBlock = 10;

// Payload of a vDynamicTags registry block.
struct DynamicTagBlock {
    uint32_t count;
    uint32_t types[kDynamicTypesPerBlock];
    const char* names[kDynamicTypesPerBlock];
};
constexpr uint32_t kDynamicTagBlockSize = 244;
static_assert(sizeof(DynamicTagBlock) <= kDynamicTagBlockSize);

std::mutex gHeapLock;
uint32_t gAlignment = 4;
void* gDynamicRegistry = nullptr;
uint16_t gDynamicRegistrations = 0;
std::atomic<HeapFacadeRegistrar> gFacadeRegistrar{nullptr};

void* CreateElem(uint32_t size, uint32_t type, int32_t kindCode, bool quiet) {
    if (type == vElement && size == 0)
        size = 4;
    // A size that cannot be added to the header fails like an exhausted heap.
    void* block = size <= UINT32_MAX - sizeof(ElemHeader) ? std::malloc(size + sizeof(ElemHeader)) : nullptr;
    if (block == nullptr) {
        if (!quiet)
            mPrint(2, "Create heap element failed, Size:%9d, EType:%9d, Kind:%9d!", static_cast<int>(size),
                   static_cast<int>(type), static_cast<int>(kindCode));
        ErrorHandler(2, 5, 14, "<Unknown>");
    }
    auto* header = static_cast<ElemHeader*>(block);
    header->size = size;
    header->succ = 0;
    header->pred = 0;
    header->shortSize = 0;
    header->typeWord = static_cast<uint16_t>((type & kElemTypeMask) | kLinkableBit | kLiveBit);
    void* elem = header + 1;
    if (type == vElement)
        *static_cast<uint32_t*>(elem) = 0;
    return elem;
}

// The failure line reports 0 for kind 1 and 2 for every other kind.
int32_t KindCode(int32_t kind) {
    return kind == 1 ? 0 : 2;
}

void RegisterFacade() {
    if (HeapFacadeRegistrar registrar = gFacadeRegistrar.load(std::memory_order_acquire))
        registrar();
}

void NewDynamicRegistry() {
    __NewList(0, &gDynamicRegistry);
}

void* NewDynamicTagBlock() {
    void* block = nullptr;
    NewElemOfType(0, &block, vDynamicTags);
    static_cast<DynamicTagBlock*>(block)->count = 0;
    Into(block, gDynamicRegistry);
    return block;
}

} // namespace

void LockHeap() {
    gHeapLock.lock();
}

void UnlockHeap() {
    gHeapLock.unlock();
}

void SetHeapFacadeRegistrar(HeapFacadeRegistrar registrar) {
    NoteHookSlot("SetHeapFacadeRegistrar", registrar != nullptr);
    gFacadeRegistrar.store(registrar, std::memory_order_release);
}

void InitHeap() {
    HeapConsistencyChecks = false;
    HeapTraceSelector = 0;
    gAlignment = 4;
    mPrint(0, "Using C heap");
    ElementSizeTable[vElement] = 4;
    ElementSizeTable[vSecureList] = 16;
    ElementSizeTable[vPermanentSecureList] = 16;
    ElementSizeTable[vVolatileSecureList] = 16;
    ElementSizeTable[vSecurePool] = 44;
    ElementSizeTable[vPermanentSecurePool] = 44;
    ElementSizeTable[vVolatileSecurePool] = 44;
    ElementSizeTable[vDynamicTags] = kDynamicTagBlockSize;
    NewDynamicRegistry();
    RegisterFacade();
}

void HeapModuleReset(int32_t phase) {
    if (phase == 0 || phase == 1)
        RegisterFacade();
    // The old registry is abandoned, not freed: plug-ins may still hold its names.
    NewDynamicRegistry();
}

void* NewElem(int32_t /*category*/, uint32_t size, int32_t kind, uint32_t type) {
    return CreateElem(size, type, KindCode(kind), false);
}

void* NewElemQuiet(int32_t /*category*/, uint32_t size, int32_t, uint32_t type, int32_t, int32_t, int32_t) {
    return CreateElem(size, type, 2, true);
}

void* heap_detail::CreateOfType(uint32_t type, int32_t kind, bool quiet) {
    // Types beyond the table have no registered size.
    uint32_t size = type < kElementSizeTableCount ? ElementSizeTable[type] : 0;
    return CreateElem(size, type, KindCode(kind), quiet);
}

void* heap_detail::CreatePtrCell(void* pointer) {
    void* cell = CreateElem(4, vElement, 2, false);
    *static_cast<void**>(cell) = pointer;
    return cell;
}

void heap_detail::ReleaseElem(const void* elem) {
    Assert(elem != nullptr);
    ElemHeader* h = Header(elem);
    if ((h->typeWord & kLinkableBit) != 0 && h->pred != 0) {
        HeapLockGuard lock;
        if (h->pred != 0) {
            Header(FromLink(h->pred))->succ = h->succ;
            Header(FromLink(h->succ))->pred = h->pred;
            h->succ = 0;
            h->pred = 0;
        }
    }
    std::free(h);
}

void heap_detail::ReleaseValueElem(const void* elem) {
    uint32_t type = ElemType(elem);
    Assert(type == vString || type == vMachineCode || type == vPOUInstance);
    ReleaseElem(elem);
}

void ElemTypeName(const void* elem, char* buffer) {
    if (elem == nullptr)
        return;
    uint32_t type = Header(elem)->typeWord & kElemTypeMask;
    if (type >= kFirstForeignElemType)
        type = vExternal;
    else if (type >= kFirstDynamicElemType)
        type = vDynamicElements;
    const char* tableName = type >= 1 ? ElemTypeTableName(type) : nullptr;
    char generated[16];
    const char* name = generated;
    if (tableName != nullptr)
        name = tableName + 1;
    else
        std::snprintf(generated, sizeof generated, "ID%u", static_cast<unsigned>(type));
    std::strncpy(buffer, name, 20);
}

void PrintElemTypeName(const void* elem) {
    char name[21] = {};
    ElemTypeName(elem, name);
    mPrint(0, "%.20s", name);
}

uint32_t RegisterDynamicElemType(const char* name) {
    Assert(gDynamicRegistry != nullptr);
    uint32_t candidate = kFirstDynamicElemType;
    auto* last = static_cast<DynamicTagBlock*>(Last(gDynamicRegistry));
    if (last != nullptr)
        candidate =
            kFirstDynamicElemType + kDynamicTypesPerBlock * (Cardinality(gDynamicRegistry) - 1) + last->count;
    else
        last = static_cast<DynamicTagBlock*>(NewDynamicTagBlock());
    if (candidate > kLastDynamicElemType)
        return 0;
    ++gDynamicRegistrations;
    last->types[last->count] = candidate;
    last->names[last->count] = name;
    if (++last->count == kDynamicTypesPerBlock)
        NewDynamicTagBlock();
    return candidate;
}

void* DynamicElemTypeRegistry() {
    return gDynamicRegistry;
}

uint32_t AlignSize(uint32_t bytes) {
    return (bytes + gAlignment - 1) / gAlignment * gAlignment;
}

uint32_t ElemMemSize(const void* elem) {
    if (elem == nullptr)
        return 0;
    const ElemHeader* h = Header(elem);
    if (h->shortSize != 0)
        return h->shortSize + ((h->typeWord & kLinkableBit) != 0 ? 12u : 4u);
    return h->size + sizeof(ElemHeader);
}

bool IsInsideElem(const void* elem, const void* address) {
    if (elem == nullptr)
        return false;
    const ElemHeader* h = Header(elem);
    uint32_t size = h->shortSize != 0 ? h->shortSize : h->size;
    uint32_t start = ToLink(elem);
    uint32_t at = ToLink(address);
    return at >= start && at - start < size;
}

void CheckElem(const void* elem) {
    Assert(elem != nullptr && (Header(elem)->typeWord & kLiveBit) != 0);
}

int32_t ElemStatus(const void* elem) {
    return elem != nullptr && (Header(elem)->typeWord & kLiveBit) != 0 ? 0 : 900;
}

void SetConsistencyChecks(bool on) {
    HeapConsistencyChecks = on;
}

void* NewTypedObject(std::size_t size, uint32_t type) {
    void* object = NewElem(0, static_cast<uint32_t>(size), 0, type);
    std::memset(object, 0, size);
    return object;
}

void FreeTypedObject(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

void* HeapObj::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vHeapObj);
}

void HeapObj::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

HeapObj::~HeapObj() = default;
