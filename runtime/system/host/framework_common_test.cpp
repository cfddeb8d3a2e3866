#include "runtime/system/host/framework_common.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_callback_facade.h"
#include "runtime/system/host/framework_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using base_test::Lines;
using system_test::CountedService;

IID Identity(uint32_t data1) {
    return IID{data1, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
}

// One object with two faces, registered under two identities as a versioned service is.
class FaceA : public ICallback {};
class FaceB : public ICallback {};
class TwoFacedService : public FaceA, public FaceB {
public:
    explicit TwoFacedService(int* deletions) : deletions_(deletions) {}
    ~TwoFacedService() override { ++*deletions_; }

private:
    int* deletions_;
};

class FrameworkCommonTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallHostServiceRegistry();
        InitHeap(); // registers the heap facade with the process-wide registry
    }
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }
    // The lines written since the last call; capturing goes on.
    std::vector<std::string> Log() {
        std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        testing::internal::CaptureStdout();
        return lines;
    }
    static int ProcessEntries() { return CFrameworkCommon::Instance()->LastIndex() + 1; }
};

TEST_F(FrameworkCommonTest, EmptyInstanceRegistryFallsBackToTheProcessWideHeapFacade) {
    ICallback* processHeap = nullptr;
    ASSERT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(IID_IHeapCallback, &processHeap), S_OK);
    ASSERT_NE(processHeap, nullptr);
    EXPECT_EQ(ElemType(processHeap), vCHeap_CallbackFacade);

    CCommon_CallbackFacade common(CFrameworkCommon::Create());
    ICallback* service = nullptr;
    EXPECT_EQ(common.QueryCallbackInterface(IID_IHeapCallback, &service), S_OK);
    EXPECT_EQ(service, processHeap);
    EXPECT_TRUE(Log().empty()) << "a hit writes nothing";
}

TEST_F(FrameworkCommonTest, MissWarnsOncePerRegistrySearchedProcessWideFirst) {
    CFrameworkCommon* instance = CFrameworkCommon::Create();
    int deletions = 0;
    instance->RegisterCallbackInterface(Identity(1), new CountedService(&deletions));
    instance->RegisterCallbackInterface(Identity(2), new CountedService(&deletions));
    CCommon_CallbackFacade common(instance);

    ICallback* service = reinterpret_cast<ICallback*>(&deletions);
    EXPECT_EQ(common.QueryCallbackInterface(Identity(0xABCDEF01), &service), E_NOINTERFACE);
    EXPECT_EQ(service, nullptr);
    service = reinterpret_cast<ICallback*>(&deletions);
    EXPECT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(Identity(0xABCDEF02), &service),
              E_NOINTERFACE);
    EXPECT_EQ(service, nullptr);

    char position[8];
    std::snprintf(position, sizeof position, "%02d", ProcessEntries());
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 3u);
    const std::string text = "PH Framework: QueryCallbackInterface failed. Unsupported interface (ID Pos:";
    EXPECT_EQ(log[0].substr(0, 2), "W ");
    EXPECT_NE(log[0].find(text + position + ", ID:0xabcdef01)"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find(text + "02, ID:0xabcdef01)"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find(text + position + ", ID:0xabcdef02)"), std::string::npos) << log[2];
}

TEST_F(FrameworkCommonTest, FiftyFirstRegistrationIsRefusedAndLogged) {
    CFrameworkCommon* registry = CFrameworkCommon::Create();
    int deletions = 0;
    std::vector<CountedService*> services;
    for (uint32_t i = 0; i < 50; ++i) {
        services.push_back(new CountedService(&deletions));
        registry->RegisterCallbackInterface(Identity(0x100 + i), services.back());
    }
    EXPECT_TRUE(Log().empty());
    CountedService refused(&deletions);
    registry->RegisterCallbackInterface(Identity(0x5EED0051), &refused);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 2), "E ");
    EXPECT_NE(log[0].find("PH Framework: RegisterCallbackInterface fail! (ID Pos:49, ID:0x5eed0051)"),
              std::string::npos)
        << log[0];
    EXPECT_EQ(registry->LastIndex(), 49);

    for (uint32_t i = 0; i < 50; ++i) {
        ICallback* service = nullptr;
        ASSERT_EQ(registry->QueryCallbackInterface(Identity(0x100 + i), &service), S_OK);
        EXPECT_EQ(service, services[i]);
    }
    ICallback* service = nullptr;
    EXPECT_EQ(registry->QueryCallbackInterface(Identity(0x5EED0051), &service), E_NOINTERFACE);
    delete registry;
    EXPECT_EQ(deletions, 50) << "the refused service stays its registrant's";
}

TEST_F(FrameworkCommonTest, FirstEntryWinsAndInstanceEntriesHideProcessWideOnes) {
    int deletions = 0;
    CFrameworkCommon* registry = CFrameworkCommon::Create();
    auto* first = new CountedService(&deletions);
    registry->RegisterCallbackInterface(Identity(7), first);
    registry->RegisterCallbackInterface(Identity(7), new CountedService(&deletions));
    auto* ownHeap = new CountedService(&deletions);
    registry->RegisterCallbackInterface(IID_IHeapCallback, ownHeap);

    ICallback* service = nullptr;
    EXPECT_EQ(registry->QueryCallbackInterface(Identity(7), &service), S_OK);
    EXPECT_EQ(service, first);
    EXPECT_EQ(registry->QueryCallbackInterface(IID_IHeapCallback, &service), S_OK);
    EXPECT_EQ(service, ownHeap);
    EXPECT_EQ(registry->QueryCallbackInterface(Identity(7), nullptr), E_FAIL);
    delete registry;
    EXPECT_EQ(deletions, 3);
}

TEST_F(FrameworkCommonTest, NullServiceIsFoundAndHandedOutAsNull) {
    CFrameworkCommon* registry = CFrameworkCommon::Create();
    registry->RegisterCallbackInterface(Identity(9), nullptr);
    ICallback* service = reinterpret_cast<ICallback*>(registry);
    EXPECT_EQ(registry->QueryCallbackInterface(Identity(9), &service), S_OK);
    EXPECT_EQ(service, nullptr);
    delete registry;
    EXPECT_TRUE(Log().empty());
}

TEST_F(FrameworkCommonTest, DestroyingTheCommonCallbackDeletesEachOwnObjectOnce) {
    int deletions = 0;
    int processDeletions = 0;
    auto* processService = new CountedService(&processDeletions);
    CFrameworkCommon::Instance()->RegisterCallbackInterface(Identity(0xC0FFEE), processService);

    CFrameworkCommon* registry = CFrameworkCommon::Create();
    auto* versioned = new TwoFacedService(&deletions);
    registry->RegisterCallbackInterface(Identity(1), static_cast<FaceA*>(versioned));
    registry->RegisterCallbackInterface(Identity(2), static_cast<FaceB*>(versioned));
    registry->RegisterCallbackInterface(Identity(3), static_cast<FaceB*>(versioned));
    registry->RegisterCallbackInterface(Identity(4), new CountedService(&deletions));
    registry->RegisterCallbackInterface(Identity(5), nullptr);
    auto* common = new CCommon_CallbackFacade(registry);
    ICallback* service = nullptr;
    EXPECT_EQ(common->QueryCallbackInterface(Identity(0xC0FFEE), &service), S_OK);
    EXPECT_EQ(service, processService);
    delete static_cast<ICallback*>(common);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(processDeletions, 0);
}

} // namespace
