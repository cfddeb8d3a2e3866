// The unit and type change trackers: what they record, and how their write-back goes through one
// transaction that the first failure cancels.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

struct TypeDeleter {
    void operator()(ObjType* type) const { delete type; }
};
// A function-block type, as a type of a unit is.
std::unique_ptr<ObjType, TypeDeleter> NewType(const char* name, SourceCodeUnit* unit) {
    std::unique_ptr<ObjType, TypeDeleter> type(new FBType(engine_testing::Id(name)));
    type->SetOwningUnit(unit);
    return type;
}

// Writes by recording; the unit named in failOn fails.
class TrackerWritingCore final : public SourceStorageCore {
public:
    std::vector<std::string> written;
    std::string failOn;

    void Write(FileOrganizationUnit* unit, bool) override { Record(unit->GetName().str()); }
    void Write(ObjType* type) override { Record(type->GetName().str()); }
    void RefreshPOUType(ObjType* type) override { written.push_back("refresh " + type->GetName().str()); }
    using SourceStorageCore::Write;

private:
    void Record(const std::string& name) {
        if (name == failOn)
            throw SourceError(E_ACCESSDENIED, kIdsSourceWrite, __FILE__, "Test::Write", __LINE__,
                              CString(name.c_str()), CString("refused"), false);
        written.push_back(name);
    }
};

class ChangeTrackers : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        SCFOUChangeTracker::SetStorageCore(&core);
        platform().calls.clear();
    }
    void TearDown() override {
        SCFOUChangeTracker::Instance().Stop();
        SCTypeChangeTracker::Instance().Stop();
        SCFOUChangeTracker::SetStorageCore(nullptr);
        CurrentProject = nullptr;
        SetSystemLib(nullptr);
    }
    backend_testing::FakeStorage& platform() { return engine_testing::ProgramStorage(); }
    int Calls(const char* name) {
        return static_cast<int>(std::count(platform().calls.begin(), platform().calls.end(), name));
    }

    TrackerWritingCore core;
    std::unique_ptr<ApplicationUnit> first{new ApplicationUnit("First", "")};
    std::unique_ptr<ApplicationUnit> second{new ApplicationUnit("Second", "")};
    std::unique_ptr<ApplicationUnit> third{new ApplicationUnit("Third", "")};
};

TEST_F(ChangeTrackers, AUnitIsRecordedOnceAndOnlyWhileTracking) {
    SCFOUChangeTracker& tracker = SCFOUChangeTracker::Instance();
    tracker.Track(first.get());
    EXPECT_EQ(tracker.RecordedCount(), 0u);
    tracker.Start();
    tracker.Track(first.get());
    tracker.Track(first.get());
    std::unique_ptr<LibraryUnit> system(new LibraryUnit("System", ""));
    system->SetSystemLibrary(true);
    tracker.Track(system.get());
    EXPECT_EQ(tracker.RecordedCount(), 1u);
    EXPECT_EQ(tracker.WriteChanged(false), S_OK);
    EXPECT_EQ(core.written, std::vector<std::string>{"First"});
    EXPECT_EQ(tracker.RecordedCount(), 0u);
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_EQ(Calls("CreateTransaction"), 1);
    EXPECT_EQ(Calls("CommitTransaction"), 1);
}

TEST_F(ChangeTrackers, AProjectOpenWithoutReservationsWritesNothing) {
    std::unique_ptr<Project> project(new Project("Plant", ""));
    CurrentProject = project.get();
    for (int32_t mode : {1, 2}) {
        project->SetProjectIdentity(mode, "", GUID{}, 0);
        SCFOUChangeTracker& tracker = SCFOUChangeTracker::Instance();
        tracker.Start();
        tracker.Track(first.get());
        EXPECT_EQ(tracker.WriteChanged(true), S_OK);
        EXPECT_EQ(tracker.RecordedCount(), 0u);
    }
    EXPECT_TRUE(core.written.empty());
    EXPECT_EQ(Calls("CreateTransaction"), 0);
}

TEST_F(ChangeTrackers, TheFirstFailedWriteEndsTheLoopAndCancelsTheTransaction) {
    SCFOUChangeTracker& tracker = SCFOUChangeTracker::Instance();
    tracker.Start();
    for (ApplicationUnit* unit : {first.get(), second.get(), third.get()})
        tracker.Track(unit);
    // Units are written in address order: the one in the middle fails.
    std::vector<ApplicationUnit*> order{first.get(), second.get(), third.get()};
    std::sort(order.begin(), order.end());
    core.failOn = order[1]->GetName().str();
    backend_testing::MessageBoxes().clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(tracker.WriteChanged(false), E_ACCESSDENIED);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(core.written, std::vector<std::string>{order[0]->GetName().str()});
    EXPECT_EQ(backend_testing::MessageBoxes().size(), 1u);
    EXPECT_EQ(tracker.RecordedCount(), 0u);
    EXPECT_EQ(Calls("CancelTransaction"), 1);
    EXPECT_EQ(Calls("CommitTransaction"), 0);
}

TEST_F(ChangeTrackers, TheAskingWriteTakesOnlyUnitsReservedByTheUser) {
    SCFOUChangeTracker& tracker = SCFOUChangeTracker::Instance();
    first->SetReservationState(ReservedByMe);
    second->SetReservationState(NotReserved);
    third->SetReservationState(ReservedByOther);
    platform().answers["GetState"] = E_FAIL; // the refresh keeps what the units know
    for (bool asking : {true, false}) {
        core.written.clear();
        tracker.Start();
        for (ApplicationUnit* unit : {first.get(), second.get(), third.get()})
            tracker.Track(unit);
        testing::internal::CaptureStdout();
        EXPECT_EQ(tracker.WriteChanged(asking), S_OK);
        testing::internal::GetCapturedStdout();
        std::sort(core.written.begin(), core.written.end());
        const std::vector<std::string> expected =
            asking ? std::vector<std::string>{"First"} : std::vector<std::string>{"First", "Second"};
        EXPECT_EQ(core.written, expected) << asking;
    }
    platform().answers.erase("GetState");
}

TEST_F(ChangeTrackers, ATypeCountsOnlyWithAUnitThatIsNotTheSystemLibrary) {
    SCTypeChangeTracker& tracker = SCTypeChangeTracker::Instance();
    std::unique_ptr<LibraryUnit> system(new LibraryUnit("System", ""));
    SetSystemLib(system.get());
    auto loose = NewType("Loose", nullptr);
    auto builtIn = NewType("BuiltIn", system.get());
    auto own = NewType("Own", first.get());

    tracker.TrackType(own.get());
    EXPECT_FALSE(tracker.HasChanges()) << "not tracking";
    tracker.Start();
    tracker.TrackType(loose.get());
    tracker.TrackType(builtIn.get());
    EXPECT_FALSE(tracker.HasChanges());
    EXPECT_EQ(tracker.RecordedCount(), 0u);
    tracker.TrackType(own.get());
    EXPECT_TRUE(tracker.HasChanges());
    EXPECT_TRUE(tracker.UntrackType(own.get()));
    EXPECT_FALSE(tracker.UntrackType(own.get()));
    EXPECT_FALSE(tracker.UntrackType(nullptr));
    EXPECT_FALSE(tracker.HasChanges());

    tracker.TrackType(own.get());
    tracker.Suspend();
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_EQ(tracker.RecordedCount(), 1u) << "suspending keeps what was recorded";
    EXPECT_EQ(SCTypeChangeTrackerWrapper::GetSCTypeChangeTracker(), &tracker);
    EXPECT_EQ(tracker.WriteChanged(false), S_OK);
    EXPECT_EQ(core.written, (std::vector<std::string>{"refresh Own", "Own"}));
    EXPECT_FALSE(tracker.HasChanges());
}

TEST_F(ChangeTrackers, ATypeWriteThatFailsLeavesItsMessage) {
    SCTypeChangeTracker& tracker = SCTypeChangeTracker::Instance();
    auto own = NewType("Own", first.get());
    tracker.Start();
    tracker.TrackType(own.get());
    core.failOn = "Own";
    testing::internal::CaptureStdout();
    EXPECT_EQ(tracker.WriteChanged(false), E_ACCESSDENIED);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(tracker.GetMessage(), CString("refused"));
    EXPECT_EQ(Calls("CancelTransaction"), 1);
    tracker.Stop();
    EXPECT_TRUE(tracker.GetMessage().IsEmpty());
}

TEST_F(ChangeTrackers, TypesOfUnitsTheUserHoldsNeedNoDialog) {
    SCTypeChangeTracker& tracker = SCTypeChangeTracker::Instance();
    EXPECT_TRUE(tracker.ReserveChanged()) << "nothing recorded";
    auto own = NewType("Own", first.get());
    auto other = NewType("Other", first.get());
    tracker.Start();
    tracker.TrackType(own.get());
    tracker.TrackType(other.get());
    first->SetReservationState(ReservedByMe);
    platform().reservationBits = 1;
    backend_testing::MessageBoxes().clear();
    EXPECT_TRUE(tracker.ReserveChanged());
    EXPECT_TRUE(backend_testing::MessageBoxes().empty());
    platform().reservationBits = 0;
}

} // namespace
} // namespace TavSourceCodeStorage
