#include "runtime/base/secure_list.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/base/heap.h"
#include "runtime/base/list.h"

namespace {

using Order = std::vector<void*>;

class SecureListTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        list = new PermanentSecureList;
        __NewList(0, &plain);
    }
    void TearDown() override {
        delete list;
        DisposeList(&plain);
    }

    static void* Member(uint32_t value = 0) {
        void* elem = NewElem(0, 4, 0, vInteger);
        *static_cast<uint32_t*>(elem) = value;
        return elem;
    }
    // Drains the secure list from the front.
    Order Drain() {
        Order order;
        while (void* elem = list->TakeFirst()) {
            EXPECT_FALSE(InList(elem));
            order.push_back(elem);
        }
        return order;
    }
    static void Free(const Order& elems) {
        for (void* elem : elems)
            FreeElem(&elem);
    }

    SecureList* list = nullptr;
    void* plain = nullptr;
};

TEST_F(SecureListTest, ObjectsLiveOnTheHeapWithTheirTypes) {
    EXPECT_EQ(ElemType(list), vPermanentSecureList);
    SecureList* fromPlugIn = new VolatileSecureList;
    EXPECT_EQ(ElemType(fromPlugIn), vVolatileSecureList);
    EXPECT_EQ(heap_detail::Header(fromPlugIn)->size, 16u);
    EXPECT_TRUE(fromPlugIn->IsEmpty());
    void* elem = Member();
    fromPlugIn->Append(&elem);
    EXPECT_EQ(fromPlugIn->Count(), 1u);
    delete fromPlugIn; // frees the element with it
}

TEST_F(SecureListTest, AppendPrependAndTakeAtBothEnds) {
    void* a = Member(1);
    void* b = Member(2);
    void* c = Member(3);
    void* keepA = a;
    void* keepB = b;
    void* keepC = c;
    list->Append(&a);
    list->Append(&b);
    list->Prepend(&c);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(list->Count(), 3u);
    EXPECT_FALSE(list->IsEmpty());
    EXPECT_EQ(list->TakeLast(), keepB);
    EXPECT_EQ(Drain(), (Order{keepC, keepA}));
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(list->TakeFirst(), nullptr);
    EXPECT_EQ(list->TakeLast(), nullptr);
    Free({keepA, keepB, keepC});
}

TEST_F(SecureListTest, AppendOfNilDoesNothingAndALinkedElementMoves) {
    void* none = nullptr;
    list->Append(&none);
    list->Prepend(&none);
    EXPECT_TRUE(list->IsEmpty());

    void* x = Member();
    void* y = Member();
    Into(x, plain);
    Into(y, plain);
    void* ref = y;
    list->Append(&ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Cardinality(plain), 1u);
    EXPECT_EQ(First(plain), x);
    ref = x;
    list->Prepend(&ref);
    EXPECT_TRUE(Empty(plain));
    EXPECT_EQ(Drain(), (Order{x, y}));
    Free({x, y});
}

TEST_F(SecureListTest, TakeNthFromEitherEnd) {
    Order elems;
    for (uint32_t i = 0; i < 5; ++i) {
        void* e = Member(i);
        elems.push_back(e);
        list->Append(&e);
    }
    struct Case {
        int32_t n;
        int expected; // index into elems, -1 for nil
    };
    // Each take removes the element, so the cases run in order against a shrinking list.
    const Case cases[] = {{0, -1}, {6, -1}, {-6, -1}, {2, 1}, {-1, 4}, {-3, 0}, {1, 2}, {2, -1}, {1, 3}};
    for (const Case& c : cases) {
        void* got = list->TakeNth(c.n);
        EXPECT_EQ(got, c.expected < 0 ? nullptr : elems[c.expected]) << c.n;
    }
    EXPECT_TRUE(list->IsEmpty());
    Free(elems);
}

TEST_F(SecureListTest, MovesToAndFromPlainLists) {
    void* a = Member();
    void* b = Member();
    void* c = Member();
    Into(a, plain);
    Into(b, plain);
    void* ref = c;
    list->Append(&ref);
    list->MoveAllFrom(plain);
    EXPECT_TRUE(Empty(plain));
    EXPECT_EQ(list->Count(), 3u);
    list->MoveAllTo(nullptr);
    list->MoveAllFrom(nullptr);
    list->MoveAllTo(plain);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(NthElem(plain, 1), c);
    EXPECT_EQ(NthElem(plain, 2), a);
    EXPECT_EQ(NthElem(plain, 3), b);
    list->MoveAllFrom(plain);
    list->Clear();
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_TRUE(Empty(plain));
}

// Producers and consumers share one queue; every element arrives exactly once.
TEST_F(SecureListTest, QueueBetweenThreads) {
    constexpr int kProducers = 3;
    constexpr int kConsumers = 3;
    constexpr uint32_t kPerProducer = 3000;
    std::atomic<uint32_t> consumed{0};
    std::vector<std::atomic<uint32_t>> seen(kProducers * kPerProducer);
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([this, p] {
            for (uint32_t i = 0; i < kPerProducer; ++i) {
                void* e = Member(p * kPerProducer + i);
                if (i % 2 == 0)
                    list->Append(&e);
                else
                    list->Prepend(&e);
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&, c] {
            while (consumed.load() < kProducers * kPerProducer &&
                   std::chrono::steady_clock::now() < deadline) {
                void* e = c == 0 ? list->TakeLast() : c == 1 ? list->TakeNth(2) : list->TakeFirst();
                if (e == nullptr) {
                    std::this_thread::yield();
                    continue;
                }
                seen[*static_cast<uint32_t*>(e)].fetch_add(1);
                FreeElem(&e);
                consumed.fetch_add(1);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(consumed.load(), kProducers * kPerProducer);
    for (auto& count : seen)
        ASSERT_EQ(count.load(), 1u);
    EXPECT_TRUE(list->IsEmpty());
}

} // namespace
