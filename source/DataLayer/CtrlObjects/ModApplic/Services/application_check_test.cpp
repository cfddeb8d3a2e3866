#include "source/DataLayer/CtrlObjects/ModApplic/Services/application_check.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/definition_comparison.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/type_collections.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <map>

using project_test::ProjectFixture;

namespace {

struct CheckedName {
    explicit CheckedName(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

// Runtime definitions as the PC-side runtime would hold them: figures by definition.
class DefinitionTable final : public IRuntimeDefinitionAccess {
public:
    DefinitionTable() { SetRuntimeDefinitionAccess(this); }
    ~DefinitionTable() override { SetRuntimeDefinitionAccess(nullptr); }
    DefinitionFigures GetFigures(const void* definition) override { return figures[definition]; }
    CString GetFileName(const void*) override { return "Def.cadi"; }
    CString GetAcofDirectory() override { return "/nonexistent"; }

    std::map<const void*, DefinitionFigures> figures;
};

class UnitDefinitionCheck : public ProjectFixture {
protected:
    UnitDefinitionCheck() {
        RegisterProjectModelServices();
        app = AddApplication("App");
        pid = new FBType(CheckedName("Pid"));
        app->GetTypeDefs()->Insert(pid);
        auto* instance = new FBInst(CheckedName("pid1"));
        instance->SetType(pid);
        app->GetRootModType()->AppendFBInst(instance);
    }
    void GiveDefinition(ObjType* type, const DefinitionFigures& figures) {
        static_cast<POUTypeCompilerData*>(type->GetCompilerData())->runtimeDefinition = type;
        definitions.figures[type] = figures;
    }
    ~UnitDefinitionCheck() override {
        for (ObjType* type : {static_cast<ObjType*>(pid), static_cast<ObjType*>(app->GetRootModType())})
            static_cast<POUTypeCompilerData*>(type->GetCompilerData())->runtimeDefinition = nullptr;
    }

    DefinitionTable definitions;
    ApplicationUnit* app;
    FBType* pid;
};

TEST_F(UnitDefinitionCheck, EveryUsedPOUTypeMustAgreeWithItsDefinition) {
    // The root module type is collected as well: it needs a definition like any instantiable type.
    DefinitionFigures root;
    root.subInstanceCount = 1; // pid1
    GiveDefinition(app->GetRootModType(), root);
    GiveDefinition(pid, {});
    EXPECT_TRUE(CheckPOUDefinitions(app));
    EXPECT_TRUE(CheckPOUDefinitions(project));

    // A figure that no longer matches: the type was changed after its last compile.
    DefinitionFigures stale;
    stale.localWords = 4;
    definitions.figures[pid] = stale;
    EXPECT_FALSE(CheckPOUDefinitions(app));

    // No application, nothing to check.
    EXPECT_TRUE(CheckPOUDefinitions(nullptr));
}

TEST_F(UnitDefinitionCheck, ANonInstantiableTypeNeedsNoDefinition) {
    DefinitionFigures root;
    root.subInstanceCount = 1;
    GiveDefinition(app->GetRootModType(), root);
    GiveDefinition(pid, {});
    auto* shell = new ReusableModType(CheckedName("Shell"));
    shell->SetNonInstantiable(true);
    app->GetTypeDefs()->Insert(shell);
    auto* instance = new CMInst(CheckedName("shell1"));
    instance->SetType(shell);
    app->GetRootModType()->AppendCMInst(instance);
    EXPECT_TRUE(CheckPOUDefinitions(app));
}

// The compiler as the check sees it: records the state of the pass and answers through the error flag.
class CheckingCompiler final : public IModelCheckServices {
public:
    CheckingCompiler() { SetModelCheckServices(this); }
    ~CheckingCompiler() override { SetModelCheckServices(nullptr); }
    void CompileForCheck(ObjType* type, const ModelCheckOptions&) override {
        compiled = type;
        inProgress = IsCheckInProgress();
        dialogRequested = IsResolveDialogRequested();
        noMoreWarnings = ResolveDialogBytes().noMoreWarnings;
        countersBefore = GetResolveErrorCount();
        activeUnit = GetActiveProgramUnit();
        IncResolveErrorCount(true);
        type->GetCompilerData()->errorFlag = fail ? 1 : 0;
    }
    void CompileForEditor(ObjType*, bool) override {}
    void ReportTypeChangedToProjectView(ObjType*) override {}
    void BroadcastWindowEvent(int32_t) override {}
    void ResetResolveCounters() override {}

    bool fail = false;
    ObjType* compiled = nullptr;
    bool inProgress = false;
    bool dialogRequested = true;
    bool noMoreWarnings = true;
    int32_t countersBefore = -1;
    SourceCodeUnit* activeUnit = nullptr;
};

TEST_F(UnitDefinitionCheck, AnApplicationIsPlacedThenCheckedInAPassWithoutDialogs) {
    LibraryUnit* lib = AddLibrary("Lib");
    ActiveProgramUnitScope before(lib);
    auto* unplaced = new FBInst(CheckedName("late"));
    unplaced->SetType(pid);
    app->GetRootModType()->AppendFBInst(unplaced);
    ResolveDialogBytes().noMoreWarnings = true;
    {
        ActiveProgramUnitScope counted(app);
        IncResolveErrorCount(true);
    }

    bool ok = false;
    int32_t second = -1;
    {
        CheckingCompiler compiler;
        ResolveAndCheckApplication(app, 0, ok, second);
        EXPECT_EQ(compiler.compiled, app->GetRootModType());
        EXPECT_TRUE(compiler.inProgress);
        EXPECT_FALSE(compiler.dialogRequested);
        EXPECT_FALSE(compiler.noMoreWarnings);
        EXPECT_EQ(compiler.countersBefore, 0); // the application's counters start from zero
        EXPECT_EQ(compiler.activeUnit, app);
        EXPECT_TRUE(ok);
        EXPECT_EQ(second, 0);
        EXPECT_EQ(unplaced->GetHoldingType(), app->GetRootModType());
        EXPECT_FALSE(IsCheckInProgress());
        EXPECT_EQ(GetActiveProgramUnit(), lib);

        compiler.fail = true;
        ResolveAndCheckApplication(app, 0, ok, second);
        EXPECT_FALSE(ok);
    }
    // Nobody to compile: the application is not reported as checked.
    ResolveAndCheckApplication(app, 0, ok, second);
    EXPECT_FALSE(ok);
    ResolveAndCheckApplication(nullptr, 0, ok, second);
    EXPECT_FALSE(ok);
}

} // namespace
