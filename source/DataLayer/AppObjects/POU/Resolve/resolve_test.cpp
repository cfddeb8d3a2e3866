#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/logs/message_box.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Resolve/generated_variables.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using pou_test::Id;
using pou_test::Make;

// The project model's look-ups over a table of reachable types, and its counters.
class FakeResolveServices : public IModelResolveServices {
public:
    FakeResolveServices() { SetModelResolveServices(this); }
    ~FakeResolveServices() override { SetModelResolveServices(nullptr); }

    ObjType* ResolveQualifiedTypeRef(SourceCodeUnit*, const char*, const char* name, int32_t) override {
        auto it = reachable.find(std::string(name, kIdentLength));
        return it != reachable.end() ? it->second : nullptr;
    }
    ObjType* FindObjType(SourceCodeUnit* unit, const char* name, int32_t idClass, bool* another) override {
        *another = false;
        return ResolveQualifiedTypeRef(unit, "", name, idClass);
    }
    SourceCodeUnit* FindProjectUnit(const char*) override { return projectUnit; }
    ObjType* FindObjTypeLocal(SourceCodeUnit*, const char*, int32_t) override { return local; }
    SourceCodeUnit* ActiveProgramUnit() override { return active; }
    SourceCodeUnit* SetActiveProgramUnit(SourceCodeUnit* unit) override {
        return std::exchange(active, unit);
    }
    void IncResolveWarningCount() override { ++warnings; }
    void IncResolveErrorCount() override { ++errors; }
    bool LookupProjectConstant(ObjType*, const char*, ObjType**, int32_t*, TaggedValue*) override {
        return false;
    }

    std::map<std::string, ObjType*> reachable;
    SourceCodeUnit* projectUnit = nullptr;
    ObjType* local = nullptr;
    SourceCodeUnit* active = nullptr;
    int warnings = 0;
    int errors = 0;
};

class CountingDialog : public IResolveProblemDialog {
public:
    CountingDialog() { SetResolveProblemDialog(this); }
    ~CountingDialog() override { SetResolveProblemDialog(nullptr); }
    int32_t Run(ResolveDialogRequest& request) override {
        titles.push_back(request.title.GetString());
        descriptions.push_back(request.description);
        return answer;
    }
    void ShowObject(ObjType*) override {}
    std::vector<std::string> titles;
    std::vector<std::string> descriptions;
    int32_t answer = 1;
};

class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResolveDialogBytes() = ResolveDialogState{};
        scope_->SetOwningUnit(app_.AsUnit());
        dint_->SetOwningUnit(app_.AsUnit());
        dint_->SetTypeCode(3);
        resolve_.reachable[std::string(Id("dint"), kIdentLength)] = dint_.get();
    }
    void TearDown() override {
        ResolveDialogBytes() = ResolveDialogState{};
        SetAutomationActiveQuery(nullptr);
    }
    std::vector<std::string> SysGenNames() {
        std::vector<std::string> names;
        for (auto* v = static_cast<ObjInst*>(scope_->FirstSysGenVar()); v != nullptr;
             v = static_cast<ObjInst*>(SuccElem(v)))
            names.push_back(v->GetName().GetString());
        return names;
    }

    pou_test::FakeUnitServices units_;
    pou_test::FakeUnit app_;
    FakeResolveServices resolve_;
    pou_test::Ptr<SimpleType> dint_ = Make<SimpleType>("dint");
    pou_test::Ptr<FBType> scope_ = Make<FBType>("Scope");
};

TEST_F(ResolveTest, GeneratedVariablesAreFiledWithMultiSizeFirstAndLiteralsLast) {
    bool notFound = true;
    CString text;
    SysGenVar* multi = CreateGeneratedVariable(dint_.get(), Id("dint"), scope_.get(), Id("MultiSize"),
                                               kVarCompGen, &notFound, &text);
    ASSERT_NE(multi, nullptr);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(multi->GetType(), dint_.get());
    EXPECT_EQ(multi->GetAttributes(), 0x2u);
    ASSERT_NE(CreateGeneratedVariable(dint_.get(), Id("dint"), scope_.get(), Id("t1"), kVarCompGen, &notFound,
                                      &text),
              nullptr);
    ASSERT_NE(
        CreateGeneratedVariable(dint_.get(), Id("dint"), scope_.get(), Id(""), kVarLitGen, &notFound, &text),
        nullptr);
    ASSERT_NE(CreateSequenceVariable(dint_.get(), scope_.get(), 4, Id("s1")), nullptr);
    EXPECT_EQ(SysGenNames(), (std::vector<std::string>{"MultiSize", "s1", "t1", "<Literal>"}));
    EXPECT_EQ(
        static_cast<SeqGenVar*>(static_cast<ObjInst*>(SuccElem(scope_->FirstSysGenVar())))->GetAttributes(),
        0x8u);
    EXPECT_EQ(app_.changes, 4);
}

TEST_F(ResolveTest, TheAnyTypeAndUnreachableTypesMakeNoVariable) {
    auto any = Make<SimpleType>("anytype");
    any->SetTypeCode(20);
    bool notFound = false;
    CString text;
    EXPECT_EQ(CreateGeneratedVariable(any.get(), Id("anytype"), scope_.get(), Id("v"), kVarCompGen, &notFound,
                                      &text),
              nullptr);
    EXPECT_FALSE(notFound);
    EXPECT_TRUE(text.IsEmpty());

    // Found only by the project-wide search, but not visible: not found.
    pou_test::FakeUnit lib;
    lib.name = "Lib";
    auto hidden = Make<SimpleType>("Hidden");
    hidden->SetOwningUnit(lib.AsUnit());
    hidden->SetVisible(false);
    resolve_.projectUnit = lib.AsUnit();
    resolve_.local = hidden.get();
    EXPECT_EQ(CreateGeneratedVariable(hidden.get(), Id("Hidden"), scope_.get(), Id("v"), kVarCompGen,
                                      &notFound, &text),
              nullptr);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(text, ": type Hidden cannot be reached from App.");
    EXPECT_EQ(SysGenNames(), std::vector<std::string>{});

    // The creators that report count an error, and show no dialog without a build pass asking.
    CountingDialog dialog;
    EXPECT_EQ(CreateBatchVariable(hidden.get(), scope_.get(), 1, Id("b")), nullptr);
    EXPECT_EQ(resolve_.errors, 1);
    EXPECT_TRUE(dialog.titles.empty());
}

TEST_F(ResolveTest, TheDialogFollowsThePassAndItsButtons) {
    CountingDialog dialog;
    BeginResolvePass(1);
    dialog.answer = 4; // no more warnings
    ShowResolveProblem("w1", "", "", kResolveWarning);
    ShowResolveProblem("w2", "", "", kResolveWarning);
    EXPECT_EQ(dialog.titles.size(), 1u);
    EXPECT_EQ(resolve_.warnings, 2);
    dialog.answer = 5;
    ShowResolveProblem("e1", "", "", kResolveError);
    EXPECT_TRUE(IsResolveStopRequested());
    EXPECT_EQ(dialog.titles.back(), "Resolve error.");

    SetAutomationActiveQuery([] { return true; });
    ShowResolveProblem("e2", "", "", kResolveError);
    EXPECT_EQ(dialog.titles.size(), 2u) << "the programming interface drives the program: no dialog";
    EXPECT_EQ(resolve_.errors, 2);
    SetAutomationActiveQuery(nullptr);

    static std::vector<std::string> boxes;
    boxes.clear();
    SetSystemMessageBox([](const char* text, const char*, MessageBoxIcon, bool) { boxes.push_back(text); });
    ShowResolveProblem("info", " more", "", kResolveInformation);
    SetSystemMessageBox(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"info more"});
    EXPECT_EQ(dialog.titles.size(), 2u);

    dialog.answer = 6;
    ShowResolveProblem("e3", "", "", kResolveError);
    EXPECT_TRUE(IsResolveDialogClosed());
    EndResolvePass();
    ShowResolveProblem("e4", "", "", kResolveError);
    EXPECT_EQ(dialog.titles.size(), 3u);
    EXPECT_EQ(resolve_.errors, 4);
    EXPECT_EQ(dialog.descriptions,
              (std::vector<std::string>{"INTRESERRBOX", "INTRESERRBOX", "INTRESERRBOX"}));

    // A declaration report of a pass with the check variants.
    BeginResolvePass(1);
    ResolveDialogBytes().checkSuppression = true;
    ResolveDialogBytes().declarationReport = true;
    dialog.answer = 1;
    ShowResolveProblem("d", "", "", kResolveError);
    EXPECT_EQ(dialog.descriptions.back(), "CHKERRORBDCL");
    EXPECT_FALSE(ResolveDialogBytes().declarationReport);
    EndResolvePass();
}

TEST_F(ResolveTest, InstanceTypeReferencesAreAmbiguousOrQualified) {
    auto var = Make<UserDefVar>("v");
    var->SetTypeNameIdent(Id("dint"));
    EXPECT_EQ(ResolveInstanceTypeRef(var.get(), app_.AsUnit(), false), dint_.get());
    EXPECT_EQ(ResolveInstanceTypeRef(var.get(), nullptr, false), nullptr);
    var->SetTypeNameIdent(Id("motor"));
    EXPECT_EQ(ResolveInstanceTypeRef(var.get(), app_.AsUnit(), false), nullptr);
}

TEST_F(ResolveTest, ProjectConstantVariablesAndDefaultsKnowTheirTargets) {
    auto io = Make<SimpleType>("BoolIO");
    io->SetTypeId(200006);
    pString value = __CreateString(0, "abc");
    ProjGenVar* constant =
        CreateProjectConstantVariable(io.get(), kValString, TaggedValue{kValString, {.s = value}});
    ASSERT_NE(constant, nullptr);
    // Shown under its fixed name; the type's name is the stored identifier.
    EXPECT_EQ(constant->GetName(), "<ProjectConst>");
    CString stored;
    IdentToCString(constant->OwnIdent(), stored);
    EXPECT_EQ(stored, "BoolIO");
    EXPECT_EQ(constant->GetAttributes(), 0x102u);
    EXPECT_EQ(constant->GetStringLength(), 5);
    EXPECT_EQ(constant->GetType(), io.get());
    delete constant;

    // A default of the parameter "p2" of the member instance "inst": found by position, or by name
    // after the parameter list changed, with the position written back.
    auto callee = Make<FBType>("Callee");
    callee->AppendParameter(new Parameter(Id("p1")));
    auto* p2 = new Parameter(Id("p2"));
    callee->AppendParameter(p2);
    auto* inst = new FBInst(Id("inst"));
    inst->SetType(callee.get());
    scope_->AppendFBInst(inst);
    bool notFound = false;
    CString text;
    auto* def = static_cast<DefGenVar*>(
        CreateGeneratedVariable(dint_.get(), Id("dint"), scope_.get(), Id(""), kVarDefGen, &notFound, &text));
    ASSERT_NE(def, nullptr);
    def->SetInstanceIdent(Id("inst"));
    def->SetParameterIdent(Id("p2"));
    def->SetValue(1);
    EXPECT_EQ(DefGenVarGetInstance(def), inst);
    EXPECT_EQ(DefGenVarGetParameter(def), p2);
    EXPECT_EQ(def->GetValue(), 2);
    def->SetParameterIdent(Id("p9"));
    EXPECT_EQ(DefGenVarGetParameter(def), nullptr);
}

} // namespace
