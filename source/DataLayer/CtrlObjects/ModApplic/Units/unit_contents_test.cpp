#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_path_index.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>

using project_test::ProjectFixture;

namespace {

struct Ident {
    explicit Ident(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

class FakeOpening : public IUnitOpeningServices {
public:
    bool OpenApplicationCheckPOUTypes(ApplicationUnit&) override {
        ++applicationChecks;
        return checkResult;
    }
    bool OpenProjectCheckPOUTypes(Project&) override {
        ++projectChecks;
        return checkResult;
    }
    void CreateRootPictures(RootModType&, CMInst&) override { ++pictures; }

    bool checkResult = false;
    int applicationChecks = 0;
    int projectChecks = 0;
    int pictures = 0;
};

class UnitContents : public ProjectFixture {
protected:
    UnitContents() { SetUnitOpeningServices(&opening); }
    ~UnitContents() override {
        SetUnitOpeningServices(nullptr);
        SetPlaceholderTypes(kIdClassFB, nullptr, nullptr);
    }

    static FBInst* AddFB(POUType* holder, const char* name, const char* typeName) {
        auto* instance = new FBInst(Ident(name));
        instance->SetTypeNameIdent(Ident(typeName));
        holder->AppendFBInst(instance);
        return instance;
    }
    static void AddSignal(POUType* type, const char* name, const char* path, const char* number) {
        auto* signal = new Signal;
        signal->SetName(name);
        signal->SetMemberPath(path);
        signal->SetText(number);
        type->AppendSignal(signal);
    }

    FakeOpening opening;
};

TEST_F(UnitContents, AnApplicationGetsItsContentsOnce) {
    auto* app = new ApplicationUnit("Tank", "Apps");
    project->InsertApplication(app);
    app->CreateContents();
    TypeDefs* types = app->GetTypeDefs();
    CMInst* root = app->GetRootModule();
    ASSERT_NE(types, nullptr);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(app->GetRootModType(), nullptr);
    EXPECT_EQ(app->GetRootModType()->GetOwningUnit(), app);
    EXPECT_EQ(IdentLength(root->GetTypeNameIdent()), 0);
    EXPECT_EQ(root->GetBoundTypeGUID(), app->GetRootModType()->GUIDRef());
    EXPECT_EQ(root->GetHoldingType(), nullptr);
    EXPECT_EQ(opening.pictures, 1);

    app->CreateContents();
    EXPECT_EQ(app->GetTypeDefs(), types);
    EXPECT_EQ(app->GetRootModule(), root);
    EXPECT_EQ(opening.pictures, 1);
}

TEST_F(UnitContents, BuildingBindsMembersAcrossLibrariesAndRestoresTheActiveUnit) {
    LibraryUnit* lib = AddLibrary("Lib");
    auto* motor = new FBType(Ident("Motor"));
    lib->InsertFBType(motor);
    EXPECT_EQ(motor->GetOwningUnit(), lib);
    auto* pump = new FBType(Ident("Pump"));
    lib->InsertType(pump);
    FBInst* inLibrary = AddFB(pump, "M", "Motor");

    ApplicationUnit* app = AddApplication("Tank");
    app->AddLibraryReference(lib);
    auto* main = new ReusableProgType(Ident("Main"));
    app->InsertProgType(main);
    FBInst* inApp = AddFB(main, "M1", "Motor");
    FBInst* missing = AddFB(main, "M2", "Nowhere");
    auto* undefined = new FBType(Ident("<Undefined>"));
    SetPlaceholderTypes(kIdClassFB, undefined, nullptr);

    SetActiveProgramUnit(lib);
    app->BuildObjectStructWithLibraries();
    EXPECT_EQ(GetActiveProgramUnit(), lib);
    EXPECT_EQ(GetActiveRootModule(), nullptr);
    EXPECT_EQ(inApp->GetType(), motor);
    EXPECT_EQ(inApp->GetHoldingType(), main);
    EXPECT_EQ(inLibrary->GetType(), motor);
    EXPECT_EQ(missing->GetType(), undefined);
    delete undefined;
    SetActiveProgramUnit(nullptr);
}

TEST_F(UnitContents, OpeningRebuildsAndAnswersWithTheCheck) {
    LibraryUnit* lib = AddLibrary("Lib");
    auto* motor = new FBType(Ident("Motor"));
    lib->InsertFBType(motor);
    ApplicationUnit* app = AddApplication("Tank");
    app->AddLibraryReference(lib);
    auto* main = new ReusableProgType(Ident("Main"));
    app->InsertProgType(main);
    FBInst* inApp = AddFB(main, "M1", "Motor");

    EXPECT_TRUE(lib->OpenContents(true, false)); // no check asked
    EXPECT_EQ(inApp->GetType(), motor);          // the applications are rebuilt too
    EXPECT_EQ(opening.projectChecks, 0);
    EXPECT_FALSE(lib->OpenContents(true, true));
    EXPECT_EQ(opening.projectChecks, 1);

    EXPECT_FALSE(app->OpenContents(false, true));
    EXPECT_EQ(opening.applicationChecks, 1);
    opening.checkResult = true;
    EXPECT_TRUE(app->OpenContents(false, true));
    EXPECT_EQ(GetActiveProgramUnit(), nullptr);
}

TEST_F(UnitContents, TypesGoIntoTheListOfTheirKindOnlyWithAContainer) {
    auto* shell = new LibraryUnit("Shell", "Libs");
    project->InsertLibrary(shell);
    auto* loose = new FBType(Ident("Loose"));
    shell->InsertType(loose);
    EXPECT_EQ(loose->GetOwningUnit(), nullptr);
    delete loose;
    shell->CreateContents();
    auto* program = new ReusableProgType(Ident("P"));
    shell->InsertType(program);
    EXPECT_EQ(shell->FirstProgType(), program);
    EXPECT_EQ(program->GetOwningUnit(), shell);
}

TEST_F(UnitContents, SignalPathsAreIndexedByLowerCaseNameUnderTheirInstances) {
    ApplicationUnit* app = AddApplication("Tank");
    RootModType* root = app->GetRootModType();
    AddSignal(root, "Level1", "Tank1.Level", "auto");
    AddSignal(root, "Spare", "Tank1.Spare", "AUTO");
    auto* program = new ProgInst(Ident("P1"));
    program->SetSingleType(new SingleProgType(Ident("x")));
    root->AppendProgram(program);
    AddSignal(static_cast<POUType*>(program->GetType()), "Flow", "Pump.Flow", "12");

    app->BuildSignalPathIndex();
    const SignalPathIndex& index = app->GetSignalPathIndex();
    EXPECT_EQ(index.NameCount(), 3u);
    const auto level = index.Find("LEVEL1");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].path.str(), "Tank.Tank1.Level");
    EXPECT_EQ(level[0].number, -1);
    EXPECT_EQ(index.Find("spare").at(0).number, -1);
    const auto flow = index.Find("flow");
    ASSERT_EQ(flow.size(), 1u);
    EXPECT_EQ(flow[0].path.str(), (program->GetFullInstanceName() + ".Pump.Flow").str());
    EXPECT_EQ(flow[0].number, 12);

    app->BuildSignalPathIndex(); // built again, not added twice
    EXPECT_EQ(index.Find("flow").size(), 1u);
    app->ClearSignalPathIndex();
    EXPECT_EQ(index.NameCount(), 0u);
}

} // namespace
