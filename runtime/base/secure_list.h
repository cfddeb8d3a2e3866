#pragma once
// Lists that several threads share as queues. Every operation runs under the list's own lock for its
// whole duration and takes the heap lock inside it for each link change; that order never reverses.
// Deleting a secure list frees the memory of the elements still in it (no destructors run).

#include <cstddef>
#include <cstdint>

class SecureList {
public:
    virtual ~SecureList();
    SecureList(const SecureList&) = delete;
    SecureList& operator=(const SecureList&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    uint32_t Count();
    // Frees every element.
    void Clear();
    bool IsEmpty();
    // Unlinks and returns the first (last) element, nil when empty.
    void* TakeFirst();
    void* TakeLast();
    // Takes the element in *ref out of any list it is in and links it at the end (front); *ref becomes
    // nil. Nothing for nil.
    void Append(void** ref);
    void Prepend(void** ref);
    template <class T> void Append(T** ref) {
        void* elem = *ref;
        Append(&elem);
        *ref = static_cast<T*>(elem);
    }
    template <class T> void Prepend(T** ref) {
        void* elem = *ref;
        Prepend(&elem);
        *ref = static_cast<T*>(elem);
    }
    // Moves every element to the end of a plain list (nothing for nil).
    void MoveAllTo(void* destination);
    // Moves every element of a plain list (nothing for nil) to the end of this one.
    void MoveAllFrom(void* source);
    // Unlinks and returns the n-th element (n >= 1 from the front, n <= -1 from the back); nil for 0 or
    // out of range.
    void* TakeNth(int32_t n);

protected:
    explicit SecureList(int32_t category);

private:
    struct Lock;
    Lock* lock_;
    void* list_;
};

// The lists that live as long as their owner (the event manager's queues).
class PermanentSecureList : public SecureList {
public:
    PermanentSecureList();
    static void* operator new(std::size_t size);
    static void operator delete(void* object);
};

// The lists plug-ins create through the heap call-back facade; the element starts zero-filled.
class VolatileSecureList : public SecureList {
public:
    VolatileSecureList();
    static void* operator new(std::size_t size);
    static void operator delete(void* object);
};
