#include "runtime/base/heap_callback_facade.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/secure_list.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

class HeapCallbackFacadeTest : public testing::Test {
protected:
    void SetUp() override {
        // A broken ring makes the list slots walk for ever: a bound turns that into a failure.
        std::signal(SIGALRM, [](int) {
            static const char text[] = "heap call-back facade test hung\n";
            [[maybe_unused]] ssize_t n = ::write(2, text, sizeof text - 1);
            _exit(97);
        });
        alarm(30);
        InitHeap();
        facade = NewHeapCallbackFacade();
        heap = facade;
    }
    void TearDown() override {
        delete static_cast<ICallback*>(facade);
        alarm(0);
    }

    void* NewRecord(uint32_t value) {
        void* elem = nullptr;
        EXPECT_EQ(heap->NewDynamicElem(4, 1500, &elem), S_OK);
        *static_cast<uint32_t*>(elem) = value;
        return elem;
    }
    uint32_t ValueAt(void* list, int32_t n) {
        void* elem = nullptr;
        EXPECT_EQ(heap->NthElem(list, n, &elem), S_OK);
        return elem ? *static_cast<uint32_t*>(elem) : 0;
    }
    // The members' values in order, walked forwards or backwards through the slots. The walk is
    // bounded and must end at the list's own head, so a broken ring fails the test instead of
    // hanging it.
    std::vector<uint32_t> Values(void* list, bool backwards = false) {
        std::vector<uint32_t> values;
        void* elem = nullptr;
        void* last = nullptr;
        EXPECT_EQ(backwards ? heap->Last(list, &elem) : heap->First(list, &elem), S_OK);
        for (; elem != nullptr; backwards ? heap->PredElem(last, &elem) : heap->SuccElem(last, &elem)) {
            if (values.size() == 64) {
                ADD_FAILURE() << "the list does not close";
                return values;
            }
            values.insert(backwards ? values.begin() : values.end(), *static_cast<uint32_t*>(elem));
            last = elem;
        }
        void* head = nullptr;
        if (last != nullptr && heap->ListHeadOf(last, &head) == S_OK && head != list)
            ADD_FAILURE() << "the list ends at another head";
        return values;
    }

    CHeap_CallbackFacade* facade = nullptr;
    IHeapCallback* heap = nullptr;
};

TEST_F(HeapCallbackFacadeTest, FacadeIsAFourByteHeapElementOfItsType) {
    EXPECT_EQ(ElemType(facade), vCHeap_CallbackFacade);
    EXPECT_EQ(ElemMemSize(facade), 4u + 16u);
    EXPECT_EQ(ElementSizeTable[vCHeap_CallbackFacade], 4u);
}

TEST_F(HeapCallbackFacadeTest, DynamicElementsOnlyInTheDynamicRangeAndWithASize) {
    struct Case {
        uint32_t size;
        uint32_t type;
        HRESULT expected;
    } cases[] = {{1, 1499, E_FAIL}, {1, 2000, E_FAIL}, {0, 1500, E_FAIL}, {1, 1500, S_OK}, {12, 1999, S_OK}};
    for (const Case& c : cases) {
        void* elem = nullptr;
        EXPECT_EQ(heap->NewDynamicElem(c.size, c.type, &elem), c.expected) << c.size << " " << c.type;
        if (c.expected == S_OK) {
            ASSERT_NE(elem, nullptr);
            EXPECT_EQ(ElemType(elem), vDynamicElements);
            EXPECT_EQ(ElemMemSize(elem), c.size + 16);
            EXPECT_EQ(heap->DisposeElem(elem), S_OK);
        } else {
            EXPECT_EQ(elem, nullptr) << "nothing is created";
        }
    }
    EXPECT_EQ(heap->NewDynamicElem(4, 1500, nullptr), E_FAIL);
}

TEST_F(HeapCallbackFacadeTest, DynamicTypesAreNumberedUntilTheRangeIsUsedUp) {
    uint32_t type = 7;
    EXPECT_EQ(heap->RegisterDynamicElemType(nullptr, &type), E_FAIL);
    EXPECT_EQ(heap->RegisterDynamicElemType("Name", nullptr), E_FAIL);
    EXPECT_EQ(type, 7u);
    for (uint32_t expected = 1500; expected <= 1999; ++expected) {
        ASSERT_EQ(heap->RegisterDynamicElemType("Name", &type), S_OK);
        ASSERT_EQ(type, expected);
    }
    EXPECT_EQ(heap->RegisterDynamicElemType("Name", &type), S_OK);
    EXPECT_EQ(type, 0u) << "range exhausted";
}

TEST_F(HeapCallbackFacadeTest, RequiredPointersAndOutArgumentsMustNotBeNil) {
    void* list = nullptr;
    ASSERT_EQ(heap->NewList(&list), S_OK);
    void* elem = NewRecord(1);
    bool flag;
    void* out;
    const HRESULT results[] = {
        heap->DisposeElem(nullptr),
        heap->MoveListAndDispose(nullptr, list),
        heap->MoveListAndDispose(&list, nullptr),
        heap->Cardinality(list, nullptr),
        heap->CountFrom(elem, nullptr),
        heap->DisposeList(nullptr),
        heap->Empty(list, nullptr),
        heap->First(list, nullptr),
        heap->IntoAfter(nullptr, list),
        heap->IntoAfter(elem, nullptr),
        heap->ListHeadOf(elem, nullptr),
        heap->InList(nullptr, &flag),
        heap->InList(elem, nullptr),
        heap->Into(nullptr, list),
        heap->Into(elem, nullptr),
        heap->IntoAfter2(elem, nullptr),
        heap->Last(list, nullptr),
        heap->ConcatList(nullptr, list),
        heap->ConcatList(list, nullptr),
        heap->NewList(nullptr),
        heap->NthElem(list, 1, nullptr),
        heap->ElemPosition(elem, list, nullptr),
        heap->Into2(nullptr, list),
        heap->PredElem(nullptr, &out),
        heap->PredElem(elem, nullptr),
        heap->SuccElem(nullptr, &out),
        heap->SuccElem(elem, nullptr),
        heap->TakeOut(nullptr),
    };
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], E_FAIL) << "case " << i;
    EXPECT_EQ(Cardinality(list), 0u) << "nothing was linked";
    heap->DisposeElem(elem);
    heap->DisposeList(&list);
}

TEST_F(HeapCallbackFacadeTest, NilListsGiveTheEmptyResult) {
    uint32_t count = 9;
    bool empty = false;
    void* out = &count;
    EXPECT_EQ(heap->Cardinality(nullptr, &count), S_OK);
    EXPECT_EQ(count, 0u);
    count = 9;
    EXPECT_EQ(heap->CountFrom(nullptr, &count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(heap->Empty(nullptr, &empty), S_OK);
    EXPECT_TRUE(empty);
    EXPECT_EQ(heap->First(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    out = &count;
    EXPECT_EQ(heap->NthElem(nullptr, 1, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    out = &count;
    EXPECT_EQ(heap->ListHeadOf(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(heap->ClearList(nullptr), S_OK);
    void* list = nullptr;
    EXPECT_EQ(heap->DisposeList(&list), S_OK);
    EXPECT_EQ(heap->MoveListAndDispose(&list, nullptr), S_OK) << "nothing to move";
}

TEST_F(HeapCallbackFacadeTest, ListOperationsThroughTheSlots) {
    void* list = nullptr;
    ASSERT_EQ(heap->NewList(&list), S_OK);
    void* a = NewRecord(1);
    void* b = NewRecord(2);
    void* c = NewRecord(3);
    void* d = NewRecord(4);
    ASSERT_EQ(heap->Into(a, list), S_OK);       // a
    ASSERT_EQ(heap->Into2(c, list), S_OK);      // a c
    ASSERT_EQ(heap->IntoAfter(b, a), S_OK);     // a b c
    ASSERT_EQ(heap->IntoAfter2(d, list), S_OK); // d a b c

    uint32_t count = 0;
    ASSERT_EQ(heap->Cardinality(list, &count), S_OK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(ValueAt(list, 1), 4u);
    EXPECT_EQ(ValueAt(list, -1), 3u);
    EXPECT_EQ(ValueAt(list, 0), 0u);
    EXPECT_EQ(ValueAt(list, 5), 0u);
    uint32_t position = 0;
    EXPECT_EQ(heap->ElemPosition(b, list, &position), S_OK);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(heap->CountFrom(a, &count), S_OK);
    EXPECT_EQ(count, 3u);

    void* out = nullptr;
    EXPECT_EQ(heap->First(list, &out), S_OK);
    EXPECT_EQ(out, d);
    EXPECT_EQ(heap->Last(list, &out), S_OK);
    EXPECT_EQ(out, c);
    EXPECT_EQ(heap->SuccElem(c, &out), S_OK);
    EXPECT_EQ(out, nullptr) << "after the last member";
    EXPECT_EQ(heap->PredElem(a, &out), S_OK);
    EXPECT_EQ(out, d);
    EXPECT_EQ(heap->ListHeadOf(b, &out), S_OK);
    EXPECT_EQ(out, list);

    bool linked = false;
    ASSERT_EQ(heap->TakeOut(b), S_OK);
    EXPECT_EQ(heap->InList(b, &linked), S_OK);
    EXPECT_FALSE(linked);
    EXPECT_EQ(heap->ListHeadOf(b, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(heap->DisposeElem(b), S_OK);

    // Concatenation and moving keep the order; moving frees the source head and nils the variable.
    void* other = nullptr;
    ASSERT_EQ(heap->NewList(&other), S_OK);
    ASSERT_EQ(heap->Into(NewRecord(5), other), S_OK);
    ASSERT_EQ(heap->ConcatList(other, list), S_OK); // d a c 5
    using Order = std::vector<uint32_t>;
    ASSERT_EQ(Values(list), (Order{4, 1, 3, 5}));
    ASSERT_EQ(Values(list, true), (Order{4, 1, 3, 5}));
    ASSERT_EQ(Values(other), Order{});
    bool empty = false;
    EXPECT_EQ(heap->Empty(other, &empty), S_OK);
    EXPECT_TRUE(empty);
    ASSERT_EQ(heap->Into(NewRecord(6), other), S_OK);
    ASSERT_EQ(heap->MoveListAndDispose(&other, list), S_OK); // d a c 5 6
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(heap->Cardinality(list, &count), S_OK);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(ValueAt(list, -2), 5u);
    EXPECT_EQ(ValueAt(list, -1), 6u);

    ASSERT_EQ(heap->ClearList(list), S_OK);
    EXPECT_EQ(heap->Empty(list, &empty), S_OK);
    EXPECT_TRUE(empty);
    ASSERT_EQ(heap->DisposeList(&list), S_OK);
    EXPECT_EQ(list, nullptr);
}

} // namespace

namespace {

TEST_F(HeapCallbackFacadeTest, SecureListSlotsQueueAndMoveElements) {
    SecureList* secure = nullptr;
    ASSERT_EQ(heap->NewSecureList(&secure), S_OK);
    ASSERT_NE(secure, nullptr);
    EXPECT_EQ(ElemType(secure), uint32_t{vVolatileSecureList});

    void* list = nullptr;
    ASSERT_EQ(heap->NewList(&list), S_OK);
    void* linked = NewRecord(1);
    ASSERT_EQ(heap->Into(linked, list), S_OK);
    // Appending takes the element out of the plain list it was in and nils the caller's variable.
    ASSERT_EQ(heap->SecureAppend(&linked, secure), S_OK);
    EXPECT_EQ(linked, nullptr);
    bool empty = false;
    EXPECT_EQ(heap->Empty(list, &empty), S_OK);
    EXPECT_TRUE(empty);

    void* front = NewRecord(0);
    void* back = NewRecord(2);
    ASSERT_EQ(heap->SecureInsertFirst(&front, secure), S_OK);
    ASSERT_EQ(heap->SecureAppend(&back, secure), S_OK); // 0 1 2
    uint32_t count = 0;
    EXPECT_EQ(heap->SecureCardinality(secure, &count), S_OK);
    EXPECT_EQ(count, 3u);

    void* out = nullptr;
    EXPECT_EQ(heap->SecureTakeNth(secure, 0, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(heap->SecureTakeNth(secure, -1, &out), S_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*static_cast<uint32_t*>(out), 2u);
    ASSERT_EQ(heap->Into(out, list), S_OK); // plain: 2

    EXPECT_EQ(heap->SecureTakeFirst(secure, &out), S_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(out), 0u);
    ASSERT_EQ(heap->DisposeElem(out), S_OK); // secure: 1

    ASSERT_EQ(heap->SecureMoveFromList(list, secure), S_OK); // secure: 1 2, plain empty
    EXPECT_EQ(heap->Empty(list, &empty), S_OK);
    EXPECT_TRUE(empty);
    EXPECT_EQ(heap->SecureTakeLast(secure, &out), S_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(out), 2u);
    ASSERT_EQ(heap->DisposeElem(out), S_OK);

    ASSERT_EQ(heap->SecureMoveToList(secure, list), S_OK); // plain: 1
    EXPECT_EQ(heap->SecureEmpty(secure, &empty), S_OK);
    EXPECT_TRUE(empty);
    EXPECT_EQ(heap->Cardinality(list, &count), S_OK);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(heap->DisposeList(&list), S_OK);

    // Deleting frees the elements still queued and nils the variable.
    void* left = NewRecord(9);
    ASSERT_EQ(heap->SecureAppend(&left, secure), S_OK);
    ASSERT_EQ(heap->SecureClear(secure), S_OK);
    EXPECT_EQ(heap->SecureCardinality(secure, &count), S_OK);
    EXPECT_EQ(count, 0u);
    left = NewRecord(10);
    ASSERT_EQ(heap->SecureAppend(&left, secure), S_OK);
    ASSERT_EQ(heap->DeleteSecureList(&secure), S_OK);
    EXPECT_EQ(secure, nullptr);
}

TEST_F(HeapCallbackFacadeTest, SecureListSlotsRefuseNilPointers) {
    SecureList* secure = nullptr;
    ASSERT_EQ(heap->NewSecureList(&secure), S_OK);
    void* elem = nullptr;
    uint32_t count = 0;
    bool empty = false;
    EXPECT_EQ(heap->NewSecureList(nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureCardinality(nullptr, &count), E_FAIL);
    EXPECT_EQ(heap->SecureCardinality(secure, nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureClear(nullptr), E_FAIL);
    EXPECT_EQ(heap->DeleteSecureList(nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureEmpty(secure, nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureTakeFirst(nullptr, &elem), E_FAIL);
    EXPECT_EQ(heap->SecureAppend(nullptr, secure), E_FAIL);
    EXPECT_EQ(heap->SecureInsertFirst(&elem, nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureTakeLast(secure, nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureMoveToList(secure, nullptr), E_FAIL);
    EXPECT_EQ(heap->SecureMoveFromList(nullptr, secure), E_FAIL);
    EXPECT_EQ(heap->SecureTakeNth(nullptr, 1, &elem), E_FAIL);
    EXPECT_EQ(heap->SecureEmpty(secure, &empty), S_OK);
    EXPECT_TRUE(empty);
    ASSERT_EQ(heap->DeleteSecureList(&secure), S_OK);
}

} // namespace
