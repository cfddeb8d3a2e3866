// Renaming and copying units in a project whose units refer to each other: every reference, binding
// and list order is checked afterwards.

#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/reference_maintenance.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using pou_test::Id;
using project_test::NamedVersions;

namespace {

// Std 1.0-0 holds Motor; Std 2.0-0 is another version of it. Extra uses Std 1.0-0 (its Pump holds a
// Motor). Tank uses Std 1.0-0 and Extra (its program Main holds a Motor) and runs on C1 and C2; Mixer
// uses Std 2.0-0 and runs on C3.
class RenameProject : public unit_ops_test::UnitOperationsFixture {
protected:
    RenameProject() {
        std1 = AddLibrary("Std", CVersion(1, 0, 0));
        motor = new FBType(Id("Motor"));
        std1->InsertFBType(motor);
        std2 = AddLibrary("Std", CVersion(2, 0, 0));
        extra = AddLibrary("Extra");
        extra->AddLibraryReference(std1);
        auto* pump = new FBType(Id("Pump"));
        extra->InsertFBType(pump);
        inExtra = AddFB(pump, "M", "Motor");

        tank = AddApplication("Tank");
        tank->AddLibraryReference(std1);
        tank->AddLibraryReference(extra);
        auto* main = new ReusableProgType(Id("Main"));
        tank->InsertProgType(main);
        inTank = AddFB(main, "M1", "Motor");
        mixer = AddApplication("Mixer");
        mixer->AddLibraryReference(std2);

        c1 = AddController("C1");
        c2 = AddController("C2");
        c3 = AddController("C3");
        c1->ConnectApplication(tank);
        c2->ConnectApplication(tank);
        c3->ConnectApplication(mixer);
        extra->BuildObjectStruct(0);
        tank->BuildObjectStruct(0);
    }

    static std::string VersionText(const CVersion& v) {
        return (v.GetMajorText() + "." + v.GetMinorText() + "-" + v.GetBuildText()).str();
    }
    // The unit's library references: name, version, fixed flag and target.
    static std::vector<std::string> LibraryRefs(const SourceCodeUnit& unit) {
        std::vector<std::string> refs;
        for (LibraryRef* r = unit.FirstLibraryReference(); r != nullptr;
             r = static_cast<LibraryRef*>(SuccElem(r)))
            refs.push_back(r->GetName().str() + " " + VersionText(r->GetVersion()) +
                           (r->IsVersionFixed() ? " fixed" : "") + " -> " +
                           (r->GetTarget() ? r->GetTarget()->GetNamedVersion().str() : "none"));
        return refs;
    }
    static std::vector<std::string> ApplicationRefs(const ControlSystem& controller) {
        std::vector<std::string> refs;
        for (FOURef* r = controller.FirstApplicationRef(); r != nullptr;
             r = static_cast<FOURef*>(SuccElem(r)))
            refs.push_back(r->GetName().str() + (r->IsVersionFixed() ? " fixed" : "") + " -> " +
                           (r->GetTarget() ? r->GetTarget()->GetName().str() : "none"));
        return refs;
    }
    static std::vector<std::string> TargetSystems(const ApplicationUnit& application) {
        std::vector<std::string> refs;
        for (FOURef* r = application.FirstTargetSystemRef(); r != nullptr;
             r = static_cast<FOURef*>(SuccElem(r)))
            refs.push_back(r->GetName().str() + " -> " +
                           (r->GetTarget() ? r->GetTarget()->GetName().str() : "none"));
        return refs;
    }
    bool HasEvent(const std::string& event) const {
        return std::find(neighbours.events.begin(), neighbours.events.end(), event) !=
               neighbours.events.end();
    }

    LibraryUnit* std1;
    LibraryUnit* std2;
    LibraryUnit* extra;
    FBType* motor;
    FBInst* inExtra;
    FBInst* inTank;
    ApplicationUnit* tank;
    ApplicationUnit* mixer;
    ControlSystem* c1;
    ControlSystem* c2;
    ControlSystem* c3;
};

TEST_F(RenameProject, RenamingALibraryMovesEveryReferenceToItsVersionAndKeepsTheBindings) {
    ASSERT_EQ(inTank->GetType(), motor);
    ASSERT_EQ(inExtra->GetType(), motor);
    const int32_t count = std1->GetReferenceCount();
    bool cancelled = true;
    std1->Rename("Base", cancelled);

    EXPECT_FALSE(cancelled);
    EXPECT_EQ(LibraryRefs(*tank), (std::vector<std::string>{"Base 1.0-0 fixed -> Base 1.0-0",
                                                            "Extra 1.0-0 fixed -> Extra 1.0-0"}));
    EXPECT_EQ(LibraryRefs(*extra), (std::vector<std::string>{"Base 1.0-0 fixed -> Base 1.0-0"}));
    // Another version of the library is not the renamed one.
    EXPECT_EQ(LibraryRefs(*mixer), (std::vector<std::string>{"Std 2.0-0 fixed -> Std 2.0-0"}));
    EXPECT_EQ(std1->GetReferenceCount(), count);
    EXPECT_EQ(inTank->GetType(), motor);
    EXPECT_EQ(inExtra->GetType(), motor);
    EXPECT_EQ(NamedVersions(project->GetLibraryList()),
              (std::vector<std::string>{"Base 1.0-0", "Extra 1.0-0", "Std 2.0-0"}));
    // The renamed library is found under its new name by the units that use it.
    EXPECT_EQ(tank->FindObjType(Id("Motor"), kIdClassFB, false), motor);
}

TEST_F(RenameProject, RenamingAnApplicationMovesControllerReferencesAndRefusedControllersDropIt) {
    project_test::RefuseUnits({c2});
    bool cancelled = true;
    tank->Rename("Boiler", cancelled);

    EXPECT_FALSE(cancelled);
    EXPECT_EQ(tank->GetName(), "Boiler");
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"Boiler fixed -> Boiler"}));
    EXPECT_EQ(ApplicationRefs(*c2), (std::vector<std::string>{"Tank fixed -> none"}));
    EXPECT_EQ(ApplicationRefs(*c3), (std::vector<std::string>{"Mixer fixed -> Mixer"}));
    EXPECT_EQ(TargetSystems(*tank), (std::vector<std::string>{"C1 -> C1"}));
    EXPECT_EQ(NamedVersions(project->GetApplicationList()),
              (std::vector<std::string>{"Boiler 1.0-0", "Mixer 1.0-0"}));
    EXPECT_TRUE(HasEvent("tasks Tank->Boiler"));
    EXPECT_TRUE(HasEvent("unbind Tank in C2"));
    EXPECT_TRUE(HasEvent("access C1: Tank->Boiler"));
    EXPECT_FALSE(HasEvent("access C2: Tank->Boiler"));
    // The libraries stay bound and the program's instance with them.
    EXPECT_EQ(LibraryRefs(*tank),
              (std::vector<std::string>{"Extra 1.0-0 fixed -> Extra 1.0-0", "Std 1.0-0 fixed -> Std 1.0-0"}));
    EXPECT_EQ(inTank->GetType(), motor);
}

TEST_F(RenameProject, OnlyAnotherNameRenamesAndACaseChangeCounts) {
    struct Case {
        const char* name;
        bool renamed;
    };
    for (const Case& c : {Case{"Tank", false}, Case{"TANK", true}}) {
        neighbours.events.clear();
        bool cancelled = true;
        tank->Rename(c.name, cancelled);
        EXPECT_FALSE(cancelled) << c.name;
        EXPECT_EQ(HasEvent(std::string("tasks Tank->") + c.name), c.renamed) << c.name;
        EXPECT_EQ(tank->GetName(), c.name);
    }
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"TANK fixed -> TANK"}));
}

TEST_F(RenameProject, RenamingAControllerMovesTheApplicationsBackReferences) {
    bool cancelled = true;
    c1->Rename("A1", cancelled);
    EXPECT_EQ(TargetSystems(*tank), (std::vector<std::string>{"A1 -> A1", "C2 -> C2"}));
    EXPECT_EQ(NamedVersions(project->GetControlSystemList()),
              (std::vector<std::string>{"A1 1.0-0", "C2 1.0-0", "C3 1.0-0"}));
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"Tank fixed -> Tank"}));
}

TEST_F(RenameProject, TheOpenInterfaceRenameAnswersWhetherItWasCancelled) {
    EXPECT_TRUE(tank->RenameForOpenInterface("Boiler"));
    EXPECT_EQ(tank->GetName(), "Boiler");
    // The project renames nothing, so the prompt's answer stands.
    neighbours.promptCancelled = true;
    EXPECT_FALSE(project->RenameForOpenInterface("Other"));
    EXPECT_EQ(project->GetName(), "Plant");
}

TEST_F(RenameProject, AHardwareLibraryRenameMovesTheControllersReferencesWhenItHoldsTypes) {
    HWLibraryUnit* io = AddHWLibrary("IO");
    c1->AddHWLibraryReference(io);
    bool cancelled = true;
    io->Rename("Field", cancelled);
    // Without hardware types nothing refers to the library by type: the references stay.
    EXPECT_EQ(c1->FirstHWLibraryRef()->GetName(), "IO");
    EXPECT_EQ(io->GetName(), "Field");
}

TEST_F(RenameProject, UpdateHelpersFollowAStoredRename) {
    EXPECT_EQ(UpdateLibraryReferences(*project, "Std", CVersion(1, 0, 0), "Core", CVersion(1, 1, 0)), 2);
    EXPECT_EQ(LibraryRefs(*extra), (std::vector<std::string>{"Core 1.1-0 fixed -> Std 1.0-0"}));
    EXPECT_EQ(UpdateTargetSystemReferences(*project, "C2", CVersion(), "C7", CVersion()), 1);
    EXPECT_EQ(TargetSystems(*tank), (std::vector<std::string>{"C1 -> C1", "C7 -> C2"}));
    project_test::RefuseUnits({c2});
    EXPECT_EQ(UpdateApplicationReferences(*project, "Tank", CVersion(), "Boiler", CVersion()), 1);
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"Boiler fixed -> Tank"}));
    EXPECT_EQ(ApplicationRefs(*c2), (std::vector<std::string>{"Tank fixed -> none"}));
}

TEST_F(RenameProject, CopyingAnApplicationWritesAFreshCloneAndLeavesTheSourceAsItWas) {
    const GUID guid = tank->GetIdentityGUID();
    const int32_t count = std1->GetReferenceCount();
    bool failed = true;
    tank->SaveCopy("TankCopy", "Copies", failed);

    EXPECT_FALSE(failed);
    ASSERT_EQ(storage.written.size(), 1u);
    const unit_ops_test::WrittenUnit& copy = storage.written[0];
    EXPECT_EQ(copy.name, "TankCopy");
    EXPECT_EQ(copy.folder, "Copies");
    EXPECT_NE(copy.guid, guid);
    EXPECT_TRUE(copy.hasRoot);
    EXPECT_EQ(copy.libraryRefs, (std::vector<std::string>{"Extra bound", "Std bound"}));
    // The source is unchanged and the copy gave back what it counted.
    EXPECT_EQ(tank->GetName(), "Tank");
    EXPECT_EQ(tank->GetIdentityGUID(), guid);
    EXPECT_EQ(std1->GetReferenceCount(), count);
    EXPECT_EQ(NamedVersions(project->GetApplicationList()),
              (std::vector<std::string>{"Mixer 1.0-0", "Tank 1.0-0"}));
    EXPECT_EQ(inTank->GetType(), motor);
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"Tank fixed -> Tank"}));

    storage.writeResult = -1;
    tank->SaveCopy("Again", "Copies", failed);
    EXPECT_TRUE(failed);
}

TEST_F(RenameProject, ALibraryCopyIsVersionOneWithANewIdentity) {
    bool failed = true;
    std2->SaveCopy("StdCopy", "Copies", failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(storage.written.size(), 1u);
    EXPECT_EQ(storage.written[0].version, CVersion(1, 0, 0));
    EXPECT_NE(storage.written[0].guid, std2->GetIdentityGUID());
    EXPECT_EQ(std2->GetVersion(), CVersion(2, 0, 0));
}

TEST_F(RenameProject, AControllerCopyIsWrittenWithNewIdentitiesAndRestored) {
    const GUID guid = c1->GetIdentityGUID();
    const GUID secondary = c1->GetSecondaryGUID();
    bool failed = true;
    c1->SaveCopy("C1Copy", "Copies", failed);
    ASSERT_EQ(storage.written.size(), 1u);
    EXPECT_EQ(storage.written[0].name, "C1Copy");
    EXPECT_NE(storage.written[0].guid, guid);
    EXPECT_EQ(c1->GetName(), "C1");
    EXPECT_EQ(c1->GetDirectory(), "Ctrl");
    EXPECT_EQ(c1->GetIdentityGUID(), guid);
    EXPECT_EQ(c1->GetSecondaryGUID(), secondary);
    EXPECT_EQ(neighbours.events, (std::vector<std::string>{"new guids C1Copy", "old guids C1"}));
}

TEST_F(RenameProject, SortingOrdersNamesNaturallyAndApplicationsByKind) {
    AddLibrary("Lib10");
    LibraryUnit* lib2 = AddLibrary("Lib2", CVersion(2, 0, 0));
    AddLibrary("Lib2", CVersion(1, 0, 0));
    lib2->SetName("Lib2");
    project->SortLibraries();
    EXPECT_EQ(NamedVersions(project->GetLibraryList()),
              (std::vector<std::string>{"Extra 1.0-0", "Lib2 1.0-0", "Lib2 2.0-0", "Lib10 1.0-0", "Std 1.0-0",
                                        "Std 2.0-0"}));

    ApplicationUnit* cta = AddApplication("CTA");
    ApplicationUnit* vmt = AddApplication("VMT_C1");
    ApplicationUnit* z = AddApplication("Z");
    cta->SetAppType(kAppTypeCompilerTest);
    vmt->SetAppType(kAppTypeVMTest);
    (void)z;
    project->SortApplications();
    EXPECT_EQ(
        NamedVersions(project->GetApplicationList()),
        (std::vector<std::string>{"Mixer 1.0-0", "Tank 1.0-0", "Z 1.0-0", "VMT_C1 1.0-0", "CTA 1.0-0"}));
}

// The user's rename asks, shows the affected units, reserves them and renames model and storage.
class InteractiveRename : public RenameProject {
protected:
    unit_ops_test::FakeRenameDialogs dialogs;
};

TEST_F(InteractiveRename, AnApplicationIsAskedForShownAndReservedBeforeItIsRenamed) {
    bool cancelled = true;
    tank->ChangeName("TANK", cancelled);
    EXPECT_FALSE(cancelled);
    // The case change runs every step; C1 and C2 are affected.
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"ask 10270", "dialog 2", "reserve 2 asking"}));
    EXPECT_EQ(storage.renamed, (std::vector<std::string>{"Tank->TANK"}));
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"TANK fixed -> TANK"}));

    // The storage refuses: cancelled, and the model and the controllers' references have the old name.
    storage.renameResult = -1;
    tank->ChangeName("Boiler", cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(tank->GetName(), "TANK");
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"TANK fixed -> TANK"}));
    EXPECT_EQ(project->FindApplicationByNameAndVersion("Boiler", tank->GetVersion()), nullptr);
    EXPECT_EQ(project->FindApplicationByNameAndVersion("TANK", tank->GetVersion()), tank);
}

TEST_F(InteractiveRename, DecliningAnyStepLeavesEverythingAsItWas) {
    auto attempt = [&](auto&& configure) {
        dialogs = unit_ops_test::FakeRenameDialogs();
        SetUnitRenameDialogs(&dialogs);
        configure(dialogs);
        bool cancelled = false;
        tank->ChangeName("Boiler", cancelled);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(tank->GetName(), "Tank");
        EXPECT_TRUE(storage.renamed.empty());
    };
    attempt([](unit_ops_test::FakeRenameDialogs& d) { d.answerYes = false; });
    attempt([](unit_ops_test::FakeRenameDialogs& d) { d.dialogOk = false; });
    attempt([](unit_ops_test::FakeRenameDialogs& d) { d.reserved = false; });
    attempt([](unit_ops_test::FakeRenameDialogs& d) { d.knownName = "Boiler"; });
    EXPECT_EQ(dialogs.events.back(), "warn CHGNAMECCWRN");
    EXPECT_EQ(ApplicationRefs(*c1), (std::vector<std::string>{"Tank fixed -> Tank"}));
}

TEST_F(InteractiveRename, ALibraryReturnsToItsOldNameWhenTheStorageRefuses) {
    storage.renameResult = -1;
    bool cancelled = false;
    std1->ChangeName("Base", cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(std1->GetName(), "Std");
    EXPECT_EQ(LibraryRefs(*extra), (std::vector<std::string>{"Std 1.0-0 fixed -> Std 1.0-0"}));
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"dialog 3", "reserve 3"}));

    // A library that only it is affected by shows no dialog.
    dialogs.events.clear();
    storage.renameResult = 0;
    LibraryUnit* lonely = AddLibrary("Lonely");
    lonely->ChangeName("Alone", cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(lonely->GetName(), "Alone");
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"reserve 1"}));
}

TEST_F(InteractiveRename, AnUnreferencedHardwareLibraryAsksNothingAndOnlyALoadedOneIsRenamed) {
    HWLibraryUnit* io = AddHWLibrary("IO");
    bool cancelled = true;
    io->ChangeName("Field", cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(dialogs.events.empty());
    EXPECT_EQ(io->GetName(), "IO"); // its content is not loaded
}

TEST_F(InteractiveRename, AControllerAsksAndReturnsToItsOldNameWhenTheStorageRefuses) {
    storage.renameResult = -1;
    bool cancelled = false;
    c3->ChangeName("C4", cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(c3->GetName(), "C3");
    EXPECT_EQ(project->FindControlSystemByNameAndVersion("C4", c3->GetVersion()), nullptr);
    EXPECT_EQ(project->FindControlSystemByNameAndVersion("C3", c3->GetVersion()), c3);
    EXPECT_NE(mixer->FindTargetSystemRef("C3"), nullptr);
    EXPECT_EQ(mixer->FindTargetSystemRef("C4"), nullptr);
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"ask 10271"}));
}

} // namespace
