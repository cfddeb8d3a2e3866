#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_tasks.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::Id;

TEST(OITaskTexts, TaskNamesAndConnections) {
    struct Case {
        const char* text;
        bool name;
        bool connection;
    } cases[] = {
        {"", false, true},
        {"Fast", true, true},
        {"C1.Fast", false, true},
        {"C1.", false, false},
        {".Fast", false, false},
        {"1C.Fast", false, false},
        {"C1.Fast.X", false, false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaa", true, true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
        {"ccccccccccccccccccccccccccccccccc.Fast", false, false},
        {"cccccccccccccccccccccccccccccccc.Fast", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidTaskName(c.text), c.name) << c.text;
        EXPECT_EQ(IsValidTaskConnection(c.text), c.connection) << c.text;
    }
}

// An application "App1" whose root module holds the single program "Prog1" and the single control
// module "Tank".
class OITaskConnectionTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        root = oitest::AddApplicationWithRoot(model, app);
        program = new ProgInst(Id("Prog1"));
        auto* programType = new SingleProgType(Id("Prog1"));
        program->SetSingleType(programType);
        root->AppendProgram(program);
        tank = new CMInst(Id("Tank"));
        tank->SetSingleType(new SingleModType(Id("Tank")));
        root->AppendCMInst(tank);
    }
    void TearDown() override {
        delete app.rootMod;
        OITest::TearDown();
    }

    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    ProgInst* program = nullptr;
    CMInst* tank = nullptr;
    OpenIF scope{false};
};

TEST_F(OITaskConnectionTest, TheConnectionIsSetChangedAndRemoved) {
    EXPECT_EQ(SetTaskConnection(&scope, "App1.Prog1", "C1.Fast"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(GetWithTask(*program), "C1.Fast");
    // The program stands for itself in the save.
    EXPECT_EQ(scope.GetObjectInWork(), program->GetType());
    EXPECT_EQ(SetTaskConnection(&scope, "App1.Prog1", "c1.fast"), S_OK);
    EXPECT_EQ(GetWithTask(*program), "c1.fast");
    EXPECT_EQ(SetTaskConnection(&scope, "App1.Tank", "Slow"), S_OK);
    EXPECT_EQ(GetWithTask(*tank), "Slow");
    EXPECT_EQ(scope.GetObjectInWork(), root);
    EXPECT_EQ(SetTaskConnection(&scope, "App1.Prog1", ""), S_OK);
    EXPECT_EQ(GetWithTask(*program), "");
}

TEST_F(OITaskConnectionTest, InvalidTextsAndMissingInstancesChangeNothing) {
    ASSERT_EQ(SetTaskConnection(&scope, "App1.Prog1", "C1.Fast"), S_OK);
    for (const char* text : {"C1.", ".T1", "ccccccccccccccccccccccccccccccccc.T1", "C1.T1.X"}) {
        EXPECT_EQ(SetTaskConnection(&scope, "App1.Prog1", text), E_FAIL) << text;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(21081));
    }
    EXPECT_LT(SetTaskConnection(&scope, "App1.Nothing", "T1"), 0);
    model.protectedTypes.insert(root);
    EXPECT_EQ(SetTaskConnection(&scope, "App1.Prog1", "T1"), E_ACCESSDENIED);
    EXPECT_EQ(GetWithTask(*program), "C1.Fast");
}

} // namespace
