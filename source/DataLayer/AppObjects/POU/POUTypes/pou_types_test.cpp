#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

struct KindRow {
    const char* label;
    std::function<ObjType*()> make;
    int32_t idClass;
    const char* abbreviation;
    bool reusable, instantiable, separatelyReservable, fb, prog, mod, cm, diagram, func;
    uint32_t elemType;
};

TEST(POUTypes, KindsIdClassesAndAbbreviations) {
    const KindRow rows[] = {
        {"FBType", [] { return new FBType(Id("x")); }, 3, "fbt", true, true, true, true, false, false, false,
         false, false, vFBType},
        {"ReusableProgType", [] { return new ReusableProgType(Id("x")); }, 4, "", true, true, false, true,
         true, false, false, false, false, vReusableProgType},
        {"SingleProgType", [] { return new SingleProgType(Id("x")); }, 4, "spr", false, true, false, true,
         true, false, false, false, false, vSingleProgType},
        {"FuncType", [] { return new FuncType(Id("x")); }, 5, "", true, false, false, false, false, false,
         false, false, true, vFuncType},
        {"ExFuncType", [] { return new ExFuncType(Id("x")); }, 5, "", true, false, false, false, false, false,
         false, false, true, vExFuncType},
        {"ReusableModType", [] { return new ReusableModType(Id("x")); }, 1, "cmt", true, true, true, false,
         false, true, true, false, false, vReusableModType},
        {"SingleModType", [] { return new SingleModType(Id("x")); }, 1, "smt", false, true, false, false,
         false, true, true, false, false, vSingleModType},
        {"RootModType", [] { return new RootModType(Id("x")); }, 1, "app", false, true, false, false, false,
         true, true, false, false, vRootModType},
        {"ReusableDiagramType", [] { return new ReusableDiagramType(Id("x")); }, 2, "rdt", true, true, true,
         false, false, true, false, true, false, vReusableDiagramType},
        {"SingleDiagramType", [] { return new SingleDiagramType(Id("x")); }, 2, "sdt", false, true, true,
         false, false, true, false, true, false, vSingleDiagramType},
    };
    for (const KindRow& row : rows) {
        Ptr<ObjType> type(row.make());
        auto* pou = CastToPOUType(type.get());
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ElemType(type.get()), row.elemType);
        EXPECT_TRUE(type->IsPOUType());
        EXPECT_FALSE(type->IsDataType());
        EXPECT_EQ(type->GetIdClass(), row.idClass);
        EXPECT_STREQ(type->GetKindAbbreviation(), row.abbreviation);
        EXPECT_EQ(type->IsReusable(), row.reusable);
        EXPECT_EQ(type->IsInstantiable(), row.instantiable);
        EXPECT_EQ(pou->IsSeparatelyReservable(), row.separatelyReservable);
        EXPECT_EQ(type->IsFBType(), row.fb);
        EXPECT_EQ(type->IsProgType(), row.prog);
        EXPECT_EQ(type->IsModType(), row.mod);
        EXPECT_EQ(type->IsCMType(), row.cm);
        EXPECT_EQ(type->IsDiagramType(), row.diagram);
        EXPECT_EQ(type->IsFuncType(), row.func);
        EXPECT_TRUE(pou->IsReservable());
        // Only classes that may hold a single instance's init values get a collection, and only from the
        // project model; without it the pointer stays empty.
        EXPECT_EQ(pou->GetInitValues(), nullptr);
    }
}

TEST(POUTypes, SubKindsAndNonInstantiableModules) {
    Ptr<ReusableModType> module = Make<ReusableModType>("M");
    EXPECT_TRUE(module->IsInstantiable());
    module->SetNonInstantiable(true);
    EXPECT_FALSE(module->IsInstantiable());
    EXPECT_TRUE(module->IsNonInstantiable());
    for (int32_t kind : {0, 1, 4, 5}) {
        module->SetSubKind(kind);
        EXPECT_EQ(module->HasSubKind(), kind >= 1 && kind <= 4) << kind;
    }
    Ptr<FuncType> function = Make<FuncType>("F");
    function->SetNonInstantiable(true);
    EXPECT_FALSE(function->IsInstantiable());
    EXPECT_FALSE(function->IsNonInstantiable());
    EXPECT_EQ(module->GetPOUFlags() & 0x3, 0x3u);
}

TEST(POUTypes, NewDiagramTypeStartsWithItsFunctionDiagramBlock) {
    Ptr<ReusableDiagramType> diagram = Make<ReusableDiagramType>("D");
    ASSERT_EQ(diagram->CountCodeBlocks(), 1);
    CodeBlockType* block = diagram->FirstCodeBlock();
    EXPECT_TRUE(block->IsFunctionDiagram());
    EXPECT_EQ(block->GetOwner(), static_cast<ObjType*>(diagram.get()));
    char name[kIdentLength];
    block->GetName(name);
    EXPECT_TRUE(IdentsEqual(name, Id("Code"), true));
    EXPECT_TRUE(static_cast<FunctionDiagramType*>(block)->IsEmpty());

    Ptr<ObjType> clone(diagram->Clone());
    auto* copy = CastToPOUType(clone.get());
    ASSERT_EQ(copy->CountCodeBlocks(), 1);
    EXPECT_NE(copy->FirstCodeBlock(), block);
    EXPECT_EQ(copy->FirstCodeBlock()->GetOwner(), clone.get());
}

TEST(POUTypes, FBCloneCopiesDeclaredMembersOnly) {
    Ptr<FBType> fb = Make<FBType>("Valve");
    fb->AppendVariable(new UserDefVar(Id("open")));
    fb->AppendVariable(new UserDefVar(Id("closed")));
    fb->AppendParameter(new Parameter(Id("cmd")));
    fb->AppendSysGenVar(new CompGenVar(Id("tmp")));
    fb->AppendProjGenVar(new ProjGenVar(Id("pc")));
    for (int i = 0; i < 3; ++i)
        fb->AddSeqRef(NewElem(0, 40, 0, vElement));
    EXPECT_NE(fb->FirstSeqRef(), nullptr);

    Ptr<ObjType> copy(fb->Clone());
    auto* clone = static_cast<FBType*>(copy.get());
    ASSERT_EQ(clone->CountVariables(), 2);
    EXPECT_NE(clone->FirstVariable(), fb->FirstVariable());
    EXPECT_EQ(clone->FirstVariable()->GetName(), "open");
    EXPECT_EQ(clone->FirstVariable()->GetHoldingType(), clone);
    EXPECT_EQ(clone->LastVariable()->GetHoldingType(), clone);
    EXPECT_EQ(clone->CountParameters(), 1);
    EXPECT_EQ(clone->CountSysGenVars(), 0);
    EXPECT_EQ(clone->CountProjGenVars(), 0);
    EXPECT_EQ(clone->FirstSeqRef(), nullptr);
    EXPECT_EQ(clone->GetPOUFlags(), fb->GetPOUFlags());
}

TEST(POUTypes, ModuleTypeMemberIndexCountsDeclaredMembers) {
    int32_t limit = 12;
    SetSymTableMinLimitSource(&limit);
    Ptr<FBType> fb = Make<FBType>("Big");
    for (int i = 0; i < 5; ++i)
        fb->AppendVariable(new UserDefVar(Id(("v" + std::to_string(i)).c_str())));
    for (int i = 0; i < 6; ++i)
        fb->AppendParameter(new Parameter(Id(("p" + std::to_string(i)).c_str())));
    fb->BuildMemberIndex();
    EXPECT_FALSE(fb->HasMemberIndex());
    fb->AppendParameter(new Parameter(Id("p6")));
    fb->BuildMemberIndex();
    ASSERT_TRUE(fb->HasMemberIndex());
    int32_t kind = 0;
    EXPECT_EQ(fb->FindMemberEx("P6", &kind), fb->LastParameter());
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(fb->FindMemberEx("v3", &kind)->GetName(), "v3");
    EXPECT_EQ(kind, 8);
    fb->ClearCache();
    EXPECT_FALSE(fb->HasMemberIndex());
    EXPECT_EQ(fb->FindMemberEx("v3", &kind)->GetName(), "v3");
    SetSymTableMinLimitSource(nullptr);
}

// A module type past the index limit: v0..v9 and the compiler's g0..g2, indexed with change tracking
// off, as a compile leaves it.
struct IndexedModule {
    Ptr<ReusableModType> cm = Make<ReusableModType>("Big");
    Ptr<ReusableModType> other = Make<ReusableModType>("Other");
    std::vector<UserDefVar*> vars;
    std::vector<CompGenVar*> gens;
};

struct StaleIndexRow {
    const char* label;
    std::function<void(IndexedModule&)> change;
    const char* gone;    // no longer a member of the module under that name
    const char* renamed; // a name that must now find v4, or null
};

TEST(POUTypes, MemberIndexForgetsMembersThatAreGoneRenamedOrMoved) {
    const StaleIndexRow rows[] = {
        {"system-generated variables deleted", [](IndexedModule& m) { m.cm->DeleteSysGenVars(); }, "g1",
         nullptr},
        {"variable deleted", [](IndexedModule& m) { delete m.vars[3]; }, "v3", nullptr},
        {"variable renamed", [](IndexedModule& m) { m.vars[4]->SetIdent(Id("w4")); }, "v4", "W4"},
        {"variable moved to another type", [](IndexedModule& m) { m.other->AppendVariable(m.vars[5]); }, "v5",
         nullptr},
    };
    int32_t limit = 12;
    SetSymTableMinLimitSource(&limit);
    const bool tracking = IsChangeTrackingOn();
    SetChangeTracking(false);
    for (const StaleIndexRow& row : rows) {
        SCOPED_TRACE(row.label);
        IndexedModule m;
        for (int i = 0; i < 10; ++i) {
            m.vars.push_back(new UserDefVar(Id(("v" + std::to_string(i)).c_str())));
            m.cm->AppendVariable(m.vars.back());
        }
        for (int i = 0; i < 3; ++i) {
            m.gens.push_back(new CompGenVar(Id(("g" + std::to_string(i)).c_str())));
            m.cm->AppendSysGenVar(m.gens.back());
        }
        m.cm->BuildMemberIndex();
        ASSERT_TRUE(m.cm->HasMemberIndex());
        ASSERT_EQ(m.cm->FindMemberEx("g1", nullptr), m.gens[1]);
        ASSERT_EQ(m.cm->FindMemberEx("v4", nullptr), m.vars[4]);

        row.change(m);
        EXPECT_EQ(m.cm->FindMemberEx(row.gone, nullptr), nullptr);
        if (row.renamed != nullptr) {
            EXPECT_EQ(m.cm->FindMemberEx(row.renamed, nullptr), m.vars[4]);
        }
        // The members left are still found, through the index or the lists.
        int32_t kind = 0;
        EXPECT_EQ(m.cm->FindMemberEx("V9", &kind), m.vars[9]);
        EXPECT_EQ(kind, 8);
    }
    SetChangeTracking(tracking);
    SetSymTableMinLimitSource(nullptr);
}

TEST(POUTypes, MemberIndexGivesTheListOfAMemberLinkedAgain) {
    int32_t limit = 2;
    SetSymTableMinLimitSource(&limit);
    Ptr<FBType> fb = Make<FBType>("Fb");
    auto* variable = new UserDefVar(Id("a"));
    fb->AppendVariable(variable);
    fb->AppendVariable(new UserDefVar(Id("b")));
    fb->BuildMemberIndex();
    ASSERT_TRUE(fb->HasMemberIndex());
    fb->AppendExternalVariable(variable);
    int32_t kind = 0;
    EXPECT_EQ(fb->FindMemberEx("a", &kind), variable);
    EXPECT_EQ(kind, 6);
    SetSymTableMinLimitSource(nullptr);
}

TEST(POUTypes, FindMemberPrefersProgramsAndUsesTypeFollowsMembers) {
    Ptr<RootModType> root = Make<RootModType>("App");
    auto* program = new ProgInst(Id("Run"));
    auto* variable = new UserDefVar(Id("run"));
    root->AppendVariable(variable);
    root->AppendProgram(program);
    EXPECT_EQ(root->FindMember(Id("RUN")), program);
    EXPECT_EQ(root->FindMemberByText("run"), program);

    Ptr<FBType> inner = Make<FBType>("Inner");
    Ptr<FBType> outer = Make<FBType>("Outer");
    Ptr<FBType> other = Make<FBType>("Other");
    auto* use = new FBInst(Id("i"));
    outer->AppendFBInst(use);
    use->SetType(inner.get());
    auto* back = new FBInst(Id("o"));
    inner->AppendFBInst(back);
    back->SetType(outer.get());
    EXPECT_TRUE(outer->UsesType(inner.get()));
    EXPECT_TRUE(inner->UsesType(outer.get()));
    EXPECT_FALSE(outer->UsesType(other.get()));
    use->SetType(nullptr);
    back->SetType(nullptr);
}

class ArgList : public ICallArguments {
public:
    explicit ArgList(std::vector<const char*> names) {
        for (const char* n : names)
            names_.emplace_back(n);
        bound_.resize(names_.size(), nullptr);
    }
    int32_t Count() const override { return static_cast<int32_t>(names_.size()); }
    const char* Name(int32_t index) const override { return names_[static_cast<size_t>(index)]; }
    void Bind(int32_t index, Parameter* parameter) override {
        bound_[static_cast<size_t>(index)] = parameter;
    }
    std::vector<Id> names_;
    std::vector<Parameter*> bound_;
};

std::vector<std::string> ParameterNames(ExFuncType* function) {
    std::vector<std::string> names;
    for (Parameter* p = function->FirstParameter(); p != nullptr; p = static_cast<Parameter*>(SuccElem(p)))
        names.push_back(p->GetName().str());
    return names;
}

TEST(POUTypes, ExternalFunctionExpandsItsTemplateParameter) {
    Ptr<ExFuncType> concat = Make<ExFuncType>("CONCAT");
    concat->AppendParameter(new Parameter(Id("IN1")));
    ArgList four({"IN1", "IN2", "IN3", "IN4"});
    concat->ExpandParameters(four, false);
    EXPECT_EQ(ParameterNames(concat.get()), (std::vector<std::string>{"IN1", "IN2", "IN3", "IN4"}));
    EXPECT_EQ(concat->GetAddedParameterCount(), 4);
    ASSERT_NE(concat->GetTemplate(), nullptr);
    Parameter* third = static_cast<Parameter*>(SuccElem(SuccElem(concat->FirstParameter())));
    EXPECT_EQ(four.bound_[2], third);
    EXPECT_EQ(third->GetHoldingType(), concat.get());
    EXPECT_TRUE(concat->IsAddedParameter(concat->LastParameter()));

    ArgList three({"IN1", "IN2", "IN3"});
    concat->ExpandParameters(three, false);
    ArgList five({"a", "b", "c", "d", "e"});
    concat->ExpandParameters(five, false);
    EXPECT_EQ(ParameterNames(concat.get()), (std::vector<std::string>{"IN1", "IN2", "IN3", "IN4", "IN5"}));

    Ptr<ExFuncType> plain = Make<ExFuncType>("MAX");
    plain->AppendParameter(new Parameter(Id("G")));
    plain->AppendParameter(new Parameter(Id("IN")));
    ArgList args({"G", "x", "y"});
    plain->ExpandParameters(args, false);
    EXPECT_EQ(ParameterNames(plain.get()), (std::vector<std::string>{"G", "IN2", "IN3"}));
    EXPECT_FALSE(plain->IsAddedParameter(plain->FirstParameter()));
}

TEST(POUTypes, ExpansionStopsAtTheHighestParameterCount) {
    Ptr<SimpleType> duration = Make<SimpleType>("time");
    duration->SetTypeCode(15);
    Ptr<SimpleType> dint = Make<SimpleType>("dint");
    dint->SetTypeCode(5);
    for (auto [type, highest] : {std::pair<SimpleType*, int>{duration.get(), 26}, {dint.get(), 27}}) {
        Ptr<ExFuncType> function = Make<ExFuncType>("ADD");
        auto* templ = new Parameter(Id("IN1"));
        function->AppendParameter(templ);
        templ->SetType(type);
        std::vector<const char*> many(40, "x");
        ArgList args(many);
        function->ExpandParameters(args, true);
        EXPECT_EQ(function->CountParameters(), highest);
        EXPECT_EQ(function->LastParameter()->GetType(), type);
    }
}

TEST(POUTypes, ReservationOwnerFollowsVisibilityClassAndUnit) {
    FakeUnitServices services;
    FakeUnit app;
    FakeUnit systemLibrary;
    systemLibrary.systemLibrary = true;

    Ptr<ReusableModType> shown = Make<ReusableModType>("Shown");
    shown->SetOwningUnit(app.AsUnit());
    EXPECT_EQ(shown->GetReservationOwner(), static_cast<Reservable*>(shown.get()));
    EXPECT_TRUE(shown->HasOwnReservation());

    Ptr<ReusableModType> hidden = Make<ReusableModType>("Hidden");
    hidden->SetOwningUnit(app.AsUnit());
    hidden->SetShown(false);
    EXPECT_EQ(hidden->GetReservationOwner(), &app.reservable);
    hidden->SetOwningUnit(systemLibrary.AsUnit());
    EXPECT_EQ(hidden->GetReservationOwner(), nullptr);

    Ptr<ReusableProgType> program = Make<ReusableProgType>("P");
    program->SetOwningUnit(app.AsUnit());
    EXPECT_FALSE(program->HasOwnReservation());
    EXPECT_EQ(program->GetReservationOwner(), &app.reservable);
    app.reservable.allowed[0] = true;
    EXPECT_TRUE(program->HasPermission(0));
    EXPECT_FALSE(program->HasPermission(4));

    // A sub-module's single type is reserved with the module type that holds its instance.
    SingleModType* single = pou_test::AddSubModule(shown.get(), "Sub");
    EXPECT_EQ(single->GetReservationOwner(), static_cast<Reservable*>(shown.get()));
    CString name;
    single->GetReservationName(name);
    EXPECT_EQ(name, "Sub");

    Ptr<RootModType> root = Make<RootModType>("Root");
    root->SetOwningUnit(app.AsUnit());
    EXPECT_EQ(root->GetReservationOwner(), &app.reservable);
    Ptr<ReusableModType> loose = Make<ReusableModType>("Loose");
    loose->SetShown(false);
    EXPECT_EQ(loose->GetReservationOwner(), nullptr);
    EXPECT_FALSE(loose->HasPermission(0));
}

TEST(POUTypes, SingleModuleTakesProtectionFromItsHolder) {
    Ptr<ReusableModType> holder = Make<ReusableModType>("Holder");
    SingleModType* single = pou_test::AddSubModule(holder.get(), "Sub");
    single->SetProtected(true); // ignored: a single type has no protection of its own
    EXPECT_FALSE(single->IsProtected());
    holder->SetProtected(true);
    EXPECT_TRUE(single->IsProtected());
    Ptr<SingleProgType> program = Make<SingleProgType>("P");
    program->SetProtected(true);
    EXPECT_FALSE(program->IsProtected());
}

TEST(POUTypes, ControlModuleTypeKeepsEachSingleTypeOnce) {
    Ptr<ReusableModType> holder = Make<ReusableModType>("Holder");
    SingleModType* single = pou_test::AddSubModule(holder.get(), "Sub");
    CMInst* instance = holder->FirstCMInst();
    holder->AppendCMInst(instance);
    holder->PrependCMInst(instance);
    EXPECT_EQ(Cardinality(holder->GetSingleModTypeList()), 1u);
    EXPECT_EQ(holder->FindSingleModTypeByGUID(single->GUIDRef()), single);
    EXPECT_EQ(holder->CountCMInsts(), 1);

    Ptr<ObjType> copy(holder->Clone());
    auto* clone = static_cast<ReusableModType*>(copy.get());
    ASSERT_EQ(clone->CountCMInsts(), 1);
    CMInst* cloneInstance = clone->FirstCMInst();
    ASSERT_NE(cloneInstance->GetSingleType(), nullptr);
    EXPECT_NE(cloneInstance->GetSingleType(), single);
    EXPECT_EQ(Cardinality(clone->GetSingleModTypeList()), 1u);
    EXPECT_EQ(First(clone->GetSingleModTypeList()), cloneInstance->GetSingleType());
}

TEST(POUTypes, DestroyingAModuleTypeDestroysItsSubModulesAndTheirTypes) {
    const uint32_t population = GetTypePopulation();
    auto* holder = new ReusableModType(Id("Holder"));
    for (const char* name : {"A", "B"}) {
        SingleModType* single = pou_test::AddSubModule(holder, name);
        single->AppendVariable(new UserDefVar(Id("v")));
        single->AppendSignal(new Signal());
    }
    delete holder;
    // Three types made, three destroyed: each construction and destruction counts once.
    EXPECT_EQ(GetTypePopulation(), population + 6);
}

TEST(POUTypes, RootModuleCloneCopiesProgramsGlobalsAndDiagrams) {
    Ptr<RootModType> root = Make<RootModType>("App");
    root->SetRootWordValue(0x12345);
    root->AppendProgram(new ProgInst(Id("P1")));
    root->AppendGlobalVariable(new UserDefVar(Id("g")));
    root->AppendDiagramInst(new DiagramInst(Id("D1")));
    root->AppendCommunicationVariable(new CommunicationVariable(Id("c")));
    EXPECT_EQ(root->CountCommunicationVariables(), 0);
    EXPECT_EQ(root->GetCommunicationVariableList(), nullptr);

    Ptr<ObjType> copy(root->Clone());
    auto* clone = static_cast<RootModType*>(copy.get());
    EXPECT_EQ(clone->GetRootWordValue(), 0x2345);
    ASSERT_EQ(clone->CountPrograms(), 1);
    EXPECT_EQ(clone->FirstProgram()->GetHoldingType(), clone);
    EXPECT_EQ(clone->CountGlobalVariables(), 1);
    EXPECT_EQ(clone->CountDiagramInsts(), 1);
}

// Records what was visited, in order.
class NameVisitor : public IPOUVisitor {
public:
    void* VisitUserDefVar(UserDefVar* v) override { return Note(v->GetName()); }
    void* VisitParameter(Parameter* v) override { return Note(v->GetName()); }
    void* VisitCommunicationVariable(CommunicationVariable* v) override { return Note(v->GetName()); }
    void* VisitProgInst(ProgInst* v) override { return Note(v->GetName()); }
    void* VisitCMInst(CMInst* v) override { return Note(v->GetName()); }
    void* VisitFBInst(FBInst* v) override { return Note(v->GetName()); }
    void* VisitSignal(Signal* s) override { return Note(s->GetName()); }
    void* Note(const CString& name) {
        seen.push_back(name.str());
        return nullptr;
    }
    std::vector<std::string> seen;
};

TEST(POUTypes, MemberListsAreVisitedInTheClassOrder) {
    Ptr<RootModType> root = Make<RootModType>("App");
    root->AppendCMInst(new CMInst(Id("cm")));
    root->AppendVariable(new UserDefVar(Id("var")));
    root->AppendParameter(new Parameter(Id("par")));
    auto* signal = new Signal();
    signal->SetName("sig");
    root->AppendSignal(signal);
    EXPECT_EQ(signal->GetHoldingType(), root.get());
    root->AppendProgram(new ProgInst(Id("prog")));
    root->AppendGlobalVariable(new UserDefVar(Id("glob")));
    NameVisitor visitor;
    root->VisitMemberLists(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"glob", "prog", "sig", "par", "var", "cm"}));

    Ptr<SingleModType> single = Make<SingleModType>("S");
    single->AppendVariable(new UserDefVar(Id("var")));
    single->AppendCommunicationVariable(new CommunicationVariable(Id("comm")));
    NameVisitor second;
    single->VisitMemberLists(second);
    EXPECT_EQ(second.seen, (std::vector<std::string>{"comm", "var"}));
}

// A visitor that takes each visited variable out of its list: the walk goes on.
class RemovingVisitor : public IPOUVisitor {
public:
    void* VisitUserDefVar(UserDefVar* v) override {
        ++count;
        delete v;
        return nullptr;
    }
    int count = 0;
};

TEST(POUTypes, AVisitedMemberMayLeaveItsList) {
    Ptr<FBType> fb = Make<FBType>("F");
    for (const char* n : {"a", "b", "c"})
        fb->AppendVariable(new UserDefVar(Id(n)));
    RemovingVisitor visitor;
    fb->VisitMemberLists(visitor);
    EXPECT_EQ(visitor.count, 3);
    EXPECT_EQ(fb->CountVariables(), 0);
}

TEST(POUTypes, RootModuleReportsRevisionChangesOnItsProgramTypes) {
    FakeUnitServices services;
    FakeUnit app;
    Ptr<RootModType> root = Make<RootModType>("App");
    root->SetOwningUnit(app.AsUnit());
    auto* program = new ProgInst(Id("P"));
    auto* programType = new SingleProgType(Id("x"));
    program->SetSingleType(programType);
    root->AppendProgram(program);
    SetPendingRevision();
    const int32_t before = programType->GetInterfaceStamp().ModelVersion();
    root->ReportChange(true);
    EXPECT_GT(programType->GetInterfaceStamp().ModelVersion(), before);
    EXPECT_EQ(root->GetInterfaceStamp().ModelVersion(), static_cast<int32_t>(GetTypeChangeCount()));
    // The root and the program type (found through the root) both mark the application.
    EXPECT_EQ(app.changes, 2);
}

TEST(POUTypes, StorageBaseNameOfTheRootIsItsApplicationsFileName) {
    FakeUnitServices services;
    FakeUnit app;
    app.name = "Plant";
    Ptr<RootModType> root = Make<RootModType>("x");
    root->SetOwningUnit(app.AsUnit());
    EXPECT_EQ(root->GetStorageName(), "Plant-1-0-0.app");
    EXPECT_EQ(root->GetUnitSourceCodePath(), "Projects/A_Plant");
    EXPECT_EQ(root->GetUnitPrefixedFileName(), "A_Plant");
}

TEST(POUTypes, NamesOfNestedSingleTypes) {
    FakeUnitServices services;
    FakeUnit app;
    Ptr<RootModType> root = Make<RootModType>("App");
    root->SetOwningUnit(app.AsUnit());
    SingleModType* t1 = pou_test::AddSubModule(root.get(), "CM1");
    SingleModType* t2 = pou_test::AddSubModule(t1, "CM2");
    CString unitText, name;
    t2->GetFullName(&unitText, &name);
    EXPECT_EQ(name, "CM1.CM2");
    EXPECT_EQ(unitText, "App");
    EXPECT_EQ(t2->GetSourceCodeUnit(), app.AsUnit());
    EXPECT_EQ(t2->GetUnitSourceCodePath(), "Projects/A_App");

    Ptr<ReusableModType> motor = Make<ReusableModType>("Motor");
    motor->SetOwningUnit(app.AsUnit());
    EXPECT_EQ(motor->GetQualifiedName(), "App.Motor");
    auto* d1 = new DiagramInst(Id("D1"));
    auto* dt = new SingleDiagramType(Id("x"));
    d1->SetSingleType(dt);
    Ptr<ReusableDiagramType> holder = Make<ReusableDiagramType>("Holder");
    holder->AppendDiagramInst(d1);
    dt->GetFullName(nullptr, &name);
    EXPECT_EQ(name, "Holder.D1");
    Ptr<SingleModType> unbound = Make<SingleModType>("x");
    EXPECT_EQ(unbound->GetName(), "");
    EXPECT_EQ(unbound->GetQualifiedName(), "");
}

} // namespace
