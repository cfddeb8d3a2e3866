// The entity tracker over a tracking service of the test's own: what it asks the service, and how it
// answers when the service fails or is unreachable.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/tav_pro_entity_tracker.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

class FakeTrackingService final : public INyEntityTracker {
public:
    std::vector<std::string> calls;
    std::map<std::string, HRESULT> answers;
    int32_t changed = 0, removed = 0, anything = 0;
    std::u16string printedTo;
    int refs = 0;

    HRESULT QueryInterface(const IID&, void** out) override {
        *out = this;
        ++refs;
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT SetupTracker() override { return Call("SetupTracker"); }
    HRESULT Track(const GUID&) override { return Call("Track"); }
    HRESULT IsDirty(const GUID&, int32_t* a, int32_t* b) override {
        *a = changed;
        *b = removed;
        return Call("IsDirty");
    }
    HRESULT IsAnythingDirty(int32_t* dirty) override {
        *dirty = anything;
        return Call("IsAnythingDirty");
    }
    HRESULT SetClean(const GUID&) override { return Call("SetClean"); }
    HRESULT SetAllClean() override { return Call("SetAllClean"); }
    HRESULT PrintDirtyList(const std::u16string& file) override {
        printedTo = file;
        return Call("PrintDirtyList");
    }

private:
    HRESULT Call(const char* name) {
        calls.push_back(name);
        auto it = answers.find(name);
        return it == answers.end() ? S_OK : it->second;
    }
};

FakeTrackingService* gService = nullptr;
HRESULT gFetchResult = S_OK;

HRESULT FetchFakeService(INyEntityTracker** out) {
    if (FAILED(gFetchResult)) {
        *out = nullptr;
        return gFetchResult;
    }
    gService->AddRef();
    *out = gService;
    return S_OK;
}

class EntityTracker : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        gService = &service;
        gFetchResult = S_OK;
    }
    void TearDown() override {
        EXPECT_EQ(service.refs, 0) << "the service is released by every operation";
        gService = nullptr;
    }
    // Set up and switched on.
    void Connect() {
        tracker.SetupTracker();
        tracker.Enable();
        service.calls.clear();
    }

    FakeTrackingService service;
    TavProEntityTracker tracker{FetchFakeService};
    std::unique_ptr<LibraryUnit> pumps{new LibraryUnit("Pumps", "")};
};

TEST_F(EntityTracker, ANewTrackerAnswersDirtyWithoutAskingTheService) {
    EXPECT_TRUE(tracker.IsConnectionFailure());
    EXPECT_FALSE(tracker.IsEnabled());
    EXPECT_TRUE(tracker.IsAnythingDirty());
    bool changed = false, removed = false;
    tracker.IsDirty(pumps.get(), changed, removed);
    EXPECT_TRUE(changed && removed);
    tracker.TrackEntity(pumps.get());
    tracker.SetClean(pumps.get());
    tracker.SetAllClean();
    tracker.DumpDirtyTable("EntityTrackerDiagnostics.txt");
    EXPECT_TRUE(service.calls.empty());
    EXPECT_FALSE(pumps->IsTracked());
}

TEST_F(EntityTracker, AfterSetUpTheServiceDecidesOnlyOnceTheTrackerIsEnabled) {
    tracker.SetupTracker();
    EXPECT_FALSE(tracker.IsConnectionFailure());
    bool changed = false, removed = false;
    tracker.IsDirty(pumps.get(), changed, removed);
    EXPECT_TRUE(changed && removed);
    tracker.SetClean(pumps.get());
    EXPECT_EQ(service.calls, std::vector<std::string>{"SetupTracker"});

    tracker.Enable();
    tracker.IsDirty(pumps.get(), changed, removed);
    EXPECT_FALSE(changed || removed);
    service.changed = 1;
    tracker.IsDirty(pumps.get(), changed, removed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(tracker.IsAnythingDirty());
    service.anything = 7;
    EXPECT_TRUE(tracker.IsAnythingDirty());
    tracker.SetClean(pumps.get());
    EXPECT_EQ(service.calls.back(), "SetClean");
}

TEST_F(EntityTracker, TrackingWorksWhileDisabledAndMarksTheEntityFirst) {
    tracker.SetupTracker();
    service.answers["Track"] = E_FAIL;
    testing::internal::CaptureStdout();
    tracker.TrackEntity(pumps.get());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(pumps->IsTracked()) << "marked before the service was asked";
    EXPECT_EQ(service.calls.back(), "Track");
    EXPECT_NE(log.find("Error in TavProEntityTracker::TrackEntity for entity Pumps. Error code: 80004005."),
              std::string::npos)
        << log;
    tracker.RemoveTracking(static_cast<IReservable*>(pumps.get()));
    EXPECT_FALSE(pumps->IsTracked());

    tracker.SetTrackEntityEnabled(false);
    service.calls.clear();
    tracker.TrackEntity(pumps.get());
    tracker.SetCleanAndTrackEntity(pumps.get());
    EXPECT_TRUE(service.calls.empty()) << "disabled: no clean mark, tracking switched off";
}

TEST_F(EntityTracker, AFailedRefreshDistrustsTheServiceUntilAFullOne) {
    Connect();
    testing::internal::CaptureStdout();
    tracker.FullRefreshPerformed();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Entity Tracker enabled"), std::string::npos);
    EXPECT_FALSE(tracker.IsAnythingDirty());

    testing::internal::CaptureStdout();
    tracker.ForceFullProjectRefresh();
    EXPECT_TRUE(tracker.IsAnythingDirty());
    tracker.FullRefreshPerformed();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Full project referesh required."), std::string::npos);
    EXPECT_NE(log.find("Entity Tracker enabled after forced full project refresh."), std::string::npos);
    EXPECT_FALSE(tracker.IsAnythingDirty());
}

TEST_F(EntityTracker, TheCentralStoragesCodesForALostConnectionSwitchTheTrackerOff) {
    struct Case {
        HRESULT code;
        bool lost;
    };
    const Case kCases[] = {{static_cast<HRESULT>(0x8ABB45C3u), true},
                           {static_cast<HRESULT>(0x8ABB45C4u), true},
                           {NY_E_DISCONNECTED, true},
                           {E_FAIL, false},
                           {NY_E_BUSY, false}};
    for (const Case& c : kCases) {
        Connect();
        service.answers["SetClean"] = c.code;
        testing::internal::CaptureStdout();
        tracker.SetClean(pumps.get());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(tracker.IsConnectionFailure(), c.lost) << std::hex << c.code;
        service.calls.clear();
        tracker.TrackEntity(pumps.get());
        EXPECT_EQ(service.calls.empty(), c.lost) << std::hex << c.code;
        service.answers.clear();
    }
}

TEST_F(EntityTracker, AfterAFailedDirtyQueryTheMarksStayQuietAndEverythingIsDirty) {
    Connect();
    service.answers["IsDirty"] = E_FAIL;
    service.answers["SetClean"] = E_FAIL;
    testing::internal::CaptureStdout();
    bool changed = false, removed = false;
    tracker.IsDirty(pumps.get(), changed, removed);
    EXPECT_TRUE(changed && removed);
    tracker.SetClean(pumps.get());
    tracker.SetClean(pumps.get());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Error in TavProEntityTracker::IsDirty for entity Pumps"), 1);
    EXPECT_EQ(Count(log, "SetClean"), 0) << log;
    EXPECT_TRUE(tracker.IsAnythingDirty()) << "untrusted until set up again";
    EXPECT_EQ(service.calls, (std::vector<std::string>{"IsDirty", "SetClean", "SetClean"}));

    service.answers.clear();
    Connect();
    EXPECT_FALSE(tracker.IsAnythingDirty());
}

TEST_F(EntityTracker, AServiceThatCannotBeFetchedLeavesEverythingDirty) {
    Connect();
    gFetchResult = E_FAIL;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(tracker.IsAnythingDirty());
    tracker.SetupTracker();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Failed to retreive reference to Entity Tracker interface. Error code: 80004005."),
              2);
    EXPECT_TRUE(tracker.IsConnectionFailure());
}

TEST_F(EntityTracker, TheDirtyListGoesIntoTheLogFilesFolder) {
    const char* before = std::getenv("LogFilesDir");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("LogFilesDir", "/var/tavrin/logs", 1);
    Connect();
    tracker.DumpDirtyTable("EntityTrackerDiagnostics.txt");
    EXPECT_EQ(Utf16ToAnsi(service.printedTo), "/var/tavrin/logs/EntityTrackerDiagnostics.txt");
    if (before != nullptr)
        ::setenv("LogFilesDir", kept.c_str(), 1);
    else
        ::unsetenv("LogFilesDir");
}

} // namespace
} // namespace TavSourceCodeStorage
