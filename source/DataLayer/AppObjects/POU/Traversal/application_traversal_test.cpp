#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"
#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pou_test::Id;
using pou_test::Make;

// Records every update with the context it saw; may halt subtrees on entering a named instance.
class RecordingObserver : public IRichApplicationRTObserver {
public:
    explicit RecordingObserver(DAGDepthFirstTraversal& engine) : engine_(engine) {}
    void Update(uint32_t eventLow, uint32_t) override {
        const ApplicationRTContext& c = engine_.GetContext();
        seen.push_back(std::to_string(eventLow) + "@" + std::to_string(c.pouNumber) + ":" +
                       std::to_string(c.dataOffset) + ":" + (c.path != nullptr ? c.path : "-"));
        if (eventLow == kRTEnterPOU && haltPOUAt == c.instance)
            engine_.HaltUpdatesPOUSubTree(this);
    }
    std::vector<std::string> seen;
    ObjInst* haltPOUAt = nullptr;

private:
    DAGDepthFirstTraversal& engine_;
};

// root (of Outer) holds the variable a at offset 2 and the instance i (of Inner) at POU offset 1;
// Inner holds x at offset 5.
class TraversalTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* a = new UserDefVar(Id("a"));
        a->SetType(dint_.get());
        static_cast<DataInstCompilerData*>(a->GetCompilerData())->placement = 2;
        outer_->AppendVariable(a);
        auto* x = new UserDefVar(Id("x"));
        x->SetType(dint_.get());
        static_cast<DataInstCompilerData*>(x->GetCompilerData())->placement = 5;
        inner_->AppendVariable(x);
        inst_ = new FBInst(Id("i"));
        inst_->SetType(inner_.get());
        static_cast<POUInstCompilerData*>(inst_->GetCompilerData())->placement = 1;
        outer_->AppendFBInst(inst_);
        root_->SetType(outer_.get());
    }

    pou_test::Ptr<SimpleType> dint_ = Make<SimpleType>("dint");
    pou_test::Ptr<FBType> inner_ = Make<FBType>("Inner");
    pou_test::Ptr<FBType> outer_ = Make<FBType>("Outer");
    pou_test::Ptr<FBInst> root_ = Make<FBInst>("root");
    FBInst* inst_ = nullptr;
    DAGDepthFirstTraversal engine_;
};

TEST_F(TraversalTest, WalksDepthFirstWithNumbersOffsetsAndPaths) {
    RecordingObserver observer(engine_);
    engine_.Attach(&observer, kRTEnterRoot | kRTLeaveRoot | kRTEnterPOU | kRTLeavePOU | kRTVariable, 0);
    engine_.Traverse(root_.get(), 7);
    EXPECT_EQ(observer.seen,
              (std::vector<std::string>{"1@1:65535:root", "16@1:2:root.a", "4@2:65535:root.i",
                                        "16@2:5:root.i.x", "8@2:65535:root.i", "2@1:65535:root"}));
    // Subscribed to the variable event but not to its leave event: none arrives.
    engine_.Detach(&observer);
    EXPECT_EQ(engine_.UnionMaskLow(), 0u);
}

TEST_F(TraversalTest, AHaltedPOUSubtreeIsSilentUntilItsLeaveEvent) {
    RecordingObserver halting(engine_);
    halting.haltPOUAt = inst_;
    engine_.Attach(&halting, kRTEnterPOU | kRTLeavePOU | kRTVariable, 0);
    engine_.Traverse(root_.get(), 0);
    EXPECT_EQ(halting.seen,
              (std::vector<std::string>{"16@1:2:root.a", "4@2:65535:root.i", "8@2:65535:root.i"}));
    engine_.Detach(&halting);
}

TEST_F(TraversalTest, WithoutObserversNoDataListIsVisited) {
    RecordingObserver observer(engine_);
    engine_.Attach(&observer, kRTVariable, 0);
    engine_.Detach(&observer);
    RecordingObserver late(engine_);
    engine_.Attach(&late, kRTEnterPOU, 0); // no data event: the variables are not walked
    engine_.Traverse(root_.get(), 0);
    EXPECT_EQ(late.seen, (std::vector<std::string>{"4@2:65535:root.i"}));
    engine_.Detach(&late);
}

TEST_F(TraversalTest, TheCollectorReportsEachTypeOnceAndNeverOneOfTheSystemLibrary) {
    pou_test::FakeUnitServices services;
    pou_test::FakeUnit app;
    pou_test::FakeUnit system;
    system.systemLibrary = true;
    outer_->SetOwningUnit(app.AsUnit());
    inner_->SetOwningUnit(app.AsUnit());
    dint_->SetOwningUnit(system.AsUnit());
    std::vector<ObjType*> found;
    ObjectTypeCollector::Instance().Collect({root_.get(), root_.get()}, false, false, found);
    EXPECT_EQ(found, (std::vector<ObjType*>{outer_.get(), inner_.get()}));
}

} // namespace
