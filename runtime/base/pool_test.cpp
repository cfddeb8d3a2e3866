#include "runtime/base/pool.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"

namespace {

using base_test::LogToStderr;

// Call-backs are plain functions, so the fixture's counters are globals.
std::atomic<int> gCreated{0};
std::atomic<int> gFreed{0};
std::atomic<int> gCreateBudget{1 << 30};

void* CountingCreate(int32_t category) {
    if (gCreateBudget.fetch_sub(1) <= 0)
        return nullptr;
    ++gCreated;
    void* item = NewElem(category, 8, 0, vHeapTest);
    static_cast<uint32_t*>(item)[0] = static_cast<uint32_t>(category);
    return item;
}

void CountingFree(void* item) {
    EXPECT_FALSE(InList(item));
    ++gFreed;
    FreeElem(&item);
}

class PoolTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        ElementSizeTable[vHeapTest] = 12;
        HeapPooling = true;
        gCreated = 0;
        gFreed = 0;
        gCreateBudget = 1 << 30;
    }
    void TearDown() override {
        HeapPooling = true;
        HeapTraceSelector = 0;
        ClearPool(&pool);
        DisposeList(&pool.freeList);
    }
    std::vector<void*> FreeItems() const {
        std::vector<void*> items;
        for (ListIterator it(pool.freeList), end; it != end; ++it)
            items.push_back(*it);
        return items;
    }

    Pool pool{};
};

TEST_F(PoolTest, InitFillsAndAnEmptyPoolGrowsByTheIncrement) {
    InitPool(&pool, 10, 0, vHeapTest, 7, CountingCreate, CountingFree);
    EXPECT_EQ(pool.count, 10);
    EXPECT_EQ(pool.increment, 1);
    EXPECT_EQ(pool.live, 1);
    EXPECT_EQ(pool.itemsAreLists, 0);
    EXPECT_EQ(Cardinality(pool.freeList), 10u);
    std::vector<void*> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(PoolGetElem(&pool));
    EXPECT_EQ(gCreated, 10);
    EXPECT_EQ(pool.count, 0);
    taken.push_back(PoolGetElem(&pool));
    EXPECT_EQ(gCreated, 11);
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), 11u);
    for (void* item : taken) {
        EXPECT_FALSE(InList(item));
        EXPECT_EQ(static_cast<uint32_t*>(item)[0], 7u); // the category reached the call-back
        PoolPutElem(&pool, &item);
        EXPECT_EQ(item, nullptr);
    }
    EXPECT_EQ(pool.count, 11);
    EXPECT_EQ(gFreed, 0);
}

TEST_F(PoolTest, InitialCountEdges) {
    struct Case {
        int32_t initial;
        int32_t count;
    };
    for (Case c : {Case{-5, 1}, Case{0, 0}, Case{3, 3}}) {
        InitPool(&pool, c.initial, 4, vHeapTest, 0, nullptr, nullptr);
        EXPECT_EQ(pool.count, c.count) << c.initial;
        EXPECT_NE(pool.freeList, nullptr) << c.initial; // 0 still creates the free list
        ClearPool(&pool);
        DisposeList(&pool.freeList);
    }
}

TEST_F(PoolTest, HeapItemsTakeTheirSizeFromTheTable) {
    InitPool(&pool, 1, 1, vHeapTest, 0, nullptr, nullptr);
    void* item = PoolGetElem(&pool);
    EXPECT_EQ(ElemType(item), vHeapTest);
    EXPECT_EQ(heap_detail::Header(item)->size, 12u);
    PoolPutElem(&pool, &item);
}

TEST_F(PoolTest, ListPoolHandsOutEmptyListsAndReusesThem) {
    InitListPool(&pool, 2, 1, 0);
    EXPECT_EQ(pool.elementType, vBlock);
    EXPECT_EQ(pool.itemsAreLists, 1);
    for (void* waiting : FreeItems())
        EXPECT_FALSE(IsListHead(waiting)); // a head cannot wait inside another ring
    void* list = PoolGetElem(&pool);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsListHead(list));
    EXPECT_TRUE(Empty(list));
    EXPECT_EQ(First(list), nullptr);
    void* member = NewElem(0, 4, 0, vInteger);
    Into(member, list);
    TakeOut(member);
    FreeElem(&member);
    void* kept = list;
    PoolPutElem(&pool, &list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(pool.count, 2);
    EXPECT_EQ(Last(pool.freeList), kept);
    // The first waiting item goes out first, so take the older one before the returned one.
    void* older = PoolGetElem(&pool);
    void* again = PoolGetElem(&pool);
    EXPECT_EQ(again, kept);
    EXPECT_TRUE(Empty(again));
    EXPECT_TRUE(IsListHead(again));
    PoolPutElem(&pool, &older);
    PoolPutElem(&pool, &again);
}

TEST_F(PoolTest, PoolingOffCreatesAndReleasesEveryTime) {
    HeapPooling = false;
    InitPool(&pool, 5, 2, vHeapTest, 0, CountingCreate, CountingFree);
    EXPECT_EQ(pool.freeList, nullptr);
    EXPECT_EQ(gCreated, 0);
    void* a = PoolGetElem(&pool);
    void* b = PoolGetElem(&pool);
    EXPECT_NE(a, b);
    EXPECT_EQ(gCreated, 2);
    PoolPutElem(&pool, &a);
    PoolPutElem(&pool, &b);
    EXPECT_EQ(gFreed, 2);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(pool.freeList, nullptr);

    // Without call-backs: FreeElem, and for lists DisposeList with the members.
    Pool plain{};
    InitPool(&plain, 5, 1, vHeapTest, 0, nullptr, nullptr);
    void* item = PoolGetElem(&plain);
    EXPECT_EQ(ElemType(item), vHeapTest);
    PoolPutElem(&plain, &item);
    EXPECT_EQ(plain.count, 0);

    Pool lists{};
    InitListPool(&lists, 5, 1, 0);
    void* list = PoolGetElem(&lists);
    EXPECT_TRUE(IsListHead(list));
    Into(NewElem(0, 4, 0, vInteger), list);
    PoolPutElem(&lists, &list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(lists.count, 0);
}

// A pool set up before the switch came on fills at its first use.
TEST_F(PoolTest, TheSwitchIsReadAtEveryCall) {
    HeapPooling = false;
    InitPool(&pool, 5, 3, vHeapTest, 0, nullptr, nullptr);
    void* early = PoolGetElem(&pool);
    HeapPooling = true;
    PoolPutElem(&pool, &early); // the free list is created for it
    EXPECT_EQ(pool.count, 1);
    void* item = PoolGetElem(&pool);
    EXPECT_EQ(pool.count, 0);
    void* grown = PoolGetElem(&pool);
    EXPECT_EQ(pool.count, 2);
    PoolPutElem(&pool, &item);
    PoolPutElem(&pool, &grown);
    EXPECT_EQ(pool.count, 4);
}

TEST_F(PoolTest, ResizeShrinksFromTheEndOrClears) {
    InitPool(&pool, 5, 1, vHeapTest, 0, CountingCreate, CountingFree);
    std::vector<void*> before = FreeItems();
    EXPECT_EQ(ResizePool(&pool, -3), 2);
    EXPECT_EQ(FreeItems(), (std::vector<void*>{before[0], before[1]}));
    EXPECT_EQ(gFreed, 3);
    EXPECT_EQ(ResizePool(&pool, 0), 2);
    EXPECT_EQ(ResizePool(&pool, 4), 6);
    EXPECT_EQ(ResizePool(&pool, -6), 0); // as many as it holds: cleared
    EXPECT_EQ(gFreed, 9);
    EXPECT_TRUE(Empty(pool.freeList));
    EXPECT_EQ(ResizePool(&pool, 3), 3);
    EXPECT_EQ(ResizePool(&pool, -7), 0);
    EXPECT_EQ(gFreed, 12);
}

TEST_F(PoolTest, ClearWithoutCallBackFreesEveryItem) {
    InitPool(&pool, 4, 1, vHeapTest, 0, nullptr, nullptr);
    void* out = PoolGetElem(&pool);
    ClearPool(&pool);
    EXPECT_EQ(pool.count, 0);
    EXPECT_TRUE(Empty(pool.freeList));
    PoolPutElem(&pool, &out);
    EXPECT_EQ(pool.count, 1);
}

// A create call-back that gives nil leaves the pool smaller; with nothing made, get gives nil.
TEST_F(PoolTest, FailingCreateCallBack) {
    gCreateBudget = 2;
    InitPool(&pool, 5, 3, vHeapTest, 0, CountingCreate, CountingFree);
    EXPECT_EQ(pool.count, 2);
    EXPECT_EQ(FillPool(&pool, 4), 0);
    void* a = PoolGetElem(&pool);
    void* b = PoolGetElem(&pool);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(PoolGetElem(&pool), nullptr);
    EXPECT_EQ(pool.count, 0);
    gCreateBudget = 1;
    void* c = PoolGetElem(&pool);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool.count, 0);
    for (void* item : {a, b, c})
        PoolPutElem(&pool, &item);
    void* none = nullptr;
    PoolPutElem(&pool, &none);
    EXPECT_EQ(pool.count, 3);
}

TEST_F(PoolTest, ExpansionTraceLine) {
    InitPool(&pool, 0, 3, vHeapTest, 0, nullptr, nullptr);
    testing::internal::CaptureStdout();
    void* quiet = PoolGetElem(&pool);
    HeapTraceSelector = kPoolTraceSelector;
    void* a = PoolGetElem(&pool);
    void* b = PoolGetElem(&pool); // taken from the fill, no line
    void* traced = PoolGetElem(&pool);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Pool expanded. Size:            3 Increment:            3\n");
    for (void* item : {quiet, a, b, traced})
        PoolPutElem(&pool, &item);
}

TEST_F(PoolTest, SecurePoolSharedByThreads) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    SecurePool* shared = new PermanentSecurePool(false, 2, 3, vHeapTest, 0, CountingCreate, CountingFree);
    EXPECT_EQ(ElemType(shared), vPermanentSecurePool);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([shared, t] {
            std::vector<void*> held;
            for (int round = 0; round < kRounds; ++round) {
                void* item = shared->Get();
                ASSERT_NE(item, nullptr);
                ASSERT_FALSE(InList(item));
                static_cast<uint32_t*>(item)[1] = static_cast<uint32_t>(t); // sole owner may write
                held.push_back(item);
                if (held.size() == 5 || round % 7 == 0) {
                    for (void* h : held) {
                        ASSERT_EQ(static_cast<uint32_t*>(h)[1], static_cast<uint32_t>(t));
                        shared->Put(&h);
                    }
                    held.clear();
                }
                if (round % 500 == 0)
                    shared->Resize(t % 2 == 0 ? 2 : -1);
            }
            for (void* h : held)
                shared->Put(&h);
        });
    }
    for (std::thread& t : threads)
        t.join();
    const Pool& d = shared->Descriptor();
    EXPECT_EQ(d.count, static_cast<int32_t>(Cardinality(d.freeList)));
    EXPECT_EQ(gCreated - gFreed, d.count); // nothing lost, nothing handed out twice
    delete shared;
}

TEST_F(PoolTest, SecureListPoolDropsCallBacks) {
    SecurePool lists(true, 1, 1, vHeapTest, 0, CountingCreate, CountingFree);
    EXPECT_EQ(lists.Descriptor().elementType, vBlock);
    EXPECT_EQ(lists.Descriptor().create, nullptr);
    void* list = lists.Get();
    EXPECT_TRUE(IsListHead(list) && Empty(list));
    lists.Put(&list);
    EXPECT_EQ(lists.Resize(2), 3);
    EXPECT_EQ(gCreated, 0);
}

using PoolDeathTest = PoolTest;

TEST_F(PoolDeathTest, PuttingBackALinkedElementIsFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            InitPool(&pool, 1, 1, vHeapTest, 0, nullptr, nullptr);
            void* other = nullptr;
            __NewList(0, &other);
            void* item = PoolGetElem(&pool);
            Into(item, other);
            PoolPutElem(&pool, &item);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

TEST_F(PoolDeathTest, CreatedItemThatIsLinkedIsFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            InitPool(
                &pool, 1, 1, vHeapTest, 0,
                [](int32_t) -> void* {
                    static void* list = nullptr;
                    __NewList(0, &list);
                    void* item = NewElem(0, 4, 0, vInteger);
                    Into(item, list);
                    return item;
                },
                nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

TEST_F(PoolDeathTest, PuttingBackAListWithMembersIsFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            InitListPool(&pool, 1, 1, 0);
            void* list = PoolGetElem(&pool);
            Into(NewElem(0, 4, 0, vInteger), list);
            PoolPutElem(&pool, &list);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

} // namespace
