#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace hw_model_testing;

constexpr uint32_t kOldModule = 0x0A000201;
constexpr uint32_t kNewModule = 0x0A000202;

class CarryOverTest : public HWModelTest {
protected:
    IHWTypeInfo* ModuleType(uint32_t code, std::vector<ParamDef> params,
                            std::vector<ChannelDef> channels = {}, bool named = true) {
        TypeSpec spec;
        spec.code = code;
        spec.extend = [params, channels, named](HWUnitInfo* record) {
            AddParams(record, params);
            AddChannels(record, channels, named);
        };
        return Type(spec);
    }
    // A controller named for the test with the module of the type at position 1.
    CCO_HWUnit* Place(IHWTypeInfo* type) {
        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {{kOldModule}, {kNewModule}};
        controller_ = std::string("K_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        configuration_.reset(
            CCO_HWConfiguration::CreateHWConfiguration(Type(top), Controller(controller_.c_str())));
        CC_Objects::IHWUnit* topUnit = configuration_->GetTopHWUnit();
        EXPECT_TRUE(topUnit->AddHWUnit(1, type, 1));
        return CCO_HWUnit::From(topUnit->FindChildAtPosition(1));
    }
    CC_Objects::CCO_HWVarConnection* Connect(const std::string& address, const std::string& variable) {
        auto* connection = new CC_Objects::CCO_HWVarConnection(
            CC_Objects::CCO_HWControlSysList::Instance()->GetHWControlSysElement(controller_)->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication("App_" + controller_);
        connection->SetVariableName(variable);
        EXPECT_EQ(CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection), 0);
        return connection;
    }
    CC_Objects::IHWVarConnection* At(const std::string& address) {
        int32_t status = 0;
        const CHWAddress hwAddress(address);
        return CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(controller_, &hwAddress,
                                                                              status);
    }
    void TearDown() override {
        configuration_.reset();
        HWModelTest::TearDown();
    }

    std::string controller_;
    std::unique_ptr<CCO_HWConfiguration> configuration_;
};

ParamDef Enum(const char* name, std::vector<EnumDef> entries, uint32_t value = 0) {
    return {.name = name, .dataType = kParamEnum, .value = value, .entries = std::move(entries)};
}

TEST_F(CarryOverTest, ParameterDefinitionsDifferByNameIndexKindOrEntryText) {
    const std::vector<ParamDef> base{{.name = "Gain", .limits = {0, 9, 0, 9}},
                                     Enum("Mode", {{"Low"}, {"High"}})};
    IHWTypeInfo* same = ModuleType(0x0A000210, base);
    IHWTypeInfo* copy = ModuleType(0x0A000211, base);
    EXPECT_FALSE(CCO_HWUnit::ParamDefinitionsDiffer(same, copy));
    EXPECT_FALSE(CCO_HWUnit::ParamDefinitionsDiffer(same, nullptr));
    struct Case {
        const char* what;
        std::vector<ParamDef> params;
    };
    uint32_t code = 0x0A000220;
    for (const Case& c : std::vector<Case>{
             {"a renamed parameter",
              {{.name = "Gains", .limits = {0, 9, 0, 9}}, Enum("Mode", {{"Low"}, {"High"}})}},
             {"another kind", {{.name = "Gain", .dataType = kParamBool}, Enum("Mode", {{"Low"}, {"High"}})}},
             {"an entry's text",
              {{.name = "Gain", .limits = {0, 9, 0, 9}}, Enum("Mode", {{"Low"}, {"high"}})}},
             {"the number of entries", {{.name = "Gain", .limits = {0, 9, 0, 9}}, Enum("Mode", {{"Low"}})}},
             {"the number of parameters", {{.name = "Gain", .limits = {0, 9, 0, 9}}}},
         })
        EXPECT_TRUE(CCO_HWUnit::ParamDefinitionsDiffer(same, ModuleType(code++, c.params))) << c.what;
}

TEST_F(CarryOverTest, ValuesFollowTheirParameterByNameOrCompatibleName) {
    IHWTypeInfo* oldType = ModuleType(kOldModule, {{.name = "Gain", .value = 4, .limits = {0, 9, 0, 9}},
                                                   {.name = "Filter", .value = 2, .limits = {0, 9, 0, 9}},
                                                   Enum("Mode", {{"Low"}, {"Mid"}, {"High"}}, 2),
                                                   Enum("Speed", {{"Slow"}, {"Fast"}}, 1),
                                                   {.name = "Fixed", .value = 5, .limits = {0, 9, 0, 9}},
                                                   {.name = "Derived", .value = 6, .limits = {0, 9, 0, 9}}});
    IHWTypeInfo* newType = ModuleType(
        kNewModule, {Enum("Mode", {{"HIGH"}, {"Low"}}, 1),
                     {.name = "Amplification", .value = 1, .limits = {0, 9, 0, 9}, .compatible = {"Gain"}},
                     Enum("Speed", {{"Slow"}, {"Quick"}}, 0),
                     {.name = "Filter", .dataType = kParamBool, .value = 0},
                     {.name = "Fixed", .value = 0, .limits = {0, 9, 0, 9}, .flags = {.Constant = 1}},
                     {.name = "New", .value = 8, .limits = {0, 9, 0, 9}},
                     {.name = "Derived", .value = 1, .limits = {0, 9, 0, 9}, .compileType = 1}});
    CCO_HWUnit* unit = Place(oldType);
    std::vector<CCO_HWUserDataValue> values;
    for (uint32_t i = 0; i < unit->GetNumberOfUserDataValues(); ++i)
        values.push_back(*static_cast<CCO_HWUserDataValue*>(unit->GetUserDataValue(i)));
    unit->MapUserDataValues(oldType, newType, values);
    ASSERT_EQ(values.size(), 7u);
    struct Case {
        const char* what;
        int32_t type;
        uint32_t value;
    };
    const std::vector<Case> want{
        {"Mode: the old entry's text, letter case aside", kParamEnum, 0},
        {"Amplification: renamed, its old name a compatible one", kParamInt, 4},
        {"Speed: the text is gone, the default stays", kParamEnum, 0},
        {"Filter: another kind keeps the default", kParamBool, 0},
        {"Fixed: a constant is not carried", kParamInt, 0},
        {"New: the default", kParamInt, 8},
        {"Derived: the hardware configuration sets it", kParamInt, 1},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(values[i].GetType(), want[i].type) << want[i].what;
        EXPECT_EQ(*values[i].GetValuePtr(), want[i].value) << want[i].what;
    }
}

TEST_F(CarryOverTest, ChannelsAreMatchedByNameOrByNumber) {
    IHWTypeInfo* oldNamed =
        ModuleType(0x0A000230, {}, {{1, kChannelRealIn, "AI1"}, {6, kChannelStatusIn, "S"}});
    IHWTypeInfo* newNamed =
        ModuleType(0x0A000231, {}, {{7, kChannelRealIn, "AI7", {"X", "AI1"}}, {9, kChannelStatusIn, "T"}});
    IHWDChannels* channels = CHWDChannels::GetInstance();
    HWChannelInfo* analogue = channels->GetChannelByNumber(oldNamed, 1);
    EXPECT_EQ(CCO_HWUnit::FindMatchingChannel(analogue, oldNamed, newNamed),
              channels->GetChannelByNumber(newNamed, 7));
    EXPECT_EQ(CCO_HWUnit::FindMatchingChannel(channels->GetChannelByNumber(oldNamed, 6), oldNamed, newNamed),
              nullptr);

    IHWTypeInfo* oldNumbered =
        ModuleType(0x0A000232, {}, {{1, kChannelRealIn}, {2, kChannelBoolIn}, {6, kChannelStatusIn}}, false);
    IHWTypeInfo* newNumbered =
        ModuleType(0x0A000233, {},
                   {{1, kChannelBoolIn}, {2, kChannelBoolIn, "Ch", {}, 1}, {8, kChannelStatusIn}}, false);
    EXPECT_EQ(CCO_HWUnit::FindMatchingChannel(channels->GetChannelByNumber(oldNumbered, 1), oldNumbered,
                                              newNumbered),
              channels->GetChannelByNumber(newNumbered, 1));
    EXPECT_EQ(CCO_HWUnit::FindMatchingChannel(channels->GetChannelByNumber(oldNumbered, 2), oldNumbered,
                                              newNumbered),
              nullptr)
        << "an excluded channel";
    EXPECT_EQ(CCO_HWUnit::FindMatchingChannel(channels->GetChannelByNumber(oldNumbered, 6), oldNumbered,
                                              newNumbered),
              channels->GetChannelByNumber(newNumbered, 8))
        << "the status channel is the last one";
}

TEST_F(CarryOverTest, ConnectionsRangesAndInvertedChannelsMoveToTheMatchingChannels) {
    IHWTypeInfo* oldType = ModuleType(kOldModule, {},
                                      {{1, kChannelRealIn, "AI1"},
                                       {2, kChannelBoolIn, "DI2"},
                                       {3, kChannelRealIn, "AI3"},
                                       {4, kChannelBoolIn, "DI4"},
                                       {5, kChannelRealIn, "AI5"}});
    IHWTypeInfo* newType = ModuleType(kNewModule, {},
                                      {{2, kChannelRealIn, "DI2"},
                                       {3, kChannelRealIn, "AI3"},
                                       {4, kChannelBoolIn, "DI4"},
                                       {7, kChannelRealIn, "AI7", {"AI1"}},
                                       {8, kChannelRealIn, "AI8"}});
    CCO_HWUnit* unit = Place(oldType);
    unit->SetChannelRange(1, 5.0F, -5.0F, "V", 2, true);
    unit->SetChannelRange(3, 10.0F, 0.0F, "bar", 3, false);
    uint32_t result = 0;
    unit->SetChannelInverted(2, true, result);
    unit->SetChannelInverted(4, true, result);
    auto* analogue = Connect("1.1", "Pressure");
    analogue->SetAttributes(true, 5.0F, -5.0F, 2, "V");
    auto* binary = Connect("1.2", "Valve");
    Connect("1.5", "Level");

    const auto lines = LogLinesOf([&] { unit->CarryChannelsOver(oldType, newType); });
    EXPECT_TRUE(Contains(lines, "Connection was removed: \"1.5\"")) << "the old number is named";
    EXPECT_EQ(At("1.5"), nullptr);
    EXPECT_EQ(At("1.1"), nullptr);
    EXPECT_EQ(At("1.7"), analogue);
    EXPECT_EQ(analogue->GetChannelAddress(), "1.7");
    EXPECT_EQ(At("1.2"), binary) << "same number, another kind: the address stays";

    CCO_HWRange* range = unit->GetRange();
    struct Case {
        uint16_t channel;
        bool exists;
        float min, max;
        const char* unitText;
        int32_t fraction;
        bool reversed;
    };
    for (const Case& c : {Case{7, true, -5.0F, 5.0F, "V", 2, true},     // moved with its connection
                          Case{1, false, 0, 0, "", 0, false},           // the old number loses it
                          Case{2, true, 0.0F, 100.0F, "", 1, true},     // inverted binary became analogue
                          Case{3, true, 0.0F, 10.0F, "bar", 3, false},  // unconnected and still there
                          Case{5, false, 0, 0, "", 0, false},           // gone with the channel
                          Case{8, true, 0.0F, 100.0F, "", 1, false}}) { // new channel, default setting
        EXPECT_EQ(range->Exists(c.channel), c.exists) << c.channel;
        if (!c.exists)
            continue;
        EXPECT_EQ(range->GetMin(c.channel), c.min) << c.channel;
        EXPECT_EQ(range->GetMax(c.channel), c.max) << c.channel;
        EXPECT_EQ(range->GetUnit(c.channel), c.unitText) << c.channel;
        EXPECT_EQ(range->GetFraction(c.channel), c.fraction) << c.channel;
        EXPECT_EQ(range->GetReversed(c.channel), c.reversed) << c.channel;
    }
    EXPECT_EQ(unit->GetInvertedChannels(), (std::set<uint32_t>{2, 4, 7}));
}

} // namespace
