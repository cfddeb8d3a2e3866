#include "runtime/base/list.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ListTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        __NewList(0, &head);
    }
    void TearDown() override { DisposeList(&head); }

    void* Member(uint32_t value = 0) {
        void* elem = NewElem(0, 4, 0, vInteger);
        *static_cast<uint32_t*>(elem) = value;
        return elem;
    }
    std::vector<void*> Members(const void* list) const {
        std::vector<void*> order;
        for (ListIterator it(list), end; it != end; ++it)
            order.push_back(*it);
        return order;
    }

    void* head = nullptr;
};

using Order = std::vector<void*>;

TEST_F(ListTest, NewListIsEmptyAndSelfLinked) {
    EXPECT_EQ(First(head), nullptr);
    EXPECT_EQ(Last(head), nullptr);
    EXPECT_EQ(Cardinality(head), 0u);
    EXPECT_TRUE(Empty(head));
    EXPECT_EQ(ElemPosition(head, head), 1u);
    EXPECT_EQ(CountFrom(head), 1u);
    EXPECT_TRUE(IsListHead(head));
    EXPECT_EQ(ListHeadOf(head), head);
    EXPECT_EQ(ElemType(head), vListHead);
    EXPECT_EQ(heap_detail::Header(head)->succ, heap_detail::ToLink(head));
    EXPECT_EQ(heap_detail::Header(head)->pred, heap_detail::ToLink(head));
    EXPECT_EQ(ListMemSize(head), 16u);
}

TEST_F(ListTest, NilIsTheEmptyList) {
    EXPECT_EQ(First(nullptr), nullptr);
    EXPECT_EQ(Last(nullptr), nullptr);
    EXPECT_EQ(NthElem(nullptr, 1), nullptr);
    EXPECT_EQ(Cardinality(nullptr), 0u);
    EXPECT_TRUE(Empty(nullptr));
    EXPECT_EQ(CountFrom(nullptr), 0u);
    EXPECT_EQ(ListMemSize(nullptr), 0u);
    EXPECT_EQ(ElemPosition(head, nullptr), 0u);
    EXPECT_EQ(ListHeadOf(nullptr), nullptr);
    EXPECT_FALSE(IsListHead(nullptr));
    ClearList(nullptr);
    DeleteObjectsInList(nullptr);
    void* none = nullptr;
    DisposeList(&none);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(ListIterator(nullptr) == ListIterator());
}

TEST_F(ListTest, LinkingAtTheHeadAndNavigatingBothWays) {
    void* a = Member();
    void* b = Member();
    void* c = Member();
    Into(a, head);
    Into(b, head);
    IntoAfter(c, head);
    EXPECT_EQ(Members(head), (Order{c, a, b}));
    EXPECT_EQ(First(head), c);
    EXPECT_EQ(Last(head), b);
    EXPECT_EQ(SuccElem(b), nullptr);
    EXPECT_EQ(PredElem(c), nullptr);
    EXPECT_EQ(SuccElem(c), a);
    EXPECT_EQ(PredElem(b), a);

    const std::pair<int32_t, void*> nth[] = {{1, c},       {2, a},  {3, b},  {4, nullptr},
                                             {0, nullptr}, {-1, b}, {-3, c}, {-4, nullptr}};
    for (auto [n, expected] : nth)
        EXPECT_EQ(NthElem(head, n), expected) << n;

    EXPECT_EQ(ElemPosition(c, head), 1u);
    EXPECT_EQ(ElemPosition(b, head), 3u);
    EXPECT_EQ(ElemPosition(head, head), 4u);
    EXPECT_EQ(CountFrom(a), 2u);
    EXPECT_EQ(CountFrom(head), 4u);
    EXPECT_EQ(Cardinality(head), 3u);
    EXPECT_EQ(ListMemSize(head), 16u + 3 * 20u);

    // Relative anchors: before and after a member.
    void* d = Member();
    void* e = Member();
    IntoBefore(d, a);
    IntoAfter(e, a);
    EXPECT_EQ(Members(head), (Order{c, d, a, e, b}));
}

TEST_F(ListTest, TakeOut) {
    void* loose = Member();
    TakeOut(loose); // not linked: nothing
    EXPECT_FALSE(InList(loose));
    EXPECT_EQ(ListHeadOf(loose), nullptr);
    EXPECT_EQ(ElemPosition(loose, head), 0u);

    Into(loose, head);
    EXPECT_TRUE(InList(loose));
    TakeOut(loose);
    EXPECT_FALSE(InList(loose));
    EXPECT_EQ(heap_detail::Header(loose)->pred, 0u);
    EXPECT_TRUE(Empty(head));
    EXPECT_EQ(heap_detail::Header(head)->succ, heap_detail::ToLink(head));
    EXPECT_EQ(heap_detail::Header(head)->pred, heap_detail::ToLink(head));

    void* a = Member();
    void* b = Member();
    void* c = Member();
    Into(a, head);
    Into(loose, head);
    Into(b, head);
    Into(c, head);
    TakeOut(a); // first
    TakeOut(c); // last
    EXPECT_EQ(Members(head), (Order{loose, b}));
    FreeElem(&a);
    FreeElem(&c);
}

TEST_F(ListTest, ListHeadOfAndInListOf) {
    void* a = Member(111);
    void* b = Member(222);
    void* c = Member(333);
    Into(a, head);
    Into(b, head);
    Into(c, head);
    EXPECT_EQ(ListHeadOf(a), head);
    EXPECT_EQ(ListHeadOf(c), head);
    EXPECT_EQ(InListOf(&head, c), 333u);
    void* other = nullptr;
    __NewList(0, &other);
    EXPECT_EQ(InListOf(&other, c), 0u);
    EXPECT_EQ(InListOf(&head, nullptr), 0u);
    EXPECT_EQ(InListOf<void>(nullptr, c), 0u);
    void* none = nullptr;
    void* loose = Member(444);
    EXPECT_EQ(InListOf(&none, loose), 0u);
    FreeElem(&loose);
    DisposeList(&other);
}

TEST_F(ListTest, ConcatList) {
    void* source = nullptr;
    __NewList(0, &source);
    void* a = Member();
    Into(a, head);
    ConcatList(source, head); // empty source: both unchanged
    EXPECT_EQ(Members(head), (Order{a}));
    EXPECT_TRUE(Empty(source));

    void* b = Member();
    void* c = Member();
    Into(b, source);
    Into(c, source);
    ConcatList(source, head);
    EXPECT_EQ(Members(head), (Order{a, b, c}));
    EXPECT_EQ(PredElem(b), a);
    EXPECT_EQ(Last(head), c);
    EXPECT_TRUE(Empty(source));
    EXPECT_EQ(ListHeadOf(c), head);

    // Into an empty destination.
    ConcatList(head, source);
    EXPECT_EQ(Members(source), (Order{a, b, c}));
    EXPECT_TRUE(Empty(head));
    DisposeList(&source);
}

TEST_F(ListTest, MoveListAndDispose) {
    void* source = nullptr;
    __NewList(0, &source);
    void* a = Member();
    void* b = Member();
    void* c = Member();
    Into(a, head);
    Into(b, source);
    Into(c, source);
    MoveListAndDispose(&source, head);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(Members(head), (Order{a, b, c}));
    EXPECT_EQ(ListHeadOf(b), head);

    void* empty = nullptr;
    __NewList(0, &empty);
    MoveListAndDispose(&empty, head);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(Cardinality(head), 3u);
}

TEST_F(ListTest, ClearAndDispose) {
    for (int i = 0; i < 3; ++i)
        Into(Member(), head);
    ClearList(head);
    EXPECT_TRUE(Empty(head));
    EXPECT_EQ(heap_detail::Header(head)->succ, heap_detail::ToLink(head));

    void* list = nullptr;
    __NewList(0, &list);
    for (int i = 0; i < 3; ++i)
        Into(Member(), list);
    DisposeList(&list);
    EXPECT_EQ(list, nullptr);
}

struct Node : HeapObj {
    Node(int* deaths, Node** victim) : deaths_(deaths), victim_(victim) {}
    ~Node() override {
        ++*deaths_;
        // A destructor may remove further members.
        if (victim_ != nullptr && *victim_ != nullptr) {
            TakeOut(*victim_);
            delete *victim_;
            *victim_ = nullptr;
        }
    }
    int* deaths_;
    Node** victim_;
};

TEST_F(ListTest, DeleteObjectsInListRunsDestructors) {
    int deaths = 0;
    Node* last = new Node(&deaths, nullptr);
    Node* first = new Node(&deaths, &last);
    Node* middle = new Node(&deaths, nullptr);
    Into(first, head);
    Into(middle, head);
    Into(last, head);
    DeleteObjectsInList(head);
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(Empty(head));

    void* objects = nullptr;
    __NewList(0, &objects);
    Into(new Node(&deaths, nullptr), objects);
    DisposeObjectList(&objects);
    EXPECT_EQ(objects, nullptr);
    EXPECT_EQ(deaths, 4);
}

TEST_F(ListTest, PointerStack) {
    PtrStack stack;
    InitPtrStack(&stack, 2);
    EXPECT_EQ(Cardinality(stack.head), 2u);
    EXPECT_TRUE(PtrStackEmpty(&stack));
    EXPECT_EQ(PopPtr(&stack), nullptr);

    int p1 = 0, p2 = 0, p3 = 0;
    PushPtr(&stack, &p1);
    PushPtr(&stack, &p2);
    PushPtr(&stack, &p3); // runs out of cells: one more is made
    EXPECT_EQ(Cardinality(stack.head), 3u);
    EXPECT_EQ(PtrStackTop(&stack), &p3);
    EXPECT_EQ(PopPtr(&stack), &p3);
    EXPECT_EQ(PopPtr(&stack), &p2);
    EXPECT_EQ(PopPtr(&stack), &p1);
    EXPECT_EQ(PopPtr(&stack), nullptr);
    EXPECT_EQ(PtrStackTop(&stack), nullptr);

    // A nil push advances the cursor without storing.
    PushPtr(&stack, &p1);
    PushPtr(&stack, nullptr);
    EXPECT_FALSE(PtrStackEmpty(&stack));
    EXPECT_EQ(PopPtr(&stack), nullptr);
    EXPECT_EQ(PopPtr(&stack), &p1);

    PushPtr(&stack, &p1);
    PushPtr(&stack, &p2);
    ClearPtrStack(&stack);
    EXPECT_TRUE(PtrStackEmpty(&stack));
    EXPECT_EQ(*static_cast<void**>(First(stack.head)), nullptr);
    PushPtr(&stack, &p3); // the first cell is reused
    EXPECT_EQ(stack.cursor, First(stack.head));
    EXPECT_EQ(Cardinality(stack.head), 3u);

    DisposePtrStack(&stack);
    EXPECT_EQ(stack.head, nullptr);
    EXPECT_TRUE(PtrStackEmpty(&stack));
}

TEST_F(ListTest, MovePtrStackReversesAndClearsTheSource) {
    PtrStack source, destination;
    InitPtrStack(&source, 0);
    InitPtrStack(&destination, 1);
    int p1 = 0, p2 = 0, p3 = 0, stale = 0;
    PushPtr(&destination, &stale);
    PushPtr(&source, &p1);
    PushPtr(&source, &p2);
    PushPtr(&source, &p3);
    MovePtrStack(0, source.cursor, &destination);
    EXPECT_EQ(PopPtr(&destination), &p1);
    EXPECT_EQ(PopPtr(&destination), &p2);
    EXPECT_EQ(PopPtr(&destination), &p3);
    EXPECT_TRUE(PtrStackEmpty(&destination));
    for (ListIterator it(source.head), end; it != end; ++it)
        EXPECT_EQ(*static_cast<void**>(*it), nullptr);
    DisposePtrStack(&source);
    DisposePtrStack(&destination);
}

TEST_F(ListTest, BoundedRange) {
    void* a = Member(1);
    void* b = Member(2);
    void* c = Member(3);
    Into(a, head);
    Into(b, head);
    Into(c, head);

    ListRange empty{head, nullptr};
    EXPECT_EQ(RangeFirst(&empty), nullptr);
    ListRange range{head, b};
    EXPECT_EQ(RangeFirst(&range), a);
    EXPECT_EQ(RangeNext(&range, a), b);
    EXPECT_EQ(RangeNext(&range, b), nullptr);
    EXPECT_EQ(RangePred(&head, a), nullptr);
    EXPECT_EQ(RangePred(&head, c), b);

    PtrStack stack;
    InitPtrStack(&stack, 0);
    int stale = 0;
    PushPtr(&stack, &stale);
    CopyRangeToPtrStack(&range, &stack);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(PopPtr(&stack)), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(PopPtr(&stack)), 1u);
    EXPECT_TRUE(PtrStackEmpty(&stack));
    CopyRangeToPtrStack(&empty, &stack);
    EXPECT_TRUE(PtrStackEmpty(&stack));
    DisposePtrStack(&stack);
}

TEST_F(ListTest, IteratorStartsAtAMember) {
    void* a = Member();
    void* b = Member();
    Into(a, head);
    Into(b, head);
    std::vector<void*> seen;
    for (ListIterator it(b), end; it != end; ++it)
        seen.push_back(*it);
    EXPECT_EQ(seen, (Order{b}));
}

// Every link change is made under the heap lock, so threads may append to one list at once.
TEST_F(ListTest, ConcurrentLinkChangesKeepTheRingWhole) {
    constexpr int kPerThread = 2000;
    auto work = [this] {
        std::vector<void*> mine;
        for (int i = 0; i < kPerThread; ++i) {
            void* elem = Member();
            Into(elem, head);
            mine.push_back(elem);
        }
        for (int i = 0; i < kPerThread; i += 2)
            TakeOut(mine[i]);
        for (int i = 0; i < kPerThread; i += 2)
            FreeElem(&mine[i]);
    };
    std::thread one(work), two(work);
    one.join();
    two.join();
    EXPECT_EQ(Cardinality(head), static_cast<uint32_t>(kPerThread));
    uint32_t backwards = 0;
    for (void* elem = Last(head); elem != nullptr; elem = PredElem(elem))
        ++backwards;
    EXPECT_EQ(backwards, static_cast<uint32_t>(kPerThread));
}

} // namespace
