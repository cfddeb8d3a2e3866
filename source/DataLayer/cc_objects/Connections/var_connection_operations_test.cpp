#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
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
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace CC_Objects;
using namespace hw_model_testing;

constexpr uint32_t kModuleCode = 0x0A000301;
constexpr uint32_t kSubModuleCode = 0x0A000302;

// An open project with a controller named for the test, holding the application App_<test>; its
// configuration has a module at 1 (a real input at channel 1, a boolean input at channel 2) with a
// sub-module at 1.1 (a real input at channel 1), and a module at 2.
class VarConnectionOperationsTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        controllerName_ = "K_" + test;
        application_ = "App_" + test;
        project_ = new Project("Plant", "Plant");
        CurrentProject = project_;
        controller_ = new ControlSystem(controllerName_.c_str(), "");
        project_->InsertControlSystem(controller_);
        controller_->AddApplicationByName(application_.c_str());

        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {SubUnitSpec(kModuleCode, {1, 2})};
        TypeSpec module;
        module.code = kModuleCode;
        module.channels = {{1, kChannelRealIn}, {2, kChannelBoolIn}};
        module.subUnits = {SubUnitSpec(kSubModuleCode, {1})};
        TypeSpec subModule;
        subModule.code = kSubModuleCode;
        subModule.channels = {{1, kChannelRealIn}};
        IHWTypeInfo* moduleType = Type(module);
        IHWTypeInfo* subModuleType = Type(subModule);
        configuration_.reset(CCO_HWConfiguration::CreateHWConfiguration(Type(top), controller_));
        IHWUnit* topUnit = configuration_->GetTopHWUnit();
        EXPECT_TRUE(topUnit->AddHWUnit(1, moduleType, 1));
        EXPECT_TRUE(topUnit->AddHWUnit(2, moduleType, 2));
        module_ = topUnit->FindChildAtPosition(1);
        EXPECT_TRUE(module_->AddHWUnit(1, subModuleType, 1));
        subModule_ = module_->FindChildAtPosition(1);
        otherModule_ = topUnit->FindChildAtPosition(2);
    }
    void TearDown() override {
        configuration_.reset();
        CurrentProject = nullptr;
        delete project_;
        HWModelTest::TearDown();
    }

    static HWChannelInfo* Channel(IHWUnit* unit, uint16_t number) {
        return CHWDChannels::GetInstance()->GetChannelByNumber(unit->GetHWTypeInfo(), number);
    }
    CCO_HWControlSysElement* Element() {
        return static_cast<CCO_HWControlSysElement*>(configuration_->GetHWControlSysElement());
    }
    IHWVarConnection* At(const std::string& address) { return Element()->GetVarConnection(address); }
    uint32_t VariablesOf(const std::string& application) {
        ConnectionTable* table = CCO_HWApplicationList::Instance()->GetApplicationTable(application);
        return table != nullptr ? table->GetCount() : 0;
    }
    // Connects a variable (or signal) to the channel with the analogue texts of a real channel.
    void Connect(IHWUnit* unit, uint16_t channel, const std::string& name, const std::string& tag = "T1",
                 bool isSignal = false, const std::string& fraction = "2", bool reversed = false) {
        ConnectChannel(controllerName_, unit, Channel(unit, channel), isSignal, name, tag, "0", "100",
                       fraction, "bar", reversed);
    }
    // A connection registered directly under the address, for the operations that only read addresses.
    IHWVarConnection* Register(const std::string& address, const std::string& variable,
                               const std::string& application = "") {
        CCO_HWVarConnection* connection = CreateVarConnection(controllerName_);
        connection->SetChannelAddress(address);
        connection->SetApplication(application.empty() ? application_ : application);
        connection->SetVariableName(variable);
        EXPECT_EQ(CCO_HWControlSysList::Instance()->RegisterVarConnection(connection), kHWListOk);
        return connection;
    }
    static std::set<std::string> Addresses(const std::vector<IHWVarConnection*>& connections) {
        std::set<std::string> addresses;
        for (IHWVarConnection* connection : connections)
            addresses.insert(connection->GetChannelAddress());
        return addresses;
    }

    std::string controllerName_;
    std::string application_;
    Project* project_ = nullptr;
    ControlSystem* controller_ = nullptr;
    std::unique_ptr<CCO_HWConfiguration> configuration_;
    IHWUnit* module_ = nullptr;
    IHWUnit* subModule_ = nullptr;
    IHWUnit* otherModule_ = nullptr;
};

TEST_F(VarConnectionOperationsTest, ConnectingARealChannelWritesTheRangeAndEveryTable) {
    Connect(module_, 1, application_ + ".Var1");
    IHWVarConnection* connection = At("1.1");
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 1u);
    EXPECT_EQ(VariablesOf(application_), 1u);
    EXPECT_EQ(connection->GetApplicationName(), application_);
    EXPECT_EQ(connection->GetVariableName(), "Var1");
    EXPECT_EQ(connection->GetIOTag(), "T1");
    EXPECT_TRUE(connection->GetVarConnTS().IsValid()) << "a new connection is a change";
    auto* entry = static_cast<CCO_HWVarConnApplication*>(Element()->GetVarConnApplication(application_));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetNrOfVarConnections(), 1);

    bool reversed = true;
    float max = 0;
    float min = 0;
    int32_t fraction = 0;
    std::string unitText;
    ASSERT_TRUE(connection->GetAttributes(reversed, max, min, fraction, unitText));
    EXPECT_FALSE(reversed);
    EXPECT_EQ(max, 100.0f);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(fraction, 2);
    EXPECT_EQ(unitText, "bar");
    CString rangeUnit;
    ASSERT_TRUE(module_->GetRangeValues(1, max, min, rangeUnit, fraction, reversed));
    EXPECT_EQ(max, 100.0f);
    EXPECT_EQ(rangeUnit, "bar");
}

TEST_F(VarConnectionOperationsTest, OnlyARealChangeMarksTheConnection) {
    Connect(module_, 1, application_ + ".Var1");
    IHWVarConnection* connection = At("1.1");
    ASSERT_NE(connection, nullptr);
    const ChangeStamp old(1, 0, true);
    connection->GetVarConnTS() = old;

    Connect(module_, 1, application_ + ".VAR1"); // the same name in other letters
    ASSERT_EQ(At("1.1"), connection) << "the channel keeps its connection object";
    EXPECT_TRUE(connection->GetVarConnTS() == old);
    EXPECT_EQ(VariablesOf(application_), 1u) << "registered once again, not twice";

    Connect(module_, 1, application_ + ".Var1", "T2");
    EXPECT_FALSE(connection->GetVarConnTS() == old) << "another tag is a change";
    EXPECT_EQ(connection->GetIOTag(), "T2");
}

TEST_F(VarConnectionOperationsTest, AnEmptyNameTakesTheChannelsConnectionAway) {
    Connect(module_, 1, application_ + ".Var1");
    ASSERT_NE(At("1.1"), nullptr);
    Connect(module_, 1, "");
    EXPECT_EQ(At("1.1"), nullptr);
    EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 0u);
    EXPECT_EQ(VariablesOf(application_), 0u);
    Connect(module_, 1, ""); // nothing there: nothing happens
    EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 0u);
}

TEST_F(VarConnectionOperationsTest, ABareVariableBelongsToTheUnnamedApplicationAndASignalToNone) {
    Connect(module_, 1, "Var1_" + controllerName_);
    IHWVarConnection* bare = At("1.1");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetApplicationName(), "");
    EXPECT_EQ(bare->GetVariableName(), "Var1_" + controllerName_);

    ConnectionTable* signals = CCO_SignalTable::getInstance()->GetHashTable();
    const uint32_t signalsBefore = signals->GetCount();
    Connect(subModule_, 1, "Sig_" + controllerName_, "T1", true);
    IHWVarConnection* signal = At("1.1.1");
    ASSERT_NE(signal, nullptr);
    EXPECT_TRUE(signal->IsSignalOnly());
    EXPECT_EQ(signals->GetCount(), signalsBefore + 1);

    // The variable's connection becomes the signal's: it leaves its application.
    Connect(module_, 1, "Sig2_" + controllerName_, "T1", true);
    ASSERT_EQ(At("1.1"), bare);
    EXPECT_TRUE(bare->IsSignalOnly());
    EXPECT_EQ(signals->GetCount(), signalsBefore + 2);
}

TEST_F(VarConnectionOperationsTest, ABooleanChannelWritesOnlyTheReversedFlag) {
    Connect(module_, 2, application_ + ".Switch", "T1", false, "2", true);
    IHWVarConnection* connection = At("1.2");
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(module_->IsChannelInverted(2));
    EXPECT_FALSE(connection->HasAnalogAttributes());
    float max = 0;
    float min = 0;
    int32_t fraction = 0;
    bool reversed = false;
    CString unitText;
    EXPECT_FALSE(module_->GetRangeValues(2, max, min, unitText, fraction, reversed));

    Connect(module_, 2, application_ + ".Switch", "T1", false, "2", false);
    EXPECT_FALSE(module_->IsChannelInverted(2));
}

TEST_F(VarConnectionOperationsTest, AFractionThatIsNoNumberIsReportedAndWritesNoAttributes) {
    std::vector<std::string> lines;
    lines = LogLinesOf([&] { Connect(module_, 1, application_ + ".Var1", "T1", false, "two"); });
    EXPECT_TRUE(Contains(lines, "\"two\" is not a number"));
    IHWVarConnection* connection = At("1.1");
    ASSERT_NE(connection, nullptr) << "the variable is connected all the same";
    EXPECT_FALSE(connection->HasAnalogAttributes());

    Connect(module_, 1, application_ + ".Var1", "T1", false, "3");
    ASSERT_TRUE(connection->HasAnalogAttributes());
    EXPECT_EQ(connection->GetFraction(), 3);
    Connect(module_, 1, application_ + ".Var1", "T1", false, "");
    EXPECT_EQ(connection->GetFraction(), 3) << "the attributes stay as they were";
}

TEST_F(VarConnectionOperationsTest, AUnitsConnectionsAreCollectedWithOrWithoutItsSubUnits) {
    Register("1.1", "A");
    Register("1.2", "B");
    Register("1.1.1", "C");
    Register("2.1", "D");
    EXPECT_EQ(Addresses(CollectConnectionsOfUnitOnly(module_)), (std::set<std::string>{"1.1", "1.2"}));
    EXPECT_EQ(Addresses(CollectConnectionsOfUnitTree(module_)),
              (std::set<std::string>{"1.1", "1.2", "1.1.1"}));
    EXPECT_EQ(Addresses(CollectConnectionsOfUnitOnly(subModule_)), (std::set<std::string>{"1.1.1"}));
    EXPECT_TRUE(CollectConnectionsOfUnit(nullptr, true).empty());

    EXPECT_TRUE(DeleteConnectionsOfUnit(module_));
    EXPECT_EQ(Addresses(CollectConnectionsOfUnitTree(configuration_->GetTopHWUnit())),
              (std::set<std::string>{"2.1"}));
    EXPECT_EQ(VariablesOf(application_), 1u);
    EXPECT_FALSE(DeleteConnectionsOfUnit(module_));
}

TEST_F(VarConnectionOperationsTest, MovedConnectionsKeepTheirLevelsBelowTheNewBase) {
    IHWVarConnection* first = Register("1.2.3.4", "A");
    IHWVarConnection* second = Register("1.2.5.1", "B");
    MoveConnections({first, second}, nullptr, CHWAddress(std::string("1.3")));
    EXPECT_EQ(first->GetChannelAddress(), "1.3.3.4");
    EXPECT_EQ(second->GetChannelAddress(), "1.3.5.1");
    EXPECT_EQ(At("1.3.3.4"), first);
    EXPECT_EQ(At("1.3.5.1"), second);
    EXPECT_EQ(At("1.2.3.4"), nullptr);
    EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 2u);
    EXPECT_EQ(VariablesOf(application_), 2u);
}

TEST_F(VarConnectionOperationsTest, PurgingKeepsCountedNamelessAndConnectedApplications) {
    const std::string gone = "Gone_" + controllerName_;
    const std::string counted = "Counted_" + controllerName_;
    CCO_HWControlSysList* list = CCO_HWControlSysList::Instance();
    for (const std::string& name : {gone, counted, application_, std::string()})
        list->AddVarConnApplication(name, controllerName_);
    Register("1.1", "A", counted);

    PurgeUnusedApplications(controllerName_);
    std::set<std::string> left;
    for (IHWVarConnApplication* entry : *Element()->GetVarConnApplications())
        left.insert(entry->GetApplicationName());
    EXPECT_EQ(left.count(gone), 0u);
    EXPECT_EQ(left.count(counted), 1u) << "a connection counts it";
    EXPECT_EQ(left.count(application_), 1u) << "the controller has the application";
    EXPECT_EQ(left.count(""), 1u) << "the unnamed application stays";

    PurgeUnusedApplications("NoSuchController"); // nothing to do
    CurrentProject = nullptr;
    PurgeUnusedApplications(controllerName_);
    CurrentProject = project_;
}

// The texts come from documents: whatever they hold, the channel ends with the connection its name asks
// for, and attributes only when the texts could be read.
TEST_F(VarConnectionOperationsTest, ChannelTextsFromDocumentsNeverBreakTheTables) {
    const std::vector<std::string> seeds = {application_ + ".Var1|0|100|2|bar", "Var2|-5.5|1e3|0|V",
                                            "|0|100|2|bar", application_ + ".V|||x|", "S1|+1|2|3|"};
    platform::os::testing::MutationFuzzer fuzzer(seeds, {".", "|", "-", "e", "%", "nan", "inf"});
    fuzzer.MaxSize(96).Budget(std::chrono::milliseconds(1000)).Run([&](std::string_view input) {
        std::vector<std::string> fields(1);
        for (char c : input) {
            if (c == '|')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        fields.resize(std::max<std::size_t>(fields.size(), 5));
        const bool isSignal = !fields[0].empty() && fields[0][0] == 'S';
        LogLinesOf([&] {
            ConnectChannel(controllerName_, module_, Channel(module_, 1), isSignal, fields[0], "T", fields[1],
                           fields[2], fields[3], fields[4], false);
        });
        IHWVarConnection* connection = At("1.1");
        // "." names neither application nor variable.
        if (fields[0].empty() || (!isSignal && fields[0] == ".")) {
            EXPECT_EQ(connection, nullptr);
            return;
        }
        ASSERT_NE(connection, nullptr) << input;
        EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 1u) << input;
        EXPECT_EQ(isSignal ? connection->GetSignalName() : connection->GetVariableName(),
                  isSignal ? fields[0] : fields[0].substr(fields[0].find('.') + 1))
            << input;
    });
    Connect(module_, 1, "");
    EXPECT_EQ(Element()->GetChannelTable()->GetCount(), 0u);
}

TEST_F(VarConnectionOperationsTest, FactoriesAndCaseBlindComparison) {
    std::unique_ptr<IHWAttributes> attributes(NewHWAttributes());
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->GetFraction(), 1);
    CCO_HWVarConnection* connection = CreateVarConnection("New_" + controllerName_);
    ASSERT_NE(connection, nullptr);
    IHWControlSysElement* made =
        CCO_HWControlSysList::Instance()->GetHWControlSysElement("New_" + controllerName_);
    ASSERT_NE(made, nullptr) << "the controller's element is made with its first connection";
    EXPECT_EQ(connection->GetControllerName(), "New_" + controllerName_);
    delete connection;
    delete made;

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    for (const Case& c : std::vector<Case>{
             {"Motor.Speed", "MOTOR.speed", true}, {"", "", true}, {"Ab", "Abc", false}, {"A1", "A2", false}})
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

} // namespace
