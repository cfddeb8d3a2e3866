#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_tree.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_status.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hw_model_testing::TypeSpec;

// Controller C1 with a hardware tree (a module at position 1), an identity and an application; C2
// bare. The project lists both; the fixture owns them.
class OIControllerTreeTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        previous = CurrentProject;
        project = new Project("Plant", "Plant");
        CurrentProject = project;
        c1 = NamedController("C1");
        c2 = NamedController("C2");
        GUID guid{};
        ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
        c1->SetIdentityGUID(guid);
        ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-777788889999", &guid));
        c2->SetIdentityGUID(guid);
        c1->SetSystemIdentity("10.0.0.1");
        c1->AddApplicationByName("Mixing");
        TypeSpec top;
        top.code = 0x0F100000;
        top.description = "Controller";
        top.subUnits = {{0x0A000001}};
        CCO_HWConfiguration* configuration = Configuration(Type(top), c1);
        configuration->SetControllerTypeId(0x0F100000);
        TypeSpec module;
        module.code = 0x0A000001;
        module.description = "Module";
        ASSERT_TRUE(configuration->GetTopHWUnit()->AddHWUnit(1, Type(module), 1));
        ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-000000000001", &guid));
        configuration->GetTopHWUnit()->FindChildAtPosition(1)->SetHWUnitGuid(guid);
        project->InsertControlSystem(c1);
        project->InsertControlSystem(c2);
        scope.SetUseGuids(true);
        RegisterOIControllerTree();
    }
    void TearDown() override {
        while (void* controller = First(project->GetControlSystemList()))
            TakeOut(controller);
        SetOICollectionWriter("Controllers", nullptr);
        CurrentProject = previous;
        delete project;
        OIHardwareTest::TearDown();
    }

    std::string Tree(const char* path, int32_t depth, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetProjectTree(&scope, path, depth, false, writer), expected)
            << path << ": " << scope.GetMessage().str();
        return oihw::Body(writer);
    }

    OpenIF scope{false};
    Project* project = nullptr;
    Project* previous = nullptr;
    ControlSystem* c1 = nullptr;
    ControlSystem* c2 = nullptr;
};

TEST_F(OIControllerTreeTest, TheControllersCollectionIsTheGoldenDocument) {
    const std::string golden = oitest::ReadTestData("controller_tree.xml");
    EXPECT_EQ(Tree("Controllers", -1), golden.substr(golden.find('\n') + 1));
}

TEST_F(OIControllerTreeTest, DepthStopsAtTheController) {
    // One level below the project: the controllers themselves, without what they hold.
    const std::string one = Tree("", 1);
    EXPECT_NE(one.find("<Controller Name=\"C1\""), std::string::npos) << one;
    EXPECT_EQ(one.find("<Tasks"), std::string::npos);
    EXPECT_EQ(one.find("<ConnectedApplications"), std::string::npos);
    EXPECT_EQ(Tree("", 0).find("<Controllers"), std::string::npos);

    const std::string alone = Tree("Controllers.C1", 0);
    EXPECT_EQ(alone.rfind("<Controller ", 0), 0u) << alone;
    EXPECT_NE(alone.find("/>"), std::string::npos);
    EXPECT_EQ(alone.find("<HWUnits"), std::string::npos);

    // One level below the controller: its units, but not theirs.
    const std::string units = Tree("Controllers.C1", 1);
    EXPECT_NE(units.find("<HWUnits"), std::string::npos);
    EXPECT_NE(units.find("<HWUnit "), std::string::npos);
}

TEST_F(OIControllerTreeTest, APathSelectsOneBranchWithoutTheControllerAroundIt) {
    const struct {
        const char* path;
        HRESULT result;
        const char* startsWith;
    } cases[] = {
        {"Controllers.C1", S_OK, "<Controller "},
        {"Controllers.c2", S_OK, "<Controller "},
        {"Controllers.C1.Tasks", S_OK, "<Tasks"},
        {"Controllers.C1.ConnectedApplications", S_OK, "<ConnectedApplications"},
        {"Controllers.C1.ConnectedHardwareLibraries", S_OK, "<ConnectedHardwareLibraries"},
        {"Controllers.C1.HWUnits", S_OK, "<HWUnits"},
        {"Controllers.C1.HWUnits.1", S_OK, "<HWUnit "},
        {"Controllers.C1.HWUnits.7", OI_E_DOESNTEXIST, nullptr},
        {"Controllers.C1.tasks", OI_E_PATH, nullptr},
        {"Controllers.C1.Applications", OI_E_PATH, nullptr},
        {"Controllers.C3", OI_E_DOESNTEXIST, nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = Tree(c.path, -1, c.result);
        if (c.startsWith != nullptr) {
            EXPECT_EQ(text.rfind(c.startsWith, 0), 0u) << c.path << ":\n" << text;
        }
    }
}

TEST_F(OIControllerTreeTest, AMissingControllerIsNamedInTheMessage) {
    Tree("Controllers.C3.Tasks", -1, OI_E_DOESNTEXIST);
    const std::string message = scope.GetMessage().str();
    EXPECT_NE(message.find(oitest::Text(21022).str()), std::string::npos) << message;
    EXPECT_NE(message.find("C3"), std::string::npos) << message;
}

TEST_F(OIControllerTreeTest, WithoutUseGuidsNoControllerCarriesAGuid) {
    scope.SetUseGuids(false);
    EXPECT_EQ(Tree("Controllers", -1).find("Guid="), std::string::npos);
}

// The status tree nests the units as the hardware does; the status word comes from the online side.
TEST_F(OIControllerTreeTest, TheStatusTreeNestsTheUnitsWithTheirStatusWords) {
    const struct {
        OIHWUnitStatusSource source;
        const char* expected;
    } cases[] = {
        {nullptr, "<HWUnit Description=\"Controller\" Address=\"\" Status=\"0x0000\">\r\n"
                  "  <HWUnit Description=\"Module\" Address=\"1\" Status=\"0x0000\"/>\r\n"
                  "</HWUnit>\r\n"},
        {[](CC_Objects::IHWUnit& unit) -> uint16_t { return unit.IsTopHWUnit() ? 0x00A1 : 0xBEEF; },
         "<HWUnit Description=\"Controller\" Address=\"\" Status=\"0x00A1\">\r\n"
         "  <HWUnit Description=\"Module\" Address=\"1\" Status=\"0xBEEF\"/>\r\n"
         "</HWUnit>\r\n"},
    };
    for (const auto& c : cases) {
        SetOIHWUnitStatusSource(c.source);
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteHWUnitStatusTree(c1->GetHWConfiguration()->GetTopHWUnit(), writer);
        EXPECT_EQ(oihw::Body(writer), c.expected);
    }
    SetOIHWUnitStatusSource(nullptr);

    XMLTextWriter none;
    WriteHWUnitStatusTree(nullptr, none);
    EXPECT_EQ(oihw::Body(none), "");
}

} // namespace
