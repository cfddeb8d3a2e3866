#pragma once
// Element pools: released elements of one kind are kept in a free list and handed out again instead of
// being freed and allocated. A plain pool is a descriptor owned by its module, which serialises access;
// SecurePool wraps one with its own lock for pools that several threads share. The process-wide switch
// HeapPooling (heap.h) turns every pool into a plain allocate-and-free wrapper; it is read at each call.

#include <cstddef>
#include <cstdint>

// Makes an item of the pool's kind (nil when it cannot) and releases one.
using PoolCreateCallback = void* (*)(int32_t category);
using PoolFreeCallback = void (*)(void* item);

struct Pool {
    void* freeList;        // nil until the first fill
    int32_t count;         // items in the free list
    int32_t increment;     // items added when the pool is found empty; at least 1
    uint32_t elementType;  // also the size-table index of an item's payload
    uint8_t itemsAreLists; // 1: items are list heads, handed out as empty lists
    uint8_t live;          // 1 after initialisation; cleared when a secure pool is destroyed
    uint32_t category;
    PoolCreateCallback create; // instead of the heap creators when set
    PoolFreeCallback free;     // instead of the heap release when set
};

// Trace selector value that makes every expansion of an empty pool print a line.
inline constexpr uint32_t kPoolTraceSelector = 812255;

// A negative initial count counts as 1; 0 creates only the free list. Nothing is filled with pooling off.
void InitPool(Pool* pool, int32_t initialCount, int32_t increment, uint32_t elementType, int32_t category,
              PoolCreateCallback create, PoolFreeCallback free);
// A pool of list heads: element type vBlock, no call-backs.
void InitListPool(Pool* pool, int32_t initialCount, int32_t increment, int32_t category);
// Adds up to n new items and returns the number added (a create call-back may give fewer).
int32_t FillPool(Pool* pool, int32_t n);
// An item, nil when none could be made.
void* PoolGetElem(Pool* pool);
// Gives the item in *ref back (nothing for nil); *ref becomes nil.
void PoolPutElem(Pool* pool, void** ref);
template <class T> void PoolPutElem(Pool* pool, T** ref) {
    void* item = *ref;
    PoolPutElem(pool, &item);
    *ref = nullptr;
}
// Grows by delta (> 0) or shrinks by -delta items from the end; returns the new count.
int32_t ResizePool(Pool* pool, int32_t delta);
// Releases every free item.
void ClearPool(Pool* pool);

// A pool shared between threads: every operation runs under the pool's own lock (and the heap lock
// inside it for each link change). The create and free call-backs run inside the pool's lock.
class SecurePool {
public:
    // For a pool of lists the element type becomes vBlock and the call-backs are dropped.
    SecurePool(bool itemsAreLists, int32_t initialCount, int32_t increment, uint32_t elementType,
               int32_t category, PoolCreateCallback create, PoolFreeCallback free);
    // Frees the items still in the pool (no free call-back) and clears the live flag.
    virtual ~SecurePool();
    SecurePool(const SecurePool&) = delete;
    SecurePool& operator=(const SecurePool&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    void* Get();
    void Put(void** ref);
    template <class T> void Put(T** ref) {
        void* item = *ref;
        Put(&item);
        *ref = nullptr;
    }
    int32_t Resize(int32_t delta);

    const Pool& Descriptor() const { return pool_; }

private:
    struct Lock;
    Pool pool_;
    Lock* lock_;
};

class PermanentSecurePool : public SecurePool {
public:
    using SecurePool::SecurePool;
    static void* operator new(std::size_t size);
    static void operator delete(void* object);
};
