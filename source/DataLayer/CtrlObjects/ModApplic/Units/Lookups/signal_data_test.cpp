#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_data.h"

#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

using project_test::ProjectFixture;

namespace {

class SignalData : public ProjectFixture {};

TEST_F(SignalData, TypesGoUnderTheirApplicationAndInstanceNames) {
    ApplicationUnit* plant = AddApplication("Plant");
    AddApplication("Empty")->DestroyRootInstance();
    RootModType* root = plant->GetRootModType();
    ASSERT_NE(root, nullptr);
    auto* cm1 = new CMInst(pou_test::Id("CM1"));
    auto* single = new SingleModType(pou_test::Id("x"));
    cm1->SetSingleType(single);
    root->AppendCMInst(cm1);
    auto* valve = new ReusableModType(pou_test::Id("Valve"));
    auto* reusable = new CMInst(pou_test::Id("V1"));
    reusable->SetType(valve);
    root->AppendCMInst(reusable);
    auto* flow = new ReusableDiagramType(pou_test::Id("Flow"));
    auto* diagram = new DiagramInst(pou_test::Id("D1"));
    diagram->SetType(flow);
    root->AppendDiagramInst(diagram);
    auto* mix = new ReusableProgType(pou_test::Id("Mix"));
    auto* program = new ProgInst(pou_test::Id("P1"));
    program->SetType(mix);
    root->AppendProgram(program);

    std::vector<std::pair<ObjType*, std::string>> seen;
    GetSignalDataInAllApplications(
        *project, [&](ObjType& type, const CString& name) { seen.emplace_back(&type, name.str()); });
    const std::vector<std::pair<ObjType*, std::string>> expected = {
        {root, "Plant"}, {single, "Plant.CM1"}, {flow, "Plant.D1"}, {mix, "Plant.P1"}};
    EXPECT_EQ(seen, expected);
    reusable->SetType(nullptr);
    diagram->SetType(nullptr);
    program->SetType(nullptr);
    delete valve;
    delete flow;
    delete mix;
}

TEST(SignalPaths, EntriesByNameWithoutRegardToCase) {
    SignalPathMap paths;
    paths.Add("Level", "Tank.LT1.Value", "auto");
    paths.Add("LEVEL", "Tank.LT2.Value", "12");
    paths.Add("Flow", "Pipe.FT1", "3");
    std::vector<SignalPathMap::Entry> found{{"stale", 0}};
    paths.Get("level", found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, "Tank.LT1.Value");
    EXPECT_EQ(found[0].number, -1);
    EXPECT_EQ(found[1].number, 12);
    paths.Get("Pressure", found);
    EXPECT_TRUE(found.empty());
}

} // namespace
