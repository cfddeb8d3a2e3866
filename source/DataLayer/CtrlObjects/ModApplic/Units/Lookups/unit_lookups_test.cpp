#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/data_instance_paths.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_element_tests.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

using project_test::ProjectFixture;

namespace {

struct Name {
    explicit Name(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

class UnitLookups : public ProjectFixture {
protected:
    UnitLookups() {
        system = new LibraryUnit("System", "");
        system->CreateContents();
        SetSystemLib(system);
    }
    ~UnitLookups() override {
        SetSystemLib(nullptr);
        delete system;
    }
    static FBType* AddFB(SourceCodeUnit* unit, const char* name, bool visible = true) {
        auto* type = new FBType(Name(name));
        type->SetVisible(visible);
        unit->GetTypeDefs()->Insert(type);
        return type;
    }

    LibraryUnit* system;
};

TEST_F(UnitLookups, ByNameTheHighestVersionWinsAndTheFirstOfEqualOnes) {
    AddLibrary("Lib", CVersion(1, 2, 0));
    LibraryUnit* newest = AddLibrary("Lib", CVersion(1, 10, 0));
    EXPECT_EQ(project->FindLibrary("lib"), newest);
    EXPECT_EQ(project->FindLibrary("System"), system) << "the system library is found outside the list";
    EXPECT_EQ(project->FindLibraryByNameAndVersion("System", CVersion(7, 0, 0)), system);
    ApplicationUnit* a = AddApplication("App", CVersion(2, 0, 0));
    AddApplication("App", CVersion(1, 0, 0));
    EXPECT_EQ(project->FindSourceCodeUnitByName("APP"), a);
    EXPECT_EQ(project->GetSourceCodeUnit("Lib", CVersion(1, 2, 0))->GetVersion(), CVersion(1, 2, 0));
    EXPECT_EQ(project->GetSourceCodeUnit("Lib", CVersion(3, 0, 0)), nullptr);
    EXPECT_EQ(project->FindSourceCodeUnitByGUID(newest->GetIdentityGUID()), newest);
    EXPECT_EQ(project->GetApplicationCount(), 2);
    EXPECT_EQ(project->GetLibraryCount(), 2);
    ControlSystem* c = AddController("C1");
    EXPECT_EQ(project->FindControlSystemByNameAndVersion("c1", CVersion(1, 0, 0)), c);
    AddHWLibrary("Io");
    for (const char* taken : {"app", "LIB", "System", "io"})
        EXPECT_FALSE(project->IsNameFree(taken)) << taken;
    EXPECT_TRUE(project->IsNameFree("C1")) << "controllers do not take names of source-code units";
    EXPECT_FALSE(project->IsEmpty());
}

TEST_F(UnitLookups, TypeSearchOrderSystemLibraryUnitThenVisibleLibraryTypes) {
    ApplicationUnit* app = AddApplication("App");
    LibraryUnit* lib = AddLibrary("Lib");
    app->AddLibraryReference(lib);
    FBType* own = AddFB(app, "Motor");
    FBType* inLib = AddFB(lib, "Valve");
    AddFB(lib, "Secret", false);
    EXPECT_EQ(app->FindObjType(Name("motor"), kIdClassFB, false), own);
    EXPECT_EQ(app->FindObjType(Name("valve"), kIdClassFB, false), inLib);
    EXPECT_EQ(app->FindObjType(Name("valve"), kIdClassFB, true), nullptr);
    EXPECT_EQ(app->FindObjType(Name("secret"), kIdClassFB, false), nullptr) << "hidden library types";
    FBType* sys = AddFB(system, "Motor");
    EXPECT_EQ(app->FindObjType(Name("motor"), kIdClassFB, false), sys) << "the system library comes first";
    EXPECT_EQ(app->FindFBType(Name("Motor")), own);
    EXPECT_EQ(app->FindObjTypeByGUID(inLib->GUIDRef(), kIdClassFB), nullptr);
    EXPECT_EQ(lib->FindObjTypeByGUID(inLib->GUIDRef(), kIdClassFB), inLib);
    EXPECT_EQ(app->FirstFBType(), own);
}

TEST_F(UnitLookups, QualifiedTypeNames) {
    ApplicationUnit* app = AddApplication("App");
    LibraryUnit* lib = AddLibrary("Lib");
    LibraryUnit* other = AddLibrary("Other");
    app->AddLibraryReference(lib);
    FBType* inLib = AddFB(lib, "Valve");
    FBType* own = AddFB(app, "Pump");
    FBType* sysPump = AddFB(system, "Pump");
    AddFB(other, "Fan");
    bool notFound = true;
    EXPECT_EQ(app->ResolveQualifiedTypeName("Lib.Valve", kIdClassFB, &notFound), inLib);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(app->ResolveQualifiedTypeName("App.Pump", kIdClassFB, &notFound), own);
    EXPECT_EQ(app->ResolveQualifiedTypeName("System.Pump", kIdClassFB, &notFound), sysPump);
    EXPECT_EQ(app->ResolveQualifiedTypeName("Pump", kIdClassFB, &notFound), nullptr) << "ambiguous";
    EXPECT_EQ(app->ResolveQualifiedTypeName("Valve", kIdClassFB, &notFound), inLib);
    EXPECT_EQ(app->ResolveQualifiedTypeName("Other.Fan", kIdClassFB, &notFound), nullptr);
    EXPECT_TRUE(notFound) << "a library the unit does not reference";
    EXPECT_EQ(app->ResolveQualifiedTypeName("a.b.c", kIdClassFB, &notFound), nullptr);
    EXPECT_EQ(app->FindObjTypeInProjectLibraries(Name("Fan"), kIdClassFB), other->FindFBType(Name("Fan")));
    EXPECT_EQ(app->FindObjTypeInProjectLibraries(Name("Valve"), kIdClassFB), nullptr);
    EXPECT_EQ(app->FindObjTypeInAllUnits(Name("Fan"), kIdClassFB), other->FindFBType(Name("Fan")));
    auto* sysFunc = new FuncType(Name("Pump"));
    system->GetTypeDefs()->Insert(sysFunc);
    app->GetTypeDefs()->Insert(new FuncType(Name("Pump")));
    EXPECT_EQ(app->ResolveQualifiedTypeName("Pump", kIdClassFunction, &notFound), sysFunc)
        << "functions are never ambiguous";
}

TEST_F(UnitLookups, DefiningUnitFollowsResolvedReferencesOnce) {
    ApplicationUnit* app = AddApplication("App");
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    app->AddLibraryReference(a);
    a->AddLibraryReference(b);
    b->AddLibraryReference(a);
    EXPECT_EQ(app->FindDefiningUnit("b"), b);
    for (SourceCodeUnit* unit : {static_cast<SourceCodeUnit*>(app), static_cast<SourceCodeUnit*>(a),
                                 static_cast<SourceCodeUnit*>(b)})
        unit->SetVisited(false);
    EXPECT_EQ(app->FindDefiningUnit("none"), nullptr) << "the cycle A-B ends";
}

TEST_F(UnitLookups, ApplicationNavigationAndPathsOfSingleModules) {
    ApplicationUnit* app = AddApplication("App");
    RootModType* root = app->GetRootModType();
    ASSERT_NE(root, nullptr);
    auto* program = new ProgInst(Name("P1"));
    root->AppendProgram(program);
    auto* cm1 = new CMInst(Name("CM1"));
    auto* cm1Type = new SingleModType(Name("x"));
    cm1->SetSingleType(cm1Type);
    root->AppendCMInst(cm1);
    auto* cm2 = new CMInst(Name("CM2"));
    auto* cm2Type = new SingleModType(Name("x"));
    cm2->SetSingleType(cm2Type);
    cm1Type->AppendCMInst(cm2);
    EXPECT_EQ(app->FirstProgram(), program);
    EXPECT_EQ(app->FindProgram(Name("p1")), program);
    EXPECT_EQ(app->FindSubModule(Name("cm1")), cm1);
    EXPECT_EQ(app->FindDiagram(Name("cm1")), nullptr);
    EXPECT_EQ(app->FindTypeOfPath("CM1.CM2"), cm2Type);
    EXPECT_EQ(app->FindTypeOfPath("CM1"), cm1Type);
    EXPECT_EQ(app->FindTypeOfPath("CM1.None"), nullptr);
    root->SetSILLevel(2);
    EXPECT_EQ(app->GetSILLevel(), 2);
    app->SetAppType(kAppTypeCompilerTestAlt);
    EXPECT_TRUE(app->IsCTAAppType());
    EXPECT_TRUE(IsApplicationUnitObject(app));
    EXPECT_TRUE(IsSourceCodeUnitObject(app));
    EXPECT_TRUE(IsFileOrganizationUnitElement(app));
    EXPECT_FALSE(IsLibraryUnitObject(app));
    EXPECT_FALSE(IsFileOrganizationUnitElement(program));
    EXPECT_FALSE(IsControlSystemObject(nullptr));
}

TEST_F(UnitLookups, ControllerApplicationsResolveOnTheWay) {
    ApplicationUnit* old = AddApplication("App", CVersion(1, 0, 0));
    ApplicationUnit* newest = AddApplication("App", CVersion(2, 0, 0));
    ApplicationUnit* other = AddApplication("Other");
    ControlSystem* c = AddController("C1");
    auto* byName = new FOURef;
    byName->SetName("app");
    byName->SetVersion(CVersion(1, 0, 0), false);
    c->InsertApplicationRef(byName);
    auto* missing = new FOURef;
    missing->SetName("Gone");
    c->InsertApplicationRef(missing);
    c->ConnectApplication(other);
    EXPECT_EQ(c->FirstApplication(), newest) << "an unfixed reference takes the highest version";
    EXPECT_TRUE(byName->IsVersionFixed());
    EXPECT_EQ(byName->GetVersion(), CVersion(2, 0, 0));
    EXPECT_EQ(c->NextApplication(newest), other) << "the unresolved reference is skipped";
    EXPECT_EQ(c->NextApplication(other), nullptr);
    EXPECT_EQ(c->FindApplicationRefByNameAndVersion("APP", CVersion(2, 0, 0)), byName);
    std::vector<ControlSystem*> controllers;
    project->GetControlSystemsOfApplication(newest, controllers);
    EXPECT_EQ(controllers, std::vector<ControlSystem*>{c});
    controllers.clear();
    project->GetControlSystemsOfApplication(old, controllers);
    EXPECT_TRUE(controllers.empty());
    HWLibraryUnit* io = AddHWLibrary("Io");
    HWLibraryUnit* basic = AddHWLibrary("Basic");
    basic->SetBasicLibrary(true);
    c->AddHWLibraryReference(io);
    c->AddHWLibraryReference(basic);
    EXPECT_EQ(c->FindHWLibrary("io"), io);
    EXPECT_EQ(c->GetBasicHWLibrary(), basic);
    HWLibraryRef* reference = c->FindHWLibraryRef("Basic");
    reference->SetGUID(basic->GetIdentityGUID());
    EXPECT_EQ(c->FindHWLibraryRefByGUID(basic->GetIdentityGUID()), reference);
}

TEST_F(UnitLookups, DataInstancePathsFromTheApplicationRoot) {
    ApplicationUnit* app = AddApplication("App");
    RootModType* root = app->GetRootModType();
    auto* program = new ProgInst(Name("P1"));
    auto* programType = new SingleProgType(Name("x"));
    program->SetSingleType(programType);
    root->AppendProgram(program);
    auto* level = new UserDefVar(Name("Level"));
    programType->AppendVariable(level);
    auto* global = new UserDefVar(Name("G"));
    root->AppendGlobalVariable(global);
    auto* unused = new ProjGenVar(Name("K"));
    programType->AppendProjGenVar(unused);
    struct Case {
        const char* path;
        int32_t status;
        DataInst* result;
        int32_t failedAt;
    } cases[] = {
        {"App.P1.Level", kPathFound, level, -1},
        {"app.G", kPathFound, global, -1},
        {"Other.P1.Level", kPathNoApplication, nullptr, -1},
        {"App.P1.None", kPathNoMember, nullptr, 7},
        {"App.P1..Level", kPathEmptyPart, nullptr, 7},
        {"App.P1.K", kPathNoData, nullptr, 7},
    };
    for (const Case& c : cases) {
        int32_t status = -1;
        int32_t failedAt = -1;
        EXPECT_EQ(ResolveDataInstancePath(c.path, &status, &failedAt), c.result) << c.path;
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(failedAt, c.failedAt) << c.path;
    }
    CString holder;
    int32_t position = 0;
    EXPECT_TRUE(FindVariablePosition("App", "P1.Level", holder, &position));
    EXPECT_EQ(holder, "P1");
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(FindVariablePosition("App", "G", holder, &position));
    EXPECT_EQ(holder, "App");
    EXPECT_FALSE(FindVariablePosition("App", "P1.None", holder, &position));
}

} // namespace
