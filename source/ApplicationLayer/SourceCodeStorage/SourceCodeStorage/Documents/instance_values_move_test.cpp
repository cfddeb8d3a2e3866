// The move of instance-specific init values, on an application of a project in memory: App1 holds the
// single control modules Unit2 and CM1; CM1, whose values App1 kept under "CM1", moves into Unit2.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_values_move.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A single control module named name in the holder; its single type is returned.
SingleModType* AddSingleModule(POUType* holder, const char* name) {
    auto* instance = new CMInst(engine_testing::Id(name));
    auto* single = new SingleModType(engine_testing::Id(name));
    instance->SetSingleType(single);
    holder->AppendCMInst(instance);
    return single;
}

std::vector<std::string> RecordPaths(const ISDataCollection& collection) {
    std::vector<std::string> paths;
    for (const ISDataPOU* record : collection.GetRecords())
        paths.push_back(record->GetPath().str());
    return paths;
}

class InstanceValuesMove : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        static bool modelReady = [] {
            InitProjectModel();
            return true;
        }();
        (void)modelReady;
        former = CurrentProject;
        project.reset(new Project("Plant", "Plant"));
        CurrentProject = project.get();
        application = new ApplicationUnit("App1", "Apps");
        application->CreateContents();
        project->InsertApplication(application);
        root = application->GetRootModType();
        unit2 = AddSingleModule(root, "Unit2");
        SingleModType* cm1Type = AddSingleModule(root, "CM1");
        cm1 = root->LastCMInst();
        speed = new UserDefVar(engine_testing::Id("Speed"));
        cm1Type->AppendVariable(speed);
        for (const char* path : {"CM1", "CM1.Sub.X", "cm1.Y", "CM10", "P1"}) {
            auto* record = new ISDataPOU(path);
            record->AddValue("Value", "1");
            root->GetInitValues()->Insert(record);
        }
        root->GetInitValues()->Find("CM1")->AddValue("Speed", "5");
    }
    void TearDown() override { CurrentProject = former; }

    // The move the project explorer makes: CM1 from App1 into Unit2.
    void MoveCM1IntoUnit2() {
        root->GetInitValues(); // the collection stays; only the instance moves
        unit2->AppendCMInst(cm1);
    }

    Project* former = nullptr;
    std::unique_ptr<Project> project;
    ApplicationUnit* application = nullptr;
    RootModType* root = nullptr;
    SingleModType* unit2 = nullptr;
    CMInst* cm1 = nullptr;
    UserDefVar* speed = nullptr;
};

TEST_F(InstanceValuesMove, ThePathsNameTheInstanceFromItsApplication) {
    EXPECT_EQ(SCUtility::GetFullTypePath(root, false), CString("App1"));
    EXPECT_EQ(SCUtility::GetFullTypePath(root, true), CString("App1 1.0-0"));
    EXPECT_EQ(SCUtility::GetFullInstancePath(cm1, false), CString("App1.CM1"));
    MoveCM1IntoUnit2();
    EXPECT_EQ(SCUtility::GetFullInstancePath(cm1, false), CString("App1.Unit2.CM1"));
    EXPECT_EQ(SCUtility::GetFullInstancePath(nullptr, false), CString());

    CString path = "App1.Unit2.CM1";
    EXPECT_EQ(ResolveApplicationInstancePath(path), unit2);
    EXPECT_EQ(path, CString("CM1"));
    path = "App1.P1.X";
    EXPECT_EQ(ResolveApplicationInstancePath(path), root) << "no single instance: the root holds it";
    EXPECT_EQ(path, CString("P1.X"));
    path = "App9.CM1";
    EXPECT_EQ(ResolveApplicationInstancePath(path), nullptr);
}

TEST_F(InstanceValuesMove, TheInstancesValuesFollowItToItsNewContainer) {
    MoveCM1IntoUnit2();
    ASSERT_TRUE(MoveInstanceSpecificData(root, "CM1", cm1));
    EXPECT_EQ(RecordPaths(*root->GetInitValues()), (std::vector<std::string>{"CM10", "P1"}))
        << "CM10 merely begins like CM1";
    EXPECT_EQ(RecordPaths(*unit2->GetInitValues()), (std::vector<std::string>{"CM1", "CM1.Sub.X", "CM1.Y"}));
    // The instance's own value of a member of its type went to the member; the other stayed.
    ASSERT_NE(speed->GetValueText(), nullptr);
    const ISDataPOU* own = unit2->GetInitValues()->Find("CM1");
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetValues().size(), 1u);
    EXPECT_EQ(own->GetValues()[0].name, CString("Value"));
}

TEST_F(InstanceValuesMove, NothingMovesWithinOneContainerOrWithoutTheObjects) {
    MoveCM1IntoUnit2();
    auto* kept = new ISDataPOU("CM1.Z");
    kept->AddValue("Value", "2");
    unit2->GetInitValues()->Insert(kept);
    EXPECT_TRUE(MoveInstanceSpecificData(unit2, "CM1", cm1)) << "CM1 is still in Unit2";
    EXPECT_EQ(RecordPaths(*unit2->GetInitValues()), std::vector<std::string>{"CM1.Z"});
    EXPECT_FALSE(MoveInstanceSpecificData(nullptr, "CM1", cm1));
    EXPECT_FALSE(MoveInstanceSpecificData(root, "CM1", nullptr));
    EXPECT_EQ(root->GetInitValues()->Count(), 5);
}

TEST_F(InstanceValuesMove, AtTheTopOfItsApplicationASingleModuleKeepsItsPartsValuesItself) {
    MoveCM1IntoUnit2();
    ASSERT_TRUE(MoveInstanceSpecificData(root, "CM1", cm1));
    root->AppendCMInst(cm1); // and back again
    ASSERT_TRUE(MoveInstanceSpecificData(unit2, "CM1", cm1));
    EXPECT_TRUE(unit2->GetInitValues()->GetRecords().empty());
    ObjType* own = cm1->GetSingleType();
    EXPECT_EQ(RecordPaths(*CastToPOUType(own)->GetInitValues()),
              (std::vector<std::string>{"", "Sub.X", "Y"}));
}

} // namespace
