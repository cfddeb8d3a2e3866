#include "runtime/base/secure_list.h"

#include <cstring>
#include <mutex>

#include "runtime/base/heap.h"
#include "runtime/base/list.h"

struct SecureList::Lock {
    std::recursive_mutex mutex;
};

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

void* TakeOutIfAny(void* elem) {
    if (elem != nullptr)
        TakeOut(elem);
    return elem;
}

void ReleaseObject(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

} // namespace

SecureList::SecureList(int32_t category) : lock_(new Lock), list_(nullptr) {
    __NewList(category, &list_);
}

SecureList::~SecureList() {
    delete lock_;
    lock_ = nullptr;
    DisposeList(&list_);
}

void* SecureList::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vSecureList);
}

void SecureList::operator delete(void* object) {
    ReleaseObject(object);
}

uint32_t SecureList::Count() {
    Guard guard(lock_->mutex);
    return Cardinality(list_);
}

void SecureList::Clear() {
    Guard guard(lock_->mutex);
    ClearList(list_);
}

bool SecureList::IsEmpty() {
    Guard guard(lock_->mutex);
    return Empty(list_);
}

void* SecureList::TakeFirst() {
    Guard guard(lock_->mutex);
    return TakeOutIfAny(First(list_));
}

void* SecureList::TakeLast() {
    Guard guard(lock_->mutex);
    return TakeOutIfAny(Last(list_));
}

void SecureList::Append(void** ref) {
    Guard guard(lock_->mutex);
    if (void* elem = *ref) {
        TakeOut(elem);
        Into(elem, list_);
        *ref = nullptr;
    }
}

void SecureList::Prepend(void** ref) {
    Guard guard(lock_->mutex);
    if (void* elem = *ref) {
        TakeOut(elem);
        IntoAfter(elem, list_);
        *ref = nullptr;
    }
}

void SecureList::MoveAllTo(void* destination) {
    if (destination == nullptr)
        return;
    Guard guard(lock_->mutex);
    ConcatList(list_, destination);
}

void SecureList::MoveAllFrom(void* source) {
    if (source == nullptr)
        return;
    Guard guard(lock_->mutex);
    ConcatList(source, list_);
}

void* SecureList::TakeNth(int32_t n) {
    Guard guard(lock_->mutex);
    return TakeOutIfAny(NthElem(list_, n));
}

PermanentSecureList::PermanentSecureList() : SecureList(0) {}

void* PermanentSecureList::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vPermanentSecureList);
}

void PermanentSecureList::operator delete(void* object) {
    ReleaseObject(object);
}

VolatileSecureList::VolatileSecureList() : SecureList(2) {}

// The facade's element has the registered size of its type (16 bytes), whatever this build's object takes.
void* VolatileSecureList::operator new(std::size_t size) {
    uint32_t bytes = static_cast<uint32_t>(size);
    if (ElementSizeTable[vVolatileSecureList] > bytes)
        bytes = ElementSizeTable[vVolatileSecureList];
    void* elem = NewElem(0, bytes, 0, vVolatileSecureList);
    std::memset(elem, 0, bytes);
    return elem;
}

void VolatileSecureList::operator delete(void* object) {
    ReleaseObject(object);
}
