#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations.h"

#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/object_structure_rebuild.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;

namespace {

// Tank uses A, which uses B; Mixer uses nothing.
class UnitOperations : public unit_ops_test::UnitOperationsFixture {
protected:
    UnitOperations() {
        b = AddLibrary("B");
        a = AddLibrary("A");
        a->AddLibraryReference(b);
        tank = AddApplication("Tank");
        tank->AddLibraryReference(a);
        mixer = AddApplication("Mixer");
    }

    void ClearMarks() {
        uint32_t result = 7;
        project->ApplyUnitOperationToAll(9, result);
        EXPECT_EQ(result, 0u);
    }
    // The unit counter's growth under code 12 on the unit.
    int CountReached(SourceCodeUnit* unit) {
        const uint16_t before = GetUnitCounter();
        uint32_t result = 0;
        ApplyUnitOperation(unit, 12, result);
        return static_cast<uint16_t>(GetUnitCounter() - before);
    }

    LibraryUnit* a;
    LibraryUnit* b;
    ApplicationUnit* tank;
    ApplicationUnit* mixer;
};

TEST_F(UnitOperations, APropagationReachesEachLibraryOncePerPass) {
    ClearMarks();
    EXPECT_EQ(CountReached(tank), 3);
    // Without a pass of code 9 the libraries stay marked as reached.
    EXPECT_EQ(CountReached(tank), 1);
    ClearMarks();
    EXPECT_FALSE(a->GetVisitedMark());
    EXPECT_FALSE(b->GetVisitedMark());
    EXPECT_EQ(CountReached(tank), 3);
}

TEST_F(UnitOperations, AMissingLibraryIsReported) {
    EXPECT_TRUE(CheckApplicationLibraries(tank));
    EXPECT_FALSE(CheckApplicationLibraries(a));
    a->AddLibraryReference("Ghost", CVersion(1, 0, 0));
    ClearMarks();
    uint32_t result = 0;
    ApplyUnitOperation(tank, 2, result);
    EXPECT_EQ(result, kUnitOpLibraryMissing);
    EXPECT_FALSE(CheckApplicationLibraries(tank));
}

TEST_F(UnitOperations, TheBuildMarkSpreadsOncePerGeneration) {
    MarkUnitsForBuild(tank);
    EXPECT_TRUE(tank->HasBuildMark());
    EXPECT_TRUE(a->HasBuildMark());
    EXPECT_TRUE(b->HasBuildMark());
    EXPECT_FALSE(mixer->HasBuildMark());
    project->ApplyOperationToUnits(10);
    EXPECT_FALSE(b->HasBuildMark());

    // Code 11 in the same generation marks only the unit itself.
    ClearMarks();
    uint32_t result = 0;
    ApplyUnitOperation(tank, 11, result);
    EXPECT_TRUE(tank->HasBuildMark());
    EXPECT_FALSE(a->HasBuildMark());

    MarkUnitsForBuild(tank);
    EXPECT_TRUE(b->HasBuildMark());
}

// The latest-download files are the distribution's: until it registers, a rename of them is not
// reported done.
TEST_F(UnitOperations, WithoutTheDistributionTheKeepFilesAreNotRenamed) {
    SetUnitRuntimeServices(nullptr);
    uint32_t result = 0;
    ApplyUnitOperation(tank, 14, result);
    SetUnitRuntimeServices(&runtime);
    EXPECT_EQ(result, kUnitOpFailed);
}

TEST_F(UnitOperations, ThePassesOverTheProjectChooseTheirUnitsByCode) {
    uint32_t result = 0;
    project->ApplyUnitOperationToAll(5, result);
    EXPECT_EQ(runtime.cleared, (std::vector<std::string>{"Mixer", "Tank"}));
    // Code 2 is none of the pass's codes.
    a->SetVisitedMark(true);
    project->ApplyUnitOperationToAll(2, result);
    EXPECT_TRUE(a->GetVisitedMark());
    tank->SetVisitedMark(true);
    project->ApplyUnitOperationToAll(9, result);
    EXPECT_FALSE(a->GetVisitedMark());
    EXPECT_FALSE(tank->GetVisitedMark());

    unsigned char name[] = {3, 'T', 'N', 'K'};
    tank->SetMMSIdentifier(name);
    project->ApplyOperationToApplications(20);
    EXPECT_EQ(tank->GetMMSIdentifier()[0], 0);
}

TEST_F(UnitOperations, EveryFifthSampleRecordsTheChangesOfTheNextStep) {
    for (int call = 0; call < 4; ++call) {
        project->StartChangeSample();
        project->FinishChangeSample();
    }
    EXPECT_TRUE(runtime.cleared.empty());
    EXPECT_TRUE(runtime.saved.empty());
    project->StartChangeSample();
    EXPECT_EQ(runtime.cleared, (std::vector<std::string>{"Mixer", "Tank"}));
    project->FinishChangeSample();
    EXPECT_EQ(runtime.saved, (std::vector<std::string>{"Mixer", "Tank"}));
    project->FinishChangeSample();
    EXPECT_EQ(runtime.saved.size(), 2u);
}

TEST_F(UnitOperations, TheDomainAnnouncesTheApplicationItsLibrariesAndTheSystemLibrary) {
    LibraryUnit* previous = GetSystemLib();
    auto* system = new LibraryUnit("System", "Libs");
    SetSystemLib(system);
    uint32_t result = 9;
    WriteApplicationDomain(tank, "out", 0, result);
    EXPECT_EQ(result, kUnitOpSuccess);
    EXPECT_EQ(runtime.domain,
              (std::vector<std::string>{"open out 4 0 Tank", "System", "Tank", "A", "B", "close ok"}));

    runtime.domain.clear();
    runtime.failingUnit = "B";
    WriteApplicationDomain(tank, "out", 0, result);
    EXPECT_EQ(result, kUnitOpFailed);
    EXPECT_EQ(runtime.domain.back(), "close failed");
    SetSystemLib(previous);
    delete system;
}

TEST_F(UnitOperations, LibrariesAreNotOperatedOnAsObjects) {
    uint32_t result = 5;
    ApplicationObjectOperation(a, 29, nullptr, result);
    EXPECT_EQ(result, 0u);
    ApplicationObjectOperation(tank, 21, nullptr, result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(project->GetApplication("Tank"), tank);
}

// Rebinding: instances are bound again by the request's rule.
class ObjectStructureRebuild : public unit_ops_test::UnitOperationsFixture {
protected:
    ObjectStructureRebuild() {
        std = AddLibrary("Std");
        libMotor = new FBType(Id("Motor"));
        std->InsertFBType(libMotor);
        tank = AddApplication("Tank");
        tank->AddLibraryReference(std);
        auto* main = new ReusableProgType(Id("Main"));
        tank->InsertProgType(main);
        m1 = AddFB(main, "M1", "Motor");
        tank->BuildObjectStruct(0);
    }

    LibraryUnit* std;
    FBType* libMotor;
    ApplicationUnit* tank;
    FBInst* m1;
};

TEST_F(ObjectStructureRebuild, TheRequestDecidesWhichBoundInstancesAreLookedUpAgain) {
    ASSERT_EQ(m1->GetType(), libMotor);
    // M1 is left bound to a type it does not name, as after a type of that name went away.
    auto* valve = new FBType(Id("Valve"));
    tank->InsertFBType(valve);

    struct Case {
        const char* request;
        bool rebound;
    };
    for (const Case& c : {Case{"", false}, Case{"Valve", false}, Case{"Motor", true}, Case{"*", true}}) {
        m1->SetType(valve);
        tank->RebuildObjectStruct(c.request);
        EXPECT_EQ(m1->GetType(), c.rebound ? libMotor : valve) << c.request;
    }
}

TEST_F(ObjectStructureRebuild, ALibraryRebuildReachesItsLoadedUsersAndRestoresTheActiveUnit) {
    auto* valve = new FBType(Id("Valve"));
    std->InsertFBType(valve);
    m1->SetType(valve);
    SetActiveProgramUnit(tank);
    RebuildObjectStructWithUsers(std, "Motor");
    EXPECT_EQ(m1->GetType(), libMotor);
    EXPECT_EQ(GetActiveProgramUnit(), tank);
    EXPECT_EQ(GetActiveRootModule(), tank->GetRootModule());

    // A unit without a type container changes nothing, the active unit included.
    auto* empty = new LibraryUnit("Empty", "Libs");
    project->InsertLibrary(empty);
    m1->SetType(valve);
    empty->RebuildObjectStruct("*");
    EXPECT_EQ(m1->GetType(), valve);
    EXPECT_EQ(GetActiveProgramUnit(), tank);
    m1->SetType(libMotor);
    SetActiveProgramUnit(nullptr);
}

} // namespace
