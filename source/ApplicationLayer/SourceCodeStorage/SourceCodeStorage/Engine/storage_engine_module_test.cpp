#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"

#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace TavSourceCodeStorage {
namespace {

class CountingTracker final : public engine_testing::StubEntityTracker {
public:
    void ForceFullProjectRefresh() override { ++fullRefreshes; }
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

TEST(StorageEngineModule, TheFileUtilitiesAskTheOpenProjectsDirectory) {
    engine_testing::InitEngineRuntime();
    EXPECT_TRUE(FileUtility::getOpenProjectDirectory().IsEmpty());
    std::unique_ptr<Project> project(new Project("Plant", "Projects\\Plant"));
    CurrentProject = project.get();
    EXPECT_EQ(FileUtility::getOpenProjectDirectory(), CString("Projects\\Plant"));
    CurrentProject = nullptr;
}

} // namespace
} // namespace TavSourceCodeStorage
