#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_engine_module.h"

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/sc_entity_tracker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TavSourceCodeStorage {
namespace {

class CountingTracker final : public ISCEntityTracker {
public:
    void Enable() override {}
    void Disable() override {}
    bool IsEnabled() override { return true; }
    void ForceFullProjectRefresh() override { ++fullRefreshes; }
    void DumpDirtyTable(const CString&) override {}
    void RemoveTracking(IReservable*) override {}
    int fullRefreshes = 0;
};

TEST(StorageEngineModule, TheSchemaIsCarriedAsResource701) {
    engine_testing::InitEngineRuntime();
    uint32_t size = 0;
    const void* data = LoadResourceData("XML_SCHEMA", 701, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, std::strlen(SourceCodeSchemaText()));
    EXPECT_NE(std::string(SourceCodeSchemaText()).find("targetNamespace=\"TavSourceCodeSchema3_0\""),
              std::string::npos);
}

TEST(StorageEngineModule, AFailedCommitOfTheProgramsStorageForcesAFullRefresh) {
    engine_testing::InitEngineRuntime();
    CountingTracker tracker;
    SCEntityTracker::SetInstance(&tracker);
    backend_testing::FakeStorage& platform = engine_testing::ProgramStorage();
    platform.answers["CommitTransaction"] = E_FAIL;
    CStorageInterface& storage = CStorageInterface::Instance();
    ASSERT_EQ(storage.CreateTransaction(), S_OK);
    EXPECT_LT(storage.CommitTransaction(), 0);
    EXPECT_EQ(tracker.fullRefreshes, 1);
    platform.answers.erase("CommitTransaction");
    SCEntityTracker::SetInstance(nullptr);
}

} // namespace
} // namespace TavSourceCodeStorage
