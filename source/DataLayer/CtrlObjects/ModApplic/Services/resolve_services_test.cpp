#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_names.h"
#include "source/DataLayer/AppObjects/POU/Resolve/generated_variables.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/resolve_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/type_collections.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using project_test::ProjectFixture;

namespace {

struct TypeName {
    explicit TypeName(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

class ProjectResolve : public ProjectFixture {
protected:
    ProjectResolve() {
        RegisterProjectModelServices();
        system = new LibraryUnit("System", "");
        system->CreateContents();
        SetSystemLib(system);
        dint = new SimpleType(TypeName("dint"));
        dint->SetTypeCode(3);
        system->GetTypeDefs()->Insert(dint);
        app = AddApplication("App");
        scope = new FBType(TypeName("Scope"));
        app->GetTypeDefs()->Insert(scope);
    }
    ~ProjectResolve() override {
        SetSystemLib(nullptr);
        delete system;
    }

    LibraryUnit* system;
    SimpleType* dint;
    ApplicationUnit* app;
    FBType* scope;
};

TEST_F(ProjectResolve, GeneratedVariablesReachTheirTypeThroughTheScopesUnit) {
    bool notFound = true;
    CString text;
    SysGenVar* variable =
        CreateGeneratedVariable(dint, TypeName("dint"), scope, TypeName("t"), kVarCompGen, &notFound, &text);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetType(), dint);
    EXPECT_EQ(scope->FirstSysGenVar(), variable);
    CString qualifier;
    IdentToCString(variable->GetTypeQualifierIdent(), qualifier);
    EXPECT_EQ(qualifier, "System");

    // A type of a library the application does not use, and not visible: not reachable.
    LibraryUnit* lib = AddLibrary("Lib");
    auto* hidden = new SimpleType(TypeName("Hidden"));
    hidden->SetVisible(false);
    lib->GetTypeDefs()->Insert(hidden);
    EXPECT_EQ(CreateGeneratedVariable(hidden, TypeName("Hidden"), scope, TypeName("h"), kVarCompGen,
                                      &notFound, &text),
              nullptr);
    EXPECT_TRUE(notFound);
    EXPECT_NE(text.Find("App"), -1);

    // The creators that report count an error on the active unit.
    ActiveProgramUnitScope active(lib);
    ResetResolveCounters();
    EXPECT_EQ(CreateBatchVariable(hidden, scope, 1, TypeName("b")), nullptr);
    EXPECT_EQ(GetResolveErrorCount(), 1);
}

} // namespace

namespace {

TEST_F(ProjectResolve, ANewTypeNameIsCheckedInTheUnitAndTheSystemLibrary) {
    auto* main = new ReusableProgType(TypeName("Main"));
    app->GetTypeDefs()->Insert(main);
    app->GetTypeDefs()->Insert(new ReusableProgType(TypeName("Run")));
    LibraryUnit* lib = AddLibrary("Lib");
    lib->GetTypeDefs()->Insert(new FBType(TypeName("Elsewhere")));
    system->GetTypeDefs()->Insert(new FBType(TypeName("Stock")));
    auto* renamed = new FBType(TypeName("Mine"));
    app->GetTypeDefs()->Insert(renamed);
    struct Case {
        const char* text;
        const ObjType* type;
        int32_t answer;
    };
    const std::string tooLong(33, 'a');
    const Case cases[] = {
        {"", nullptr, kNewTypeNameEmpty},
        {"1st", nullptr, kNewTypeNameInvalid},
        {"two words", nullptr, kNewTypeNameInvalid},
        {tooLong.c_str(), nullptr, kNewTypeNameInvalid},
        {"Pump", nullptr, kNewTypeNameFree},
        {"SCOPE", nullptr, kNewTypeNameTaken},    // a function-block type of the unit
        {"STOCK", nullptr, kNewTypeNameTaken},    // a type of the system library
        {"Elsewhere", nullptr, kNewTypeNameFree}, // another unit's type is no clash
        {"run", main, kNewTypeNameTaken},         // a program type only its own kind finds
        {"run", nullptr, kNewTypeNameFree},
        {"MINE", renamed, kNewTypeNameFree}, // the type's own name in other letters
    };
    for (const Case& c : cases) {
        char ident[kIdentLength];
        std::memset(ident, 'x', sizeof ident);
        EXPECT_EQ(CheckNewTypeName(c.text, ident, app, c.type), c.answer) << c.text;
        char expected[kIdentLength];
        TextToIdent(expected, c.text);
        EXPECT_EQ(std::string(ident, kIdentLength), std::string(expected, kIdentLength)) << c.text;
    }
    // The program named Main is the given type itself: no clash with its own name.
    char ident[kIdentLength];
    EXPECT_EQ(CheckNewTypeName("Main", ident, app, main), kNewTypeNameFree);
}

TEST_F(ProjectResolve, TheBuildCollectsTheReusableLibraryTypesItsApplicationsUse) {
    LibraryUnit* lib = AddLibrary("Lib");
    auto* libType = new FBType(TypeName("Pid"));
    lib->GetTypeDefs()->Insert(libType);
    auto* libInstance = new FBInst(TypeName("pid1"));
    libInstance->SetType(libType);
    auto* ownInstance = new FBInst(TypeName("own"));
    ownInstance->SetType(scope);
    RootModType* root = app->GetRootModType();
    root->AppendFBInst(libInstance);
    root->AppendFBInst(ownInstance);
    auto* second = new FBInst(TypeName("pid2"));
    second->SetType(libType);
    root->AppendFBInst(second);

    std::vector<ObjType*> types;
    CollectReusableLibraryTypes(app, types);
    EXPECT_EQ(types, std::vector<ObjType*>{libType});
    types.clear();
    CollectReusableLibraryTypes(project, types);
    EXPECT_EQ(types, std::vector<ObjType*>{libType});

    const uint32_t before = GetTypeChangeCount();
    RevalidateUnitTypes(app);
    EXPECT_GT(GetTypeChangeCount(), before);
}

} // namespace
