#include "runtime/base/pool.h"

#include <mutex>

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"

using heap_detail::Header;
using heap_detail::ToLink;

struct SecurePool::Lock {
    std::recursive_mutex mutex;
};

namespace {

// Items of a pool of lists wait in the free list as plain elements: a head cannot be a member of a ring.
void HeadToPlainElement(void* head) {
    HeapLockGuard lock;
    ElemHeader* h = Header(head);
    h->succ = 0;
    h->pred = 0;
    h->typeWord &= ~kListHeadBit;
}

void PlainElementToEmptyHead(void* elem) {
    HeapLockGuard lock;
    ElemHeader* h = Header(elem);
    h->succ = ToLink(elem);
    h->pred = ToLink(elem);
    h->typeWord |= kListHeadBit;
}

void* MakeItem(const Pool* pool) {
    if (pool->create != nullptr)
        return pool->create(static_cast<int32_t>(pool->category));
    if (pool->itemsAreLists != 0) {
        void* head = nullptr;
        __NewList(static_cast<int32_t>(pool->category), &head);
        if (head != nullptr)
            HeadToPlainElement(head);
        return head;
    }
    uint32_t size = pool->elementType < kElementSizeTableCount ? ElementSizeTable[pool->elementType] : 0;
    return NewElem(static_cast<int32_t>(pool->category), size, 0, pool->elementType);
}

void ReleaseItem(const Pool* pool, void* item) {
    TakeOut(item);
    if (pool->free != nullptr)
        pool->free(item);
    else
        FreeElem(&item);
}

void InitDescriptor(Pool* pool, int32_t initialCount, int32_t increment, uint32_t elementType, bool lists,
                    int32_t category, PoolCreateCallback create, PoolFreeCallback free) {
    pool->freeList = nullptr;
    pool->count = 0;
    pool->increment = increment < 1 ? 1 : increment;
    pool->elementType = elementType;
    pool->itemsAreLists = lists ? 1 : 0;
    pool->live = 1;
    pool->category = static_cast<uint32_t>(category);
    pool->create = create;
    pool->free = free;
    if (HeapPooling)
        FillPool(pool, initialCount < 0 ? 1 : initialCount);
}

} // namespace

void InitPool(Pool* pool, int32_t initialCount, int32_t increment, uint32_t elementType, int32_t category,
              PoolCreateCallback create, PoolFreeCallback free) {
    InitDescriptor(pool, initialCount, increment, elementType, false, category, create, free);
}

void InitListPool(Pool* pool, int32_t initialCount, int32_t increment, int32_t category) {
    InitDescriptor(pool, initialCount, increment, vBlock, true, category, nullptr, nullptr);
}

int32_t FillPool(Pool* pool, int32_t n) {
    if (pool->freeList == nullptr) {
        __NewList(static_cast<int32_t>(pool->category), &pool->freeList);
        if (pool->freeList == nullptr)
            return 0;
    }
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i) {
        void* item = MakeItem(pool);
        if (item == nullptr)
            continue;
        const ElemHeader* h = Header(item);
        Assert(h->succ == 0 && h->pred == 0);
        Into(item, pool->freeList);
        ++pool->count;
        ++added;
    }
    return added;
}

void* PoolGetElem(Pool* pool) {
    if (!HeapPooling) {
        if (pool->itemsAreLists != 0) {
            void* head = nullptr;
            __NewList(static_cast<int32_t>(pool->category), &head);
            return head;
        }
        return MakeItem(pool);
    }
    if (Empty(pool->freeList)) {
        FillPool(pool, pool->increment);
        if (HeapTraceSelector == kPoolTraceSelector)
            mPrint(3, "Pool expanded. Size: %12d Increment: %12d", static_cast<int>(pool->count),
                   static_cast<int>(pool->increment));
    }
    void* item = First(pool->freeList);
    if (item == nullptr)
        return nullptr;
    TakeOut(item);
    if (pool->itemsAreLists != 0)
        PlainElementToEmptyHead(item);
    --pool->count;
    return item;
}

void PoolPutElem(Pool* pool, void** ref) {
    void* item = *ref;
    if (item == nullptr)
        return;
    *ref = nullptr;
    if (!HeapPooling) {
        if (pool->free != nullptr) {
            TakeOut(item);
            pool->free(item);
        } else if (pool->itemsAreLists != 0) {
            DisposeList(&item);
        } else {
            FreeElem(&item);
        }
        return;
    }
    if (pool->itemsAreLists != 0) {
        // Members still linked to the head would keep pointing into an element that is handed out again.
        Assert(Empty(item));
        HeadToPlainElement(item);
    }
    if (pool->freeList == nullptr)
        FillPool(pool, 0);
    Into(item, pool->freeList);
    ++pool->count;
}

int32_t ResizePool(Pool* pool, int32_t delta) {
    if (delta > 0) {
        FillPool(pool, delta);
    } else if (delta < 0) {
        if (pool->count > -delta) {
            for (int32_t i = 0; i < -delta; ++i) {
                void* item = Last(pool->freeList);
                if (item == nullptr)
                    break;
                ReleaseItem(pool, item);
            }
            pool->count += delta;
        } else {
            ClearPool(pool);
        }
    }
    return pool->count;
}

void ClearPool(Pool* pool) {
    pool->count -= static_cast<int32_t>(Cardinality(pool->freeList));
    if (pool->free != nullptr) {
        while (void* item = First(pool->freeList))
            ReleaseItem(pool, item);
    }
    ClearList(pool->freeList);
}

SecurePool::SecurePool(bool itemsAreLists, int32_t initialCount, int32_t increment, uint32_t elementType,
                       int32_t category, PoolCreateCallback create, PoolFreeCallback free) {
    if (itemsAreLists)
        InitListPool(&pool_, initialCount, increment, category);
    else
        InitPool(&pool_, initialCount, increment, elementType, category, create, free);
    lock_ = new Lock;
}

SecurePool::~SecurePool() {
    delete lock_;
    lock_ = nullptr;
    DisposeList(&pool_.freeList);
    pool_.live = 0;
}

void* SecurePool::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vSecurePool);
}

void SecurePool::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

void* SecurePool::Get() {
    std::lock_guard guard(lock_->mutex);
    return PoolGetElem(&pool_);
}

void SecurePool::Put(void** ref) {
    std::lock_guard guard(lock_->mutex);
    PoolPutElem(&pool_, ref);
}

int32_t SecurePool::Resize(int32_t delta) {
    std::lock_guard guard(lock_->mutex);
    return ResizePool(&pool_, delta);
}

void* PermanentSecurePool::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vPermanentSecurePool);
}

void PermanentSecurePool::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}
