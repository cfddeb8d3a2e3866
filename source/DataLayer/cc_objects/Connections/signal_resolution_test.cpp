#include "source/DataLayer/cc_objects/Connections/signal_path_services.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace CC_Objects;

// Signal paths by signal name; each call recorded.
class StandInSignalPaths : public ISignalPathServices {
public:
    void ResolveApplicationSignalPaths(ControlSystem*) override { calls.push_back("resolve"); }
    int32_t DropApplicationSignalPaths(ControlSystem*) override {
        calls.push_back("drop");
        return 7;
    }
    void GetSignalPaths(ControlSystem*, const std::string& signal, SignalPathList& list) override {
        list = paths[signal];
    }
    std::map<std::string, SignalPathList> paths;
    std::vector<std::string> calls;
};

class SignalResolutionTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        suffix_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        controller_ = Controller(("PLC_" + suffix_).c_str());
        element_ = new CCO_HWControlSysElement("PLC_" + suffix_);
        SetSignalPathServices(&paths_);
    }
    void TearDown() override {
        SetSignalPathServices(nullptr);
        delete element_;
        HWModelTest::TearDown();
    }
    CCO_HWVarConnection* Signal(const std::string& address, const std::string& signal) {
        auto* connection = new CCO_HWVarConnection(element_->GetName());
        connection->SetChannelAddress(address);
        connection->SetSignalName(signal);
        CCO_HWControlSysList::Instance()->RegisterVarConnection(connection);
        return connection;
    }

    std::string suffix_;
    ControlSystem* controller_ = nullptr;
    CCO_HWControlSysElement* element_ = nullptr;
    StandInSignalPaths paths_;
};

TEST_F(SignalResolutionTest, SignalsTakeTheirFirstVariableAndGiveItUpAgain) {
    const std::string app = "App_" + suffix_;
    const std::string alarm = "Alarm_" + suffix_;
    paths_.paths[alarm] = {{app + ".Tank.Level", 4}, {app + ".Other", 5}};
    CCO_HWVarConnection* resolved = Signal("1.1", alarm);
    CCO_HWVarConnection* unknown = Signal("1.2", "Nothing_" + suffix_);

    CCO_HWControlSysList::Instance()->ResolveSignals(controller_);
    EXPECT_EQ(paths_.calls, std::vector<std::string>{"resolve"});
    EXPECT_EQ(resolved->GetApplicationName(), app);
    EXPECT_EQ(resolved->GetVariableName(), "Tank.Level");
    EXPECT_EQ(resolved->GetIndex(), 4);
    int32_t status = -1;
    EXPECT_EQ(CCO_HWApplicationList::Instance()->GetVarConnection(app, "tank.level", status), resolved);
    auto* entry = static_cast<CCO_HWVarConnApplication*>(element_->GetVarConnApplication(app));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetNrOfSignalVarConnections(), 1);
    EXPECT_EQ(unknown->GetVariableName(), "");
    EXPECT_EQ(resolved->GetRefCount(), 3);

    EXPECT_EQ(element_->UnresolveSignals(controller_), 7);
    EXPECT_EQ(paths_.calls, (std::vector<std::string>{"resolve", "drop"}));
    EXPECT_EQ(resolved->GetApplicationName(), "");
    EXPECT_EQ(resolved->GetVariableName(), "");
    EXPECT_EQ(resolved->GetIndex(), -1);
    EXPECT_EQ(CCO_HWApplicationList::Instance()->GetVarConnection(app, "Tank.Level", status), nullptr);
    EXPECT_EQ(entry->GetNrOfVarConnections(), 0);
    EXPECT_EQ(resolved->GetRefCount(), 2) << "still under its channel and signal";
    EXPECT_EQ(ISignalTable::getInstance()->GetVarConnection(alarm, status), resolved);
}

TEST_F(SignalResolutionTest, AControllerWithoutElementIsLeftAlone) {
    ControlSystem* other = Controller(("Other_" + suffix_).c_str());
    CCO_HWControlSysList::Instance()->ResolveSignals(other);
    EXPECT_TRUE(paths_.calls.empty());
}

} // namespace
