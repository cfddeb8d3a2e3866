#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace CC_Objects;
using namespace hw_model_testing;

// An open project with the controller C1 and its configuration: an I/O unit at 1 with a real input at
// channel 1 and a hardware-status channel 2; the applications App (type 1) and Display (type 2).
class ConnectionProjectTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        project_ = new Project("Plant", "Plant");
        CurrentProject = project_;
        controller_ = new ControlSystem("C1", "");
        project_->InsertControlSystem(controller_);
        auto* app = new ApplicationUnit("App", "");
        project_->InsertApplication(app);
        auto* display = new ApplicationUnit("Display", "");
        display->SetAppType(2);
        project_->InsertApplication(display);

        TypeSpec rack;
        rack.code = 700;
        rack.subUnits = {SubUnitSpec(701, {1, 2})};
        TypeSpec io;
        io.code = 701;
        io.channels = {{1, kChannelRealIn}, {2, kChannelStatusIn}};
        configuration_ = std::make_unique<CCO_HWConfiguration>();
        configuration_->SetTopHWUnit(configuration_->CreateTopHWUnit(Type(rack)));
        configuration_->SetControlSystem(controller_);
        auto* unit = new CCO_HWUnit(Type(io), nullptr);
        EXPECT_EQ(unit->InsertIntoParent(configuration_->GetTopHWUnit(), 1), 0u);
        element_ = new CCO_HWControlSysElement("C1");
    }
    void TearDown() override {
        delete element_;
        configuration_.reset();
        CurrentProject = nullptr;
        delete project_;
        HWModelTest::TearDown();
    }
    CCO_HWVarConnection* Connect(const std::string& address, const std::string& application,
                                 const std::string& variable) {
        auto* connection = new CCO_HWVarConnection(element_->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication(application);
        connection->SetVariableName(variable);
        CCO_HWControlSysList::Instance()->RegisterVarConnection(connection);
        return connection;
    }

    Project* project_ = nullptr;
    ControlSystem* controller_ = nullptr;
    std::unique_ptr<CCO_HWConfiguration> configuration_;
    CCO_HWControlSysElement* element_ = nullptr;
};

TEST_F(ConnectionProjectTest, TheControllerKnowsItsConfiguration) {
    EXPECT_EQ(controller_->GetHWConfiguration(), configuration_.get());
    configuration_->SetControlSystem(nullptr);
    EXPECT_EQ(controller_->GetHWConfiguration(), nullptr);
    configuration_->SetControlSystem(controller_);
    configuration_.reset();
    EXPECT_EQ(controller_->GetHWConfiguration(), nullptr);
}

TEST_F(ConnectionProjectTest, StatusChannelsAreFoundThroughTheControllersTree) {
    struct Case {
        const char* address;
        bool status;
    } cases[] = {{"1.1", false}, {"1.2", true}, {"1.7", false}, {"5.1", true}};
    for (const Case& c : cases) {
        CCO_HWVarConnection* connection = Connect(c.address, "App", std::string("V") + c.address);
        std::vector<std::string> lines =
            LogLinesOf([&] { EXPECT_EQ(connection->IsHWStatusChannel(), c.status) << c.address; });
        EXPECT_EQ(Contains(lines, "Internal Error: No HWUnit for variable connection '5.1'"),
                  std::string(c.address) == "5.1");
    }
}

TEST_F(ConnectionProjectTest, ApplicationConnectionsLeaveOutStatusChannelsAndDisplayApplications) {
    Connect("1.1", "App", "Level");
    Connect("1.2", "App", "Health");
    Connect("2.1", "Display", "Shown");
    Connect("2.2", "Gone", "Lost");
    EXPECT_EQ(element_->GetNrOfApplicationConnections(), 1u);
    CurrentProject = nullptr;
    EXPECT_EQ(element_->GetNrOfApplicationConnections(), 0u);
    CurrentProject = project_;
}

TEST_F(ConnectionProjectTest, TheDisplayNameAddsTheSignal) {
    CCO_HWVarConnection variable(element_->GetName());
    variable.SetVariableName("V1");
    EXPECT_EQ(variable.GetDisplayName(), "V1");
    variable.SetSignalName("S1");
    const std::string shown = variable.GetDisplayName();
    EXPECT_EQ(shown.rfind("V1(", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), " S1)") << shown;
}

} // namespace
