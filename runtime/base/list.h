#pragma once
// Circular, doubly linked lists of typed heap elements. A list is a list-head element that sits in the
// ring with its members; members are linked in place through their header links. Every link change
// takes the heap lock; navigation takes none, so a walk is safe only while no other thread changes
// that list.

#include "runtime/base/heap.h"

namespace heap_detail {
inline void* Succ(const void* elem) {
    return FromLink(Header(elem)->succ);
}
inline void* Pred(const void* elem) {
    return FromLink(Header(elem)->pred);
}
inline bool HasHeadBit(const void* elem) {
    return (Header(elem)->typeWord & kListHeadBit) != 0;
}

void* CreateListHead();
void ReleaseList(void* head);
void MoveMembersAndRelease(void* head, void* destination);
uint32_t InListOfHead(const void* head, const void* elem);
} // namespace heap_detail

// Creation and disposal. The category is accepted and ignored.
template <class T> void __NewList(int32_t /*category*/, T** ref) {
    *ref = static_cast<T*>(heap_detail::CreateListHead());
}
// Frees every member's memory (no destructors) and the head; *ref becomes nil. Nothing for nil.
template <class T> void DisposeList(T** ref) {
    heap_detail::ReleaseList(*ref);
    *ref = nullptr;
}
// Frees every member's memory and leaves the head as an empty list. Nothing for nil.
void ClearList(void* head);
// For lists of HeapObj objects: takes each first member out and deletes it until the list is empty.
void DeleteObjectsInList(void* head);
template <class T> void DisposeObjectList(T** ref) {
    DeleteObjectsInList(*ref);
    DisposeList(ref);
}
// Moves every member to the end of the destination, in order, then frees the head; *ref becomes nil.
template <class T> void MoveListAndDispose(T** ref, void* destination) {
    heap_detail::MoveMembersAndRelease(*ref, destination);
    *ref = nullptr;
}

// Navigation. The nil-tolerant ones give nil, 0 or true for a nil head.
inline void* First(const void* head) {
    if (head == nullptr)
        return nullptr;
    void* first = heap_detail::Succ(head);
    return first != head ? first : nullptr;
}
inline void* Last(const void* head) {
    if (head == nullptr)
        return nullptr;
    void* last = heap_detail::Pred(head);
    return last != head ? last : nullptr;
}
// The next member; nil after the last one. The element must be linked.
inline void* SuccElem(const void* member) {
    void* next = heap_detail::Succ(member);
    return next != nullptr && !heap_detail::HasHeadBit(next) ? next : nullptr;
}
// The previous member; nil before the first one. The element must be linked.
inline void* PredElem(const void* member) {
    void* prev = heap_detail::Pred(member);
    return prev != nullptr && !heap_detail::HasHeadBit(prev) ? prev : nullptr;
}
inline bool Empty(const void* head) {
    return head == nullptr || heap_detail::Succ(head) == head;
}
inline bool InList(const void* elem) {
    return heap_detail::Header(elem)->succ != 0;
}
inline bool IsListHead(const void* elem) {
    return elem != nullptr && heap_detail::HasHeadBit(elem);
}

// n >= 1 from the front (1 = first), n <= -1 from the back (-1 = last); nil for 0 or past either end.
void* NthElem(const void* head, int32_t n);
// 1-based position, 0 when not in the list; the head itself gives the member count plus 1.
uint32_t ElemPosition(const void* member, const void* head);
uint32_t Cardinality(const void* head);
// Members from this one to the end, itself included; for a head the member count plus 1.
uint32_t CountFrom(const void* member);
// The head of the element's list (a head gives itself); nil for nil or an unlinked element.
void* ListHeadOf(const void* elem);
// The element's first payload word when it is in the list held in *ref, otherwise 0.
template <class T> uint32_t InListOf(T* const* ref, const void* elem) {
    return ref != nullptr ? heap_detail::InListOfHead(*ref, elem) : 0;
}
// Memory of the head and all members, headers included.
uint32_t ListMemSize(const void* head);
// Offsets from the element pointer: first payload word 0, pred -8, succ -12.
void HeaderLinkOffsets(int32_t* value, int32_t* pred, int32_t* succ);

// Linking. Linking an element that is already linked is fatal and changes nothing.
void Into(void* elem, void* anchor); // before the anchor; with the head as anchor: append
inline void IntoBefore(void* elem, void* anchor) {
    Into(elem, anchor);
}
void IntoAfter(void* elem, void* anchor); // after the anchor; with the head as anchor: first member
// Unlinks the element from its list; nothing when it is not linked.
void TakeOut(void* elem);
// Moves every member of the source to the end of the destination; the source is left empty.
void ConcatList(void* source, void* destination);

// A stack of pointers kept in 4-byte vElement cells; the cells stay allocated and are reused.
struct PtrStack {
    void* head;   // list of cells
    void* cursor; // cell holding the top value, nil when empty
};
void InitPtrStack(PtrStack* stack, int32_t cells);
void PushPtr(PtrStack* stack, void* pointer); // a nil pointer advances the cursor and stores nothing
void* PopPtr(PtrStack* stack);
void* PtrStackTop(const PtrStack* stack);
bool PtrStackEmpty(const PtrStack* stack);
void ClearPtrStack(PtrStack* stack);
void DisposePtrStack(PtrStack* stack);
// Pops from sourceCell back to its list's first cell onto the cleared destination (order reversed).
void MovePtrStack(int32_t ignored, void* sourceCell, PtrStack* destination);

// The members from the first up to and including last; a nil last is an empty range.
struct ListRange {
    void* head;
    void* last;
};
void* RangeFirst(const ListRange* range);
void* RangeNext(const ListRange* range, const void* member);
template <class T> void* RangePred(T* const* refHead, const void* member) {
    return member == First(*refHead) ? nullptr : PredElem(member);
}
// Clears the stack and pushes the first payload word of each member of the range.
void CopyRangeToPtrStack(const ListRange* range, PtrStack* stack);

// Walks a list like a standard container: from a head it starts at First, from a member at that member;
// the end is nil.
class ListIterator {
public:
    explicit ListIterator(const void* headOrMember = nullptr)
        : position_(IsListHead(headOrMember) ? First(headOrMember) : const_cast<void*>(headOrMember)) {}
    void* operator*() const { return position_; }
    ListIterator& operator++() {
        position_ = SuccElem(position_);
        return *this;
    }
    bool operator==(const ListIterator& other) const { return position_ == other.position_; }
    bool operator!=(const ListIterator& other) const { return position_ != other.position_; }

private:
    void* position_;
};
