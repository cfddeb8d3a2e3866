#include "runtime/base/list.h"

#include <cstdlib>

#include "runtime/base/error_handler.h"

using heap_detail::FromLink;
using heap_detail::HasHeadBit;
using heap_detail::Header;
using heap_detail::Pred;
using heap_detail::Succ;
using heap_detail::ToLink;

namespace {

void SetLinks(void* elem, const void* succ, const void* pred) {
    ElemHeader* h = Header(elem);
    h->succ = ToLink(succ);
    h->pred = ToLink(pred);
}

// Caller holds the heap lock.
void UnlinkLocked(void* elem) {
    ElemHeader* h = Header(elem);
    Header(FromLink(h->pred))->succ = h->succ;
    Header(FromLink(h->succ))->pred = h->pred;
    h->succ = 0;
    h->pred = 0;
}

void RequireUnlinked(const void* elem) {
    const ElemHeader* h = Header(elem);
    Assert(h->succ == 0 && h->pred == 0);
}

// Frees every member's block, walking the ring by its raw links so that a member with the head bit is
// freed as a block too.
void FreeMembers(void* head) {
    void* member = Succ(head);
    while (member != head) {
        void* next = Succ(member);
        if (Header(member)->pred != 0) {
            HeapLockGuard lock;
            UnlinkLocked(member);
        }
        std::free(Header(member));
        member = next;
    }
}

} // namespace

void* heap_detail::CreateListHead() {
    void* head = NewElem(0, 0, 0, vListHead);
    HeapLockGuard lock;
    Header(head)->typeWord |= kListHeadBit;
    SetLinks(head, head, head);
    return head;
}

void heap_detail::ReleaseList(void* head) {
    if (head == nullptr)
        return;
    FreeMembers(head);
    {
        HeapLockGuard lock;
        Header(head)->typeWord &= ~kListHeadBit;
        SetLinks(head, nullptr, nullptr);
    }
    FreeElem(&head);
}

void ClearList(void* head) {
    if (head == nullptr)
        return;
    FreeMembers(head);
    HeapLockGuard lock;
    SetLinks(head, head, head);
}

void DeleteObjectsInList(void* head) {
    while (void* member = First(head)) {
        TakeOut(member);
        delete static_cast<HeapObj*>(member);
    }
}

void heap_detail::MoveMembersAndRelease(void* head, void* destination) {
    if (head == nullptr)
        return;
    {
        HeapLockGuard lock;
        if (Succ(head) != head) {
            Header(Pred(destination))->succ = Header(head)->succ;
            Header(Succ(head))->pred = Header(destination)->pred;
            Header(Pred(head))->succ = ToLink(destination);
            Header(destination)->pred = Header(head)->pred;
        }
        Header(head)->typeWord &= ~kListHeadBit;
        SetLinks(head, nullptr, nullptr);
    }
    FreeElem(&head);
}

void ConcatList(void* source, void* destination) {
    HeapLockGuard lock;
    if (Succ(source) == source)
        return;
    Header(Pred(destination))->succ = Header(source)->succ;
    Header(Succ(source))->pred = Header(destination)->pred;
    Header(Pred(source))->succ = ToLink(destination);
    Header(destination)->pred = Header(source)->pred;
    SetLinks(source, source, source);
}

void* NthElem(const void* head, int32_t n) {
    if (head == nullptr || n == 0)
        return nullptr;
    const void* elem = head;
    if (n > 0) {
        for (; n > 0; --n) {
            elem = Succ(elem);
            if (elem == head)
                return nullptr;
        }
    } else {
        for (; n < 0; ++n) {
            elem = Pred(elem);
            if (elem == head)
                return nullptr;
        }
    }
    return const_cast<void*>(elem);
}

uint32_t ElemPosition(const void* member, const void* head) {
    if (head == nullptr)
        return 0;
    uint32_t position = 1;
    for (const void* elem = Succ(head); elem != member; elem = Succ(elem), ++position) {
        if (elem == head)
            return 0;
    }
    return position;
}

uint32_t Cardinality(const void* head) {
    if (head == nullptr)
        return 0;
    uint32_t count = 0;
    for (const void* elem = Succ(head); elem != head; elem = Succ(elem))
        ++count;
    return count;
}

uint32_t CountFrom(const void* member) {
    if (member == nullptr)
        return 0;
    uint32_t count = 1;
    for (const void* elem = Succ(member); elem != nullptr && !HasHeadBit(elem); elem = Succ(elem))
        ++count;
    return count;
}

void* ListHeadOf(const void* elem) {
    if (elem == nullptr)
        return nullptr;
    if (HasHeadBit(elem))
        return const_cast<void*>(elem);
    if (Header(elem)->pred == 0)
        return nullptr;
    void* pred = Pred(elem);
    if (HasHeadBit(pred))
        return pred;
    void* walk = Succ(elem);
    while (!HasHeadBit(walk))
        walk = Succ(walk);
    return walk;
}

uint32_t heap_detail::InListOfHead(const void* head, const void* elem) {
    if (head == nullptr || elem == nullptr || ListHeadOf(elem) != head)
        return 0;
    return *static_cast<const uint32_t*>(elem);
}

uint32_t ListMemSize(const void* head) {
    if (head == nullptr)
        return 0;
    uint32_t size = ElemMemSize(head);
    for (const void* elem = Succ(head); elem != head; elem = Succ(elem))
        size += ElemMemSize(elem);
    return size;
}

void HeaderLinkOffsets(int32_t* value, int32_t* pred, int32_t* succ) {
    *value = 0;
    *pred = -8;
    *succ = -12;
}

void Into(void* elem, void* anchor) {
    RequireUnlinked(elem);
    HeapLockGuard lock;
    void* pred = Pred(anchor);
    Header(anchor)->pred = ToLink(elem);
    Header(pred)->succ = ToLink(elem);
    SetLinks(elem, anchor, pred);
}

void IntoAfter(void* elem, void* anchor) {
    RequireUnlinked(elem);
    HeapLockGuard lock;
    void* succ = Succ(anchor);
    Header(anchor)->succ = ToLink(elem);
    Header(succ)->pred = ToLink(elem);
    SetLinks(elem, succ, anchor);
}

void TakeOut(void* elem) {
    if (Header(elem)->pred == 0)
        return;
    HeapLockGuard lock;
    if (Header(elem)->pred != 0)
        UnlinkLocked(elem);
}

void InitPtrStack(PtrStack* stack, int32_t cells) {
    __NewList(0, &stack->head);
    for (int32_t i = 0; i < cells; ++i) {
        void* cell = nullptr;
        NewPtrElem(0, &cell, nullptr);
        Into(cell, stack->head);
    }
    stack->cursor = nullptr;
}

void PushPtr(PtrStack* stack, void* pointer) {
    void* next = stack->cursor != nullptr ? SuccElem(stack->cursor) : First(stack->head);
    if (next == nullptr) {
        NewPtrElem(0, &next, nullptr);
        Into(next, stack->head);
    }
    stack->cursor = next;
    if (pointer != nullptr)
        *static_cast<void**>(next) = pointer;
}

void* PopPtr(PtrStack* stack) {
    void* cell = stack->cursor;
    if (cell == nullptr)
        return nullptr;
    void* pointer = *static_cast<void**>(cell);
    *static_cast<void**>(cell) = nullptr;
    stack->cursor = PredElem(cell);
    return pointer;
}

void* PtrStackTop(const PtrStack* stack) {
    return stack->cursor != nullptr ? *static_cast<void**>(stack->cursor) : nullptr;
}

bool PtrStackEmpty(const PtrStack* stack) {
    return stack->cursor == nullptr;
}

void ClearPtrStack(PtrStack* stack) {
    for (void* cell = stack->cursor; cell != nullptr; cell = PredElem(cell))
        *static_cast<void**>(cell) = nullptr;
    stack->cursor = nullptr;
}

void DisposePtrStack(PtrStack* stack) {
    DisposeList(&stack->head);
    stack->cursor = nullptr;
}

void MovePtrStack(int32_t /*ignored*/, void* sourceCell, PtrStack* destination) {
    ClearPtrStack(destination);
    for (void* cell = sourceCell; cell != nullptr; cell = PredElem(cell)) {
        void* pointer = *static_cast<void**>(cell);
        *static_cast<void**>(cell) = nullptr;
        PushPtr(destination, pointer);
    }
}

void* RangeFirst(const ListRange* range) {
    return range->last != nullptr && range->head != nullptr ? First(range->head) : nullptr;
}

void* RangeNext(const ListRange* range, const void* member) {
    return member == range->last ? nullptr : SuccElem(member);
}

void CopyRangeToPtrStack(const ListRange* range, PtrStack* stack) {
    ClearPtrStack(stack);
    // Members reached from the range's own head are in its list by construction.
    for (void* member = RangeFirst(range); member != nullptr; member = RangeNext(range, member))
        PushPtr(stack, *static_cast<void**>(member));
}
