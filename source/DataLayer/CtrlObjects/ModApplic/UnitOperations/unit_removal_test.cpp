#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include "runtime/base/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;
using project_test::NamedVersions;

namespace {

class UnitRemoval : public unit_ops_test::UnitOperationsFixture {
protected:
    UnitRemoval() {
        tank = AddApplication("Tank");
        c1 = AddController("C1");
        c2 = AddController("C2");
        c1->ConnectApplication(tank);
        c2->ConnectApplication(tank);
    }

    ApplicationUnit* tank;
    ControlSystem* c1;
    ControlSystem* c2;
};

TEST_F(UnitRemoval, DeletingAnApplicationLeavesNoControllerPointingAtIt) {
    project_test::RefuseUnits({c2});
    EXPECT_FALSE(c2->GetChangeStamp().IsValid());
    ApplicationUnit* doomed = tank;
    EXPECT_EQ(project->DeleteApplication(doomed), 0);

    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(project->FirstApplication(), nullptr);
    // The permitted controller dropped its reference and was stored; the refused one was not
    // stored, but neither points at the deleted application.
    EXPECT_EQ(storage.stored, (std::vector<std::string>{"C1"}));
    EXPECT_EQ(storage.deleted, (std::vector<std::string>{"Tank"}));
    EXPECT_EQ(c1->FirstApplicationRef(), nullptr);
    ASSERT_NE(c2->FirstApplicationRef(), nullptr);
    EXPECT_EQ(c2->FirstApplicationRef()->GetTarget(), nullptr);
    EXPECT_TRUE(c2->GetChangeStamp().IsValid());
    EXPECT_EQ(storage.commits, 1);
}

TEST_F(UnitRemoval, AStorageFailureKeepsTheApplicationAndCancels) {
    storage.deleteResult = -1;
    ApplicationUnit* kept = tank;
    EXPECT_LT(project->DeleteApplication(kept), 0);
    EXPECT_EQ(kept, tank);
    EXPECT_EQ(project->FirstApplication(), tank);
    EXPECT_EQ(storage.cancels, 1);
    EXPECT_EQ(storage.commits, 0);

    storage.storeResult = -1;
    storage.deleteResult = 0;
    storage.deleted.clear();
    c2->ConnectApplication(tank);
    EXPECT_LT(project->DeleteApplication(kept), 0);
    // The first store failed: the storage was not asked to delete.
    EXPECT_TRUE(storage.deleted.empty());
    EXPECT_EQ(project->FirstApplication(), tank);
}

TEST_F(UnitRemoval, DestroyingTheActiveUnitLeavesNoneActive) {
    auto* folder = new ApplicationFolder("Root");
    project->SetRootFolder(folder);
    folder->AddItem(tank);
    SetActiveProgramUnit(tank);
    ApplicationUnit* doomed = tank;
    project->DestroyApplication(doomed);
    EXPECT_EQ(GetActiveProgramUnit(), nullptr);
    EXPECT_EQ(GetActiveRootModule(), nullptr);
    EXPECT_TRUE(folder->GetItems().empty());
    EXPECT_EQ(c1->FirstApplicationRef()->GetTarget(), nullptr);
}

TEST_F(UnitRemoval, DeletingAControllerTakesTheApplicationsBackReferencesWithIt) {
    storage.deleteResult = -1;
    ControlSystem* kept = c1;
    EXPECT_LT(project->DeleteController(kept), 0);
    EXPECT_EQ(kept, c1);
    EXPECT_FALSE(c1->GetStorageFlag());

    storage.deleteResult = 0;
    EXPECT_EQ(project->DeleteController(kept), 0);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(NamedVersions(project->GetControlSystemList()), (std::vector<std::string>{"C2 1.0-0"}));
    ASSERT_NE(tank->FirstTargetSystemRef(), nullptr);
    EXPECT_EQ(tank->FirstTargetSystemRef()->GetName(), "C2");
    EXPECT_EQ(SuccElem(tank->FirstTargetSystemRef()), nullptr);
}

TEST_F(UnitRemoval, DestroyingALibraryUnbindsItsUsersAndDropsTheirTypeReferences) {
    LibraryUnit* std = AddLibrary("Std");
    auto* motor = new FBType(Id("Motor"));
    std->InsertFBType(motor);
    tank->AddLibraryReference(std);
    auto* main = new ReusableProgType(Id("Main"));
    tank->InsertProgType(main);
    FBInst* m1 = AddFB(main, "M1", "Motor");
    auto* undefined = new FBType(Id("<Undefined>"));
    SetPlaceholderTypes(kIdClassFB, undefined, nullptr);
    tank->BuildObjectStruct(0);
    ASSERT_EQ(m1->GetType(), motor);

    LibraryUnit* doomed = std;
    storage.deleteResult = -1;
    EXPECT_LT(project->DeleteLibrary(doomed), 0);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(project->FirstLibrary(), nullptr);
    EXPECT_EQ(tank->FirstLibraryReference()->GetTarget(), nullptr);
    EXPECT_EQ(m1->GetType(), undefined);
    SetPlaceholderTypes(kIdClassFB, nullptr, nullptr);
    delete undefined;
}

TEST_F(UnitRemoval, SetAsideLibrariesThatUseEachOtherGoWithoutDanglingReferences) {
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    b->AddLibraryReference(a);
    tank->AddLibraryReference(b);
    project->SetAsideLibraries();
    EXPECT_EQ(project->FirstLibrary(), nullptr);
    EXPECT_TRUE(project->HasSetAsideLibraries());

    // The read takes B back by its identity; A is left over.
    const GUID guid = b->GetIdentityGUID();
    TakeOut(b);
    project->InsertLibrary(b);
    project->SetAsideLibrary(GUID{}); // nothing of that identity
    project->DeleteSetAsideLibraries();
    EXPECT_FALSE(project->HasSetAsideLibraries());
    EXPECT_EQ(b->FirstLibraryReference()->GetTarget(), nullptr);
    EXPECT_EQ(tank->FirstLibraryReference()->GetTarget(), b);

    // Set aside by identity, then destroyed together with what refers to it.
    project->SetAsideLibrary(guid);
    EXPECT_EQ(project->FirstLibrary(), nullptr);
    project->DeleteSetAsideLibraries();
    EXPECT_EQ(tank->FirstLibraryReference()->GetTarget(), nullptr);
}

TEST_F(UnitRemoval, ClearingLeavesAnUnnamedEmptyProjectWithTheHardwareLibrariesSetAside) {
    HWLibraryUnit* io = AddHWLibrary("IO");
    io->SetOverriddenState(1);
    io->SetWrongEntries(2);
    io->SetStorageFlag(true);
    LibraryUnit* std = AddLibrary("Std");
    std->SetState(kUnitClosed);
    SetActiveProgramUnit(tank);

    struct Case {
        bool destroysLibraries;
        size_t librariesLeft;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        storage.clearDestroysLibraries = c.destroysLibraries;
        project->Clear();
        EXPECT_EQ(project->GetName(), "");
        EXPECT_EQ(project->GetIdentityGUID(), GUID{});
        EXPECT_EQ(project->FirstApplication(), nullptr);
        EXPECT_EQ(project->FirstControlSystem(), nullptr);
        EXPECT_EQ(project->FirstHWLibrary(), nullptr);
        EXPECT_EQ(GetActiveProgramUnit(), nullptr);
        EXPECT_EQ(NamedVersions(project->GetLibraryList()).size(), c.librariesLeft);
    }
    ASSERT_EQ(First(project->HWLibrariesOutOfUse()), io);
    EXPECT_EQ(io->GetOverriddenState(), 0);
    EXPECT_EQ(io->GetWrongEntries(), 0);
    EXPECT_FALSE(io->GetStorageFlag());
    project->DeleteTakenOutHWLibrary(io);
    EXPECT_EQ(First(project->HWLibrariesOutOfUse()), nullptr);
}

} // namespace
