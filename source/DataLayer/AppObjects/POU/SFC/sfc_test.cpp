#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_visitors.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;
using namespace sfc_test;

namespace {

SeqNode* Find(SeqNode& root, const char* name) {
    SeqFindElemVisitor find(name);
    root.Accept(find);
    return find.FoundNode();
}

// Records the callbacks, to show the order in which the nodes call them.
class Tracer final : public SeqNodeVisitor {
public:
    void BeginList(SeqList&) override { trace += "("; }
    void EndList(SeqList&) override { trace += ")"; }
    void BeginBlock(SeqBlock&) override { trace += "<"; }
    void EndBlock(SeqBlock&) override { trace += ">"; }
    void VisitStep(SeqStep& s) override { trace += s.GetNameText().str() + " "; }
    void VisitTransition(SeqTrans& t) override { trace += t.GetNameText().str() + " "; }
    void BeginSimultaneous(SeqParallel&) override { trace += "P["; }
    void EndSimultaneous(SeqParallel&) override { trace += "]"; }
    void BeginSimultaneousBranch(SeqList&) override { trace += "|"; }
    void BeginSelection(SeqAlternative&) override { trace += "A["; }
    void EndSelection(SeqAlternative&) override { trace += "]"; }
    void BeginSelectionBranch(SeqList&) override { trace += "|"; }
    void BeginSubSequence(SeqMacro& m) override { trace += "M" + m.GetNameText().str() + "{"; }
    void EndSubSequence(SeqMacro&) override { trace += "}"; }
    std::string trace;
};

TEST(SequenceStructure, NodesCallTheVisitorInTreeOrderAndClonesCarryTheirCode) {
    auto chart = SampleChart();
    Tracer tracer;
    chart->Accept(tracer);
    EXPECT_EQ(tracer.trace, "<S1 T1 A[|(T2 S2 T4 )|(T3 )]P[|(S3 )|(S4 )]T5 MSub1{(S5 T6 S6 )}M{(S7 )}T7 >");

    Ptr<FBType> owner = Make<FBType>("Filler");
    chart->SetOwnerPOU(owner.get());
    std::unique_ptr<SeqBlock> copy(dynamic_cast<SeqBlock*>(chart->CloneRoot()));
    ASSERT_NE(copy, nullptr);
    Tracer copied;
    copy->Accept(copied);
    EXPECT_EQ(copied.trace, tracer.trace);
    auto* s1 = static_cast<SeqStep*>(Find(*copy, "S1"));
    ASSERT_NE(s1, nullptr);
    EXPECT_NE(s1, Find(*chart, "S1"));
    ASSERT_NE(s1->GetActiveAction(), nullptr);
    auto* action = static_cast<STInSequenceType*>(s1->GetActiveAction());
    EXPECT_EQ(action->GetNode(), static_cast<SeqNodeBase*>(s1)); // the copy's action belongs to the copy
    EXPECT_EQ(action->GetOwner(), owner.get());
    EXPECT_EQ(static_cast<SeqTrans*>(Find(*copy, "T3"))->FirstJumpTarget()->NameIdent()[0], 'S');
}

TEST(SequenceVisitors, FindingByNameKeepsTheBodiesAroundTheFirstMatch) {
    SeqBlock block(Id("B"));
    auto* outer = block.Append(std::make_unique<SeqMacro>(Id("Outer")));
    auto* inner = outer->CreateBody()->Append(std::make_unique<SeqMacro>(Id("Inner")));
    AddStep(*inner->CreateBody(), "Dup");
    AddTransition(block, "dup", "x");

    SeqFindElemVisitor find("DUP");
    block.Accept(find);
    ASSERT_TRUE(find.Found());
    EXPECT_TRUE(find.FoundNode()->IsTransitionNode()); // the later match wins
    ASSERT_EQ(find.Bodies().size(), 2u);               // ... but the bodies are those of the first
    EXPECT_EQ(find.Bodies()[0], outer->GetBody());
    EXPECT_EQ(find.Bodies()[1], inner->GetBody());

    SeqFindElemVisitor none("Nothing");
    block.Accept(none);
    EXPECT_FALSE(none.Found());
    EXPECT_TRUE(none.Bodies().empty());
    SeqFindElemVisitor macro("inner");
    block.Accept(macro);
    EXPECT_EQ(macro.FoundNode(), inner);
    EXPECT_EQ(macro.Bodies().size(), 1u);
}

TEST(SequenceVisitors, StepNamesSkipOrKeepUnnamedSteps) {
    auto chart = SampleChart();
    AddStep(*chart, "");
    SeqFindStepVisitor steps;
    EXPECT_FALSE(steps.Contains("S1")); // nothing walked yet
    chart->Accept(steps);
    EXPECT_EQ(steps.Names().size(), 7u);
    EXPECT_TRUE(steps.Contains("s7"));
    EXPECT_FALSE(steps.Contains("T1"));
    EXPECT_FALSE(steps.Contains(""));
    SeqGetStepNamesVisitor names;
    chart->Accept(names);
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5", "S6", "S7", ""}));
}

TEST(SequenceVisitors, CodeIsIndentedAndSortedByName) {
    const struct {
        const char* text;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"a\nb", "  ", "  a\n  b"},
        {"a\n", "  ", "  a\n"},
        {"", "  ", ""},
        {"a\n\nb", "-", "-a\n-\n-b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndentText(c.text, c.prefix), c.expected) << c.text;

    SeqBlock block(Id("B"));
    SeqStep* b = AddStep(block, "B");
    b->SetAction(1, Action("B_N", "x := 1;\ny := 2;"));
    b->SetAction(2, Action("B_P0", "z := 0;"));
    AddTransition(block, "A", "x > 1");
    SeqGetCodeVisitor headed;
    block.Accept(headed);
    ASSERT_EQ(headed.Code().size(), 2u);
    EXPECT_EQ(headed.Code()[0].first, "A");
    EXPECT_EQ(headed.Code()[0].second, "  x > 1\n  \n");
    EXPECT_EQ(headed.Code()[1].second, "  B_N\n    x := 1;\n    y := 2;\n  B_P0\n    z := 0;\n");
    EXPECT_EQ(JoinCodeList(headed.Code()), "A\n  x > 1\n  \nB\n" + headed.Code()[1].second);

    SeqGetCodeVisitor bare(false);
    block.Accept(bare);
    ASSERT_EQ(bare.Code().size(), 2u);
    EXPECT_EQ(bare.Code()[0].second, "  x > 1\n  \n"); // reverse visiting order under the empty key
    EXPECT_EQ(bare.Code()[1].second, "    x := 1;\n    y := 2;\n    z := 0;\n");
}

TEST(SequenceVisitors, ReferencesAndRearrangedBranches) {
    Ptr<FBType> owner = Make<FBType>("Filler");
    auto chart = SampleChart();
    chart->SetOwnerPOU(owner.get());
    SeqRefsVisitor refs;
    chart->Accept(refs);
    int count = 0;
    for (void* e = owner->FirstSeqRef(); e != nullptr; e = SuccElem(e))
        ++count;
    EXPECT_EQ(count, 14); // 7 steps, 7 transitions
    SeqRef* found = FindSeqRef(Id("t4"), owner.get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetNode(), static_cast<SeqNodeBase*>(Find(*chart, "T4")));
    EXPECT_TRUE(ContainsSeqRef(Id("s5"), owner->GetSeqRefList()));
    EXPECT_TRUE(RemoveSeqRef(Id("S5"), owner->GetSeqRefList()));
    EXPECT_FALSE(ContainsSeqRef(Id("S5"), owner->GetSeqRefList()));
    EXPECT_FALSE(RemoveSeqRef(Id("S5"), owner->GetSeqRefList()));
    char name[kIdentLength];
    GetSeqRefName(nullptr, name);
    EXPECT_EQ(IdentLength(name), 0);
    EmptySeqRefList(owner.get());
    EXPECT_EQ(owner->FirstSeqRef(), nullptr);
    EXPECT_EQ(FindSeqRef(Id("T4"), owner.get()), nullptr);

    SeqAlternative* selection = static_cast<SeqAlternative*>(chart->At(2));
    selection->Branch(0)->SetPriority(1);
    selection->Branch(1)->SetPriority(5);
    SeqList* wasSecond = selection->Branch(1);
    SeqReArrangeBranchesVisitor rearrange;
    chart->Accept(rearrange);
    EXPECT_EQ(selection->Branch(0), wasSecond);
}

TEST(SequenceSupport, BranchListsAreToldByTheirEndsAndTheirGroup) {
    auto chart = SampleChart();
    auto* selection = static_cast<SeqBranchGroup*>(chart->At(2));
    auto* parallel = static_cast<SeqBranchGroup*>(chart->At(3));
    EXPECT_TRUE(IsSelectionBranchList(*selection->Branch(0)));
    EXPECT_FALSE(IsSimultaneousBranchList(*selection->Branch(0)));
    EXPECT_TRUE(IsSimultaneousBranchList(*parallel->Branch(1)));
    EXPECT_FALSE(IsSelectionBranchList(*parallel->Branch(1)));
    EXPECT_EQ(PrecedingBranch(*parallel->Branch(1)), parallel->Branch(0));
    EXPECT_EQ(PrecedingBranch(*parallel->Branch(0)), nullptr);
    EXPECT_EQ(PrecedingBranch(*chart), nullptr);
    auto* sub = static_cast<SeqMacro*>(chart->At(5));
    EXPECT_TRUE(sub->StartsWithStep());
    EXPECT_TRUE(sub->EndsWithStep());
    EXPECT_EQ(SeqList::FindEnclosingList(*Find(*chart, "S5")), sub->GetBody());
    EXPECT_EQ(SeqList::FindEnclosingList(*sub), chart.get());
}

TEST(SequenceSupport, TransitionCodeIsCountedPerRequest) {
    ConditionCompiler compiler;
    AddSampleTrees(compiler);
    auto chart = SampleChart();
    SeqNode& t2 = *Find(*chart, "T2");
    void* first = nullptr;
    void* second = nullptr;
    RequestTransitionCode(t2, first);
    RequestTransitionCode(t2, second);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GetTransitionCodeUseCount(t2), 2);
    ReleaseTransitionCode(t2, second);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(IsTransitionCodeRequestedOnce(t2));
    ReleaseTransitionCode(t2, first);
    EXPECT_EQ(GetTransitionCodeUseCount(t2), 0);

    SeqTrans* broken = AddTransition(*chart, "T9", "no tree for this");
    void* code = reinterpret_cast<void*>(1);
    RequestTransitionCode(*broken, code);
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(GetTransitionCodeUseCount(*broken), 1);
    DeleteTransitionCondition(*broken);
    EXPECT_EQ(broken->GetCondition(), nullptr);

    for (const char* action : {"Count := 0;", "Count := Count + 1;\nDone := Count > 3;", ""})
        compiler.trees[action] = Expr::Key(0);
    bool ok = false;
    CheckStepActions(*Find(*chart, "S1"), ok);
    EXPECT_TRUE(ok);
    static_cast<SeqStep*>(Find(*chart, "S1"))->SetAction(2, Action("S1_P0", "does not check"));
    CheckStepActions(*Find(*chart, "S1"), ok);
    EXPECT_FALSE(ok);
}

class ImageOfSteps final : public IOnlineVariableImage {
public:
    bool ReadBool(ObjInst& instance, const char* component, uint8_t& status) override {
        status = 7;
        return values[{&instance, component}];
    }
    void WriteBool(ObjInst& instance, const char* component, bool value) override {
        values[{&instance, component}] = value;
    }
    std::map<std::pair<ObjInst*, std::string>, bool> values;
};

TEST(SequenceSupport, OnlineStateGoesThroughTheGeneratedRecords) {
    ImageOfSteps image;
    SetOnlineVariableImage(&image);
    auto chart = SampleChart();
    Ptr<UserDefVar> s5Record = Make<UserDefVar>("S5X");
    Ptr<UserDefVar> s1Record = Make<UserDefVar>("S1X");
    Ptr<UserDefVar> seqRecord = Make<UserDefVar>("Seq");
    Find(*chart, "S5")->SetGeneratedVariable(s5Record.get());
    Find(*chart, "S1")->SetGeneratedVariable(s1Record.get());
    chart->SetGeneratedVariable(seqRecord.get());

    bool active = true;
    IsAnyStepActive(*chart, active);
    EXPECT_FALSE(active);
    image.values[{s5Record.get(), "X"}] = true; // only inside the subsequence
    IsAnyStepActive(*chart, active);
    EXPECT_TRUE(active);

    SetSequenceHold(*chart, true);
    EXPECT_TRUE(IsSequenceHold(*chart));
    EXPECT_FALSE(IsSequenceReset(*chart));
    SeqNode& t1 = *Find(*chart, "T1"); // no record: nothing read or written
    ForceTransition(t1);
    uint8_t status = 0;
    EXPECT_FALSE(GetTransitionBlock(t1, status));
    EXPECT_EQ(status, 0);
    SetStepDisableActions(*Find(*chart, "S1"), true);
    EXPECT_TRUE(GetStepDisableActions(*Find(*chart, "S1"), status));
    EXPECT_EQ(status, 7);
    SetOnlineVariableImage(nullptr);
}

TEST(SequenceSupport, TheAncestorChainIsMarkedAndRestored) {
    auto chart = SampleChart();
    SeqNode& s2 = *Find(*chart, "S2");
    SeqNode& selection = *chart->At(2);
    s2.SetFlag(5);
    selection.SetFlag(3);
    MarkAncestorChain(s2);
    EXPECT_EQ(s2.GetFlag(), 1);
    EXPECT_EQ(selection.GetFlag(), 1);
    EXPECT_EQ(chart->At(0)->GetFlag(), 0);
    RestoreAncestorChain(s2);
    EXPECT_EQ(s2.GetFlag(), 5);
    EXPECT_EQ(selection.GetFlag(), 3);
}

} // namespace
