#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/common_file.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include "runtime/system/logs/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using project_test::ProjectFixture;

namespace {

class Units : public ProjectFixture {};

TEST_F(Units, ANewUnitIsOpenUnloadedAndOfVersionOne) {
    auto* library = new LibraryUnit("Base", "Libs");
    project->InsertLibrary(library);
    EXPECT_EQ(library->GetVersion(), CVersion(1, 0, 0));
    EXPECT_TRUE(library->IsOpen());
    EXPECT_EQ(library->GetLoadState(), 0);
    library->SetReservationState(ReservedByMe);
    EXPECT_FALSE(library->CanModify(0)) << "not loaded yet";
    EXPECT_TRUE(library->CanModify(kModifyIgnoreLoadState));
    library->SetLoadState(1);
    EXPECT_TRUE(library->CanModify(0));
}

TEST_F(Units, TheModificationTestChecksItsConditionsInTurn) {
    struct Case {
        const char* what;
        int32_t flags;
        int32_t state;
        bool password, overridden;
        ReservationState reservation;
        int32_t accessMode;
        bool refused;
        bool expected;
    };
    const Case cases[] = {
        {"all well", 0, kUnitOpen, false, false, ReservedByMe, 0, false, true},
        {"permission refused", 0, kUnitOpen, false, false, ReservedByMe, 0, true, false},
        {"closed", 0, kUnitClosed, false, false, ReservedByMe, 0, false, false},
        {"closed, closed allowed", kModifyClosedToo, kUnitClosed, false, false, ReservedByMe, 0, false, true},
        {"released, closed allowed", kModifyClosedToo, kUnitReleased, false, false, ReservedByMe, 0, false,
         false},
        {"protected", 0, kUnitOpen, true, false, ReservedByMe, 0, false, false},
        {"protected, password given", 0, kUnitOpen, true, true, ReservedByMe, 0, false, true},
        {"protected, password ignored", kModifyIgnorePassword, kUnitOpen, true, false, ReservedByMe, 0, false,
         true},
        {"not reserved", 0, kUnitOpen, false, false, NotReserved, 0, false, false},
        {"not reserved, reservation ignored", kModifyIgnoreReservation, kUnitOpen, false, false, NotReserved,
         0, false, true},
        {"free enough", kModifyNotReservedByOther, kUnitOpen, false, false, NotReserved, 0, false, true},
        {"held by another", kModifyNotReservedByOther, kUnitOpen, false, false, ReservedByOther, 0, false,
         false},
        {"project read-only", 0, kUnitOpen, false, false, ReservedByMe, 1, false, false},
        {"project mode 3", 0, kUnitOpen, false, false, ReservedByMe, 3, false, true},
    };
    for (const Case& c : cases) {
        LibraryUnit* library = AddLibrary("Lib");
        library->SetState(c.state);
        library->SetStoredPassword(c.password ? "stored" : "");
        library->SetOverriddenState(c.overridden ? 1 : 0);
        library->SetReservationState(c.reservation);
        project->SetProjectIdentity(c.accessMode, "", GUID_NULL, 0);
        if (c.refused)
            project_test::RefuseUnits({library});
        EXPECT_EQ(library->CanModify(c.flags), c.expected) << c.what;
        project_test::AllowAllUnits();
        delete library;
    }
}

TEST_F(Units, ThePermissionQuestionNamesTheOperationAndTheUnitsIdentity) {
    constexpr int32_t kDelete = 3;
    LibraryUnit* library = AddLibrary("Base");
    const struct {
        const char* kind;
        FileOrganizationUnit* unit;
        FileOrganizationUnit* twin; // the same name and version, another identity
    } cases[] = {
        {"project", project, nullptr},
        {"library", library, new LibraryUnit(*library)},
        {"application", AddApplication("Tank"), AddApplication("Tank")},
        {"controller", AddController("PM1"), AddController("PM1")},
        {"hardware library", AddHWLibrary("IO"), AddHWLibrary("IO")},
    };
    for (const auto& c : cases) {
        c.unit->SetReservationState(ReservedByMe);
        project_test::RefuseOperation(*c.unit, kDelete);
        Reservable& reservable = *c.unit;
        EXPECT_FALSE(c.unit->UserAllowed(kDelete)) << c.kind;
        EXPECT_FALSE(reservable.HasPermission(kDelete)) << c.kind << ": the reservation part asks the same";
        EXPECT_TRUE(c.unit->UserAllowed(0)) << c.kind;
        if (c.twin != nullptr) {
            EXPECT_TRUE(c.twin->UserAllowed(kDelete)) << c.kind << ": permissions go by identity, not name";
        }
        EXPECT_EQ(c.unit->CanModify(kModifyIgnoreLoadState), true) << c.kind << ": changing is operation 0";

        project_test::RefuseOperation(*c.unit, 0);
        EXPECT_FALSE(reservable.HasPermission(0)) << c.kind;
        EXPECT_FALSE(c.unit->CanModify(kModifyIgnoreLoadState | kModifyIgnoreReservation |
                                       kModifyIgnorePassword | kModifyClosedToo))
            << c.kind << ": no flag lifts the permission";
        project_test::AllowAllUnits();
    }
    delete cases[1].twin;
}

TEST_F(Units, AProtectedControllerNeverPassesAndAClosedOneNeither) {
    ControlSystem* controller = AddController("PM1");
    controller->SetReservationState(ReservedByMe);
    EXPECT_TRUE(controller->CanModify(0));
    controller->SetStoredPassword("stored");
    controller->SetOverriddenState(1);
    EXPECT_FALSE(controller->CanModify(kModifyIgnorePassword));
    controller->SetStoredPassword("");
    controller->SetState(kUnitClosed);
    EXPECT_FALSE(controller->CanModify(kModifyClosedToo));
}

TEST_F(Units, FileNamesCarryTheVersionAndTheKindsPrefix) {
    const struct {
        FileOrganizationUnit* unit;
        const char* fileName;
        const char* prefixed;
        const char* withExtension;
    } cases[] = {
        {project, "Plant", "", "Plant.prj"},
        {AddController("PM1"), "PM1-1-0-0", "C_PM1-1-0-0", "PM1-1-0-0.con"},
        {AddLibrary("Base", CVersion(2, 1, 7)), "Base-2-1-7", "L_Base-2-1-7", "Base-2-1-7.lbr"},
        {AddApplication("Tank", CVersion(3, 0, 12)), "Tank-3-0-12", "A_Tank-3-0-12", "Tank-3-0-12.app"},
        {AddHWLibrary("IO", CVersion(1, 2, 0)), "IO-1-2-0", "H_IO-1-2-0", "IO-1-2-0.hwl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.unit->GetFileName(), c.fileName);
        EXPECT_EQ(c.unit->GetPrefixedFileName(), c.prefixed);
        EXPECT_EQ(c.unit->GetFileNameWithExtension(), c.withExtension);
    }
    EXPECT_EQ(project->GetSourceCodePath(), "Plant");
    EXPECT_EQ(project->FirstLibrary()->GetSourceCodePath(), "Libs\\L_Base-2-1-7");
    EXPECT_EQ(GetCommonFile()->GetFileExtension(), "wsp");
    EXPECT_EQ(GetCommonFile()->GetSourceCodePath(), "");
}

TEST_F(Units, ACopiedApplicationIsANewOpenUnitWithItsOwnContents) {
    LibraryUnit* library = AddLibrary("Base");
    ApplicationUnit* original = AddApplication("Tank", CVersion(2, 0, 0));
    original->AddLibraryReference(library);
    original->SetState(kUnitClosed);
    original->SetFurtherText("further");

    auto* copy = new ApplicationUnit(*original);
    EXPECT_EQ(copy->GetName(), "Tank");
    EXPECT_EQ(copy->GetVersion(), CVersion(2, 0, 0));
    EXPECT_EQ(copy->GetFurtherText(), "further");
    EXPECT_NE(copy->GetIdentityGUID(), original->GetIdentityGUID());
    EXPECT_TRUE(copy->IsOpen());
    EXPECT_EQ(copy->GetLoadState(), 1);
    ASSERT_NE(copy->GetRootModule(), nullptr);
    EXPECT_NE(copy->GetRootModule(), original->GetRootModule());
    ASSERT_NE(copy->GetRootModType(), nullptr);
    EXPECT_EQ(copy->GetRootModType()->GetOwningUnit(), copy);
    EXPECT_TRUE(copy->IsContentLoaded());
    EXPECT_EQ(library->GetReferenceCount(), 2) << "the copied reference is bound as well";
    delete copy;
    EXPECT_EQ(library->GetReferenceCount(), 1);
}

TEST_F(Units, StatesReadAndWriteTheirTextsExactly) {
    const struct {
        const char* text;
        int32_t state;
    } reads[] = {{"Open", 0}, {"Closed", 1}, {"Released", 2}, {"closed", 0}, {"", 0}, {"Released ", 0}};
    for (const auto& c : reads)
        EXPECT_EQ(TextToState(c.text), c.state) << c.text;
    const struct {
        int32_t state;
        const char* text;
    } writes[] = {{0, "Open"}, {1, "Closed"}, {2, "Released"}, {7, "Open"}, {-1, "Open"}};
    for (const auto& c : writes) {
        CString text;
        StateToText(text, c.state);
        EXPECT_EQ(text, c.text) << c.state;
    }
}

// Records which visit each unit chose.
class RecordingVisitor : public IFOUVisitor {
public:
    void VisitProject(Project*) override { visits.push_back("project"); }
    void VisitLibrary(LibraryUnit*) override { visits.push_back("library"); }
    void VisitHWLibrary(HWLibraryUnit*) override { visits.push_back("hw library"); }
    void VisitApplication(ApplicationUnit*) override { visits.push_back("application"); }
    void VisitControlSystem(ControlSystem*) override { visits.push_back("controller"); }
    void VisitLibraryProjectConstants(LibraryUnit*) override { visits.push_back("library constants"); }
    void VisitProjectConstants(Project*) override { visits.push_back("project constants"); }
    std::vector<std::string> visits;
};

TEST_F(Units, EachUnitCallsTheVisitOfItsKind) {
    RecordingVisitor visitor;
    LibraryUnit* library = AddLibrary("Base");
    for (FileOrganizationUnit* unit : std::initializer_list<FileOrganizationUnit*>{
             project, library, AddHWLibrary("IO"), AddApplication("Tank"), AddController("PM1"),
             GetCommonFile()})
        unit->Accept(visitor);
    project->AcceptProjectConstants(visitor);
    library->AcceptProjectConstants(visitor);
    EXPECT_EQ(visitor.visits,
              (std::vector<std::string>{"project", "library", "hw library", "application", "controller",
                                        "project constants", "library constants"}));
}

TEST_F(Units, KindTestsAndContentsFollowTheClass) {
    LibraryUnit* library = AddLibrary("Base");
    ApplicationUnit* application = AddApplication("Tank");
    ControlSystem* controller = AddController("PM1");
    HWLibraryUnit* hw = AddHWLibrary("IO");
    EXPECT_TRUE(project->IsProject() && !project->IsSourceCodeUnit());
    EXPECT_TRUE(library->IsSourceCodeUnit() && library->IsLibrary() && !library->IsApplication());
    EXPECT_TRUE(application->IsSourceCodeUnit() && application->IsApplication() && !application->IsLibrary());
    EXPECT_TRUE(controller->IsControlSystem() && controller->IsControlSystemUnit() &&
                !controller->IsLibrary());
    EXPECT_TRUE(hw->IsHWLibraryUnit() && !hw->IsSourceCodeUnit());
    EXPECT_TRUE(GetCommonFile()->IsCommonFile() && !GetCommonFile()->IsContentLoaded());
    for (FileOrganizationUnit* unit :
         std::initializer_list<FileOrganizationUnit*>{library, application, controller, hw})
        EXPECT_TRUE(IsUnitElement(unit));

    EXPECT_TRUE(controller->IsContentLoaded()) << "its configuration object is there";
    EXPECT_FALSE(hw->IsContentLoaded()) << "no hardware types yet";
    auto* empty = new ApplicationUnit("Empty", "Apps");
    EXPECT_FALSE(empty->IsContentLoaded());
    empty->CreateContents();
    EXPECT_TRUE(empty->IsContentLoaded());
    EXPECT_EQ(empty->GetRootModule()->GetName(), "Empty");
    delete empty;
}

TEST_F(Units, ControllersAndApplicationsTellTheHardwareModelAsTheyComeAndGo) {
    const int before = controllers.configs;
    ControlSystem* controller = AddController("PM1");
    EXPECT_EQ(controllers.configs, before + 1);
    EXPECT_EQ(controller->GetSystemBuildVersionText(), "6.1.1000.69");
    EXPECT_TRUE(controller->GetOnlineSelected());
    delete controller;
    EXPECT_EQ(controllers.configs, before);
    EXPECT_EQ(controllers.released, 1);

    delete AddApplication("Tank");
    EXPECT_EQ(controllers.events, (std::vector<std::string>{"remove Tank"}));
}

TEST_F(Units, LibraryFoldersOfTheInstallationBecomeSymbolic) {
    SetEnvVar("Libraries", "/opt/tavrin/Libraries");
    SetEnvVar("HWLibraries", "/opt/tavrin/HW");
    const struct {
        FileOrganizationUnit* unit;
        const char* path;
        bool replaced;
        const char* result;
    } cases[] = {
        {AddLibrary("Base"), "/OPT/tavrin/Libraries/Base", true, "Libraries:/Base"},
        {AddLibrary("Base2"), "/home/Libraries/Base", false, "/home/Libraries/Base"},
        {AddHWLibrary("IO"), "/opt/tavrin/HW/IO", true, "HWLibraries:/IO"},
        {AddApplication("Tank"), "/opt/tavrin/Libraries/Tank", false, "/opt/tavrin/Libraries/Tank"},
        {AddLibrary("Base3"), "", false, ""},
    };
    for (const auto& c : cases) {
        CString path(c.path);
        EXPECT_EQ(c.unit->SymbolicLibraryPath(path), c.replaced) << c.path;
        EXPECT_EQ(path, c.result);
    }
    SetEnvVar("Libraries", "");
    SetEnvVar("HWLibraries", "");
    CString path("/opt/tavrin/Libraries/Base");
    EXPECT_FALSE(project->FirstLibrary()->SymbolicLibraryPath(path)) << "no folder setting";
}

} // namespace
