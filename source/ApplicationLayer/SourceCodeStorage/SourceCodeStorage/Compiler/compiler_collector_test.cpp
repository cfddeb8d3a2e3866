#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/compiler_collector.h"

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/sat_hash_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/sat_record_sort.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class WalkStandIn final : public ApplicationRTTraverser {
public:
    void Attach(IRichApplicationRTObserver* observer, uint32_t low, uint32_t high) override {
        attached = observer;
        maskLow = low;
        maskHigh = high;
    }
    void Detach(IRichApplicationRTObserver* observer) override {
        if (attached == observer)
            attached = nullptr;
    }
    const ApplicationRTContext& GetContext() override { return context; }
    void HaltUpdatesPOUSubTree(IRichApplicationRTObserver*) override {}
    void HaltUpdatesDataInstSubTree(IRichApplicationRTObserver*) override {}

    IRichApplicationRTObserver* attached = nullptr;
    uint32_t maskLow = 0;
    uint32_t maskHigh = 0;
    ApplicationRTContext context;
};

class CountingCollector final : public CompilerCollector {
public:
    void HandleEvent(uint32_t event, uint32_t argument, const ApplicationRTContext* record,
                     uint16_t&) override {
        events.push_back({event, argument});
        lastRecord = record;
    }
    const char* GetName() const override { return "CountingCollector"; }
    uint64_t GetEventMask() const override { return 0x8000000000000003ull; }

    std::vector<std::pair<uint32_t, uint32_t>> events;
    const ApplicationRTContext* lastRecord = nullptr;
};

TEST(CompilerCollectors, AConstructedCollectorIsActiveEmptyAndOwnsTwoConnectors) {
    WalkStandIn first;
    WalkStandIn second;
    {
        CountingCollector collector;
        EXPECT_TRUE(collector.IsActive());
        EXPECT_TRUE(collector.Entries().empty());
        EXPECT_EQ(collector.FirstConnector().GetCollector(), &collector);
        EXPECT_EQ(collector.SecondConnector().GetCollector(), &collector);
        EXPECT_EQ(collector.FirstConnector().GetIndex(), 0);
        EXPECT_EQ(collector.SecondConnector().GetIndex(), 1);

        collector.FirstConnector().AttachTo(&first);
        collector.SecondConnector().AttachTo(&second);
        EXPECT_EQ(first.attached, &collector.FirstConnector());
        EXPECT_EQ(first.maskLow, 3u);
        EXPECT_EQ(first.maskHigh, 0x80000000u);

        second.attached->Update(2, 0);
        ASSERT_EQ(collector.events.size(), 1u);
        EXPECT_EQ(collector.events[0], (std::pair<uint32_t, uint32_t>{2, 0}));
        EXPECT_EQ(collector.lastRecord, &second.context);
    }
    // A collector that ends takes its connectors off the walks.
    EXPECT_EQ(first.attached, nullptr);
    EXPECT_EQ(second.attached, nullptr);
}

std::string PathText(const HashVal* element) {
    return element->GetPath() != nullptr ? std::string(StringCharacters(element->GetPath())) : std::string();
}

TEST(CompilerCollectors, ASATCopyKeepsEveryChainInOrderWithItsOwnTexts) {
    engine_testing::InitEngineRuntime();
    auto empty = std::make_unique<SATHashTable>();
    std::unique_ptr<SATHashTable> emptyCopy(CopySATHashTable(*empty));
    EXPECT_EQ(emptyCopy->GetBucketCount(), 997u);
    EXPECT_EQ(emptyCopy->GetCount(), 0u);
    EXPECT_EQ(emptyCopy->GetFirst(), nullptr);

    // Keys 5, 1002 and 1999 share bucket 5; 6 has a bucket of its own.
    auto owned = std::make_unique<SATHashTable>();
    SATHashTable& source = *owned;
    const struct {
        uint16_t key;
        const char* path;
    } elements[] = {{5, "App.A"}, {1002, "App.B"}, {6, "App.C"}, {1999, "App.D"}};
    for (const auto& e : elements)
        source.Insert(
            new HashVal(e.key, 0x11, 0xEE, 3, static_cast<uint16_t>(e.key + 1), __CreateString(0, e.path)));
    source.Insert(new HashVal(7, 0, 0xFF, 1, 2, nullptr));

    std::unique_ptr<SATHashTable> copy(CopySATHashTable(source));
    ASSERT_EQ(copy->GetCount(), source.GetCount());
    for (uint32_t bucket = 0; bucket < 997; ++bucket) {
        const HashVal* a = source.GetBucket(bucket);
        const HashVal* b = copy->GetBucket(bucket);
        for (; a != nullptr && b != nullptr; a = a->GetNext(), b = b->GetNext()) {
            EXPECT_EQ(b->GetKey(), a->GetKey());
            EXPECT_EQ(b->GetFlags(), a->GetFlags());
            EXPECT_EQ(b->GetCheck(), a->GetCheck());
            EXPECT_EQ(b->GetArea(), a->GetArea());
            EXPECT_EQ(b->GetOffset(), a->GetOffset());
            EXPECT_EQ(PathText(b), PathText(a));
            if (a->GetPath() != nullptr) {
                EXPECT_NE(b->GetPath(), a->GetPath());
            }
        }
        EXPECT_EQ(a, nullptr) << bucket;
        EXPECT_EQ(b, nullptr) << bucket;
    }
    // The source goes first: the copy's texts are its own.
    owned.reset();
    EXPECT_EQ(PathText(copy->Find(SATKey{1002})), "App.B");
}

TEST(CompilerCollectors, SATRecordsSortByTheirThreeKeysAndKeepTheOrderOfEqualOnes) {
    int items[6];
    std::vector<SATRecord> records = {{2, 1, 1, &items[0]}, {1, 9, 9, &items[1]}, {2, 1, 0, &items[2]},
                                      {1, 9, 9, &items[3]}, {1, 2, 3, &items[4]}, {2, 0, 5, &items[5]}};
    SortSATRecords(records);
    std::vector<const void*> order;
    for (const SATRecord& r : records)
        order.push_back(r.item);
    EXPECT_EQ(order,
              (std::vector<const void*>{&items[4], &items[1], &items[3], &items[5], &items[2], &items[0]}));
}

} // namespace
