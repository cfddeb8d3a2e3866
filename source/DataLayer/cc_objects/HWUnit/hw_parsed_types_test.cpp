// Units of types read from definition texts through the parser, as a library's types are: the parser
// numbers the parameters by visibility and adds a hidden unit-status channel, which hand-built type
// records do not, and the units must follow both.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hw_model_testing;

constexpr uint32_t kAI4 = 0x0AC10004;
constexpr uint32_t kAI8 = 0x0AC10008;

// A user value as the test compares it: its type and its word (a string as its text).
struct UserValue {
    int32_t type;
    uint32_t word;
    std::string text;
    bool operator==(const UserValue&) const = default;
};

void PrintTo(const UserValue& v, std::ostream* os) {
    *os << "{type " << v.type << ", word " << v.word << ", \"" << v.text << "\"}";
}

class ParsedTypeTest : public HWModelTest {
protected:
    // A controller named for the test with a unit of the type at position 1.
    CCO_HWUnit* Place(IHWTypeInfo* type) {
        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {{kAI4}, {kAI8}};
        controller_ = std::string("P_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        configuration_.reset(
            CCO_HWConfiguration::CreateHWConfiguration(Type(top), Controller(controller_.c_str())));
        CC_Objects::IHWUnit* topUnit = configuration_->GetTopHWUnit();
        EXPECT_TRUE(topUnit->AddHWUnit(1, type, 1));
        return CCO_HWUnit::From(topUnit->FindChildAtPosition(1));
    }
    void Connect(const std::string& address, const std::string& variable) {
        auto* connection = new CC_Objects::CCO_HWVarConnection(
            CC_Objects::CCO_HWControlSysList::Instance()->GetHWControlSysElement(controller_)->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication("App_" + controller_);
        connection->SetVariableName(variable);
        EXPECT_EQ(CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection), 0);
    }
    // The variable connected at the address; empty when none is.
    std::string VariableAt(const std::string& address) {
        int32_t status = 0;
        const CHWAddress hwAddress(address);
        CC_Objects::IHWVarConnection* connection =
            CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(controller_, &hwAddress, status);
        return connection != nullptr ? connection->GetVariableName() : std::string();
    }
    static std::vector<std::string> ParameterNames(IHWTypeInfo* type) {
        std::vector<std::string> names;
        IHWDParameters* parameters = CHWDParameters::GetInstance();
        for (HWParamInfo* p = parameters->GetFirst(type); p != nullptr; p = parameters->GetNext(p)) {
            EXPECT_EQ(parameters->GetIndex(p), names.size()) << "numbered in list order";
            names.push_back(parameters->GetName(p).str());
        }
        return names;
    }
    static std::vector<UserValue> Values(CCO_HWUnit* unit) {
        std::vector<UserValue> values;
        for (uint32_t i = 0; i < unit->GetNumberOfUserDataValues(); ++i) {
            CC_Objects::IHWUserDataValue* value = unit->GetUserDataValue(i);
            pString text = value->GetType() == kUserValueString ? value->GetStringValue() : nullptr;
            values.push_back({value->GetType(),
                              value->GetType() == kUserValueString ? 0 : *value->GetValuePtr(),
                              text != nullptr ? std::string(StringTextPtr(text)) : std::string()});
        }
        return values;
    }
    static HWParamInfo* Param(IHWTypeInfo* type, const char* name) {
        return CHWDParameters::GetInstance()->FindParam(type, name);
    }
    void TearDown() override {
        configuration_.reset();
        HWModelTest::TearDown();
    }

    std::string controller_;
    std::unique_ptr<CCO_HWConfiguration> configuration_;
};

TEST_F(ParsedTypeTest, UserValuesFollowTheNumbersTheParserGaveTheParameters) {
    IHWTypeInfo* type = ParsedType("ai4_module.hwd");
    ASSERT_NE(type, nullptr);
    // Written Filter (hidden), Range, Tag (external-visible), Alarm (read-only visible), Scale.
    EXPECT_EQ(ParameterNames(type), (std::vector<std::string>{"Range", "Alarm", "Scale", "Tag", "Filter"}));

    CCO_HWUnit* unit = Place(type);
    ASSERT_NE(unit, nullptr);
    const std::vector<UserValue> defaults = {{kUserValueEnum, 1, ""},
                                             {kUserValueBool, 1, ""},
                                             {kUserValueReal, FloatToWord(1.5F), ""},
                                             {kUserValueString, 0, "T1"},
                                             {kUserValueInt, 7, ""}};
    EXPECT_EQ(Values(unit), defaults);

    std::vector<std::string> shown;
    for (HWParamInfo* p = unit->GetFirstUserParameter(); p != nullptr; p = unit->GetNextUserParameter(p))
        shown.push_back(CHWDParameters::GetInstance()->GetName(p).str());
    EXPECT_EQ(shown, (std::vector<std::string>{"Range", "Alarm", "Scale"}));

    // A value set through its parameter lands in that parameter's place, and only there.
    uint32_t filter = 42;
    EXPECT_EQ(unit->SetParamValue(Param(type, "Filter"), &filter, false, false), kHWUnitOk);
    uint32_t scale = FloatToWord(2.5F);
    EXPECT_EQ(unit->SetParamValue(Param(type, "Scale"), &scale, false, false), kHWUnitOk);
    std::vector<UserValue> changed = defaults;
    changed[4].word = 42;
    changed[2].word = FloatToWord(2.5F);
    EXPECT_EQ(Values(unit), changed);
    uint32_t result = kHWUnitOk;
    uint32_t read = 0;
    EXPECT_EQ(unit->GetParamValueCopy(read, Param(type, "Filter"), result), 42u);
    EXPECT_EQ(result, kHWUnitOk);
}

TEST_F(ParsedTypeTest, ANewTypeTakesTheValuesByNameWhereverItNumbersThem) {
    IHWTypeInfo* ai4 = ParsedType("ai4_module.hwd");
    IHWTypeInfo* ai8 = ParsedType("ai8_module.hwd");
    ASSERT_TRUE(ai4 != nullptr && ai8 != nullptr);
    EXPECT_EQ(ParameterNames(ai8), (std::vector<std::string>{"Alarm", "Filter", "Mode", "Scale", "Range"}));
    CCO_HWUnit* unit = Place(ai4);
    ASSERT_NE(unit, nullptr);
    uint32_t filter = 42;
    uint32_t range = 0;
    uint32_t scale = FloatToWord(2.5F);
    ASSERT_EQ(unit->SetParamValue(Param(ai4, "Filter"), &filter, false, false), kHWUnitOk);
    ASSERT_EQ(unit->SetParamValue(Param(ai4, "Range"), &range, false, false), kHWUnitOk);
    ASSERT_EQ(unit->SetParamValue(Param(ai4, "Scale"), &scale, false, false), kHWUnitOk);

    LogLinesOf([&] { unit->SetTypeInfo(ai8); });
    EXPECT_EQ(Values(unit), (std::vector<UserValue>{{kUserValueBool, 1, ""},
                                                    {kUserValueInt, 42, ""},
                                                    {kUserValueEnum, 1, ""},
                                                    {kUserValueReal, FloatToWord(2.5F), ""},
                                                    {kUserValueEnum, 0, ""}}))
        << "Alarm, Filter and Scale carried, Mode new, Range carried into a hidden place";
}

// The parser closes the channel list with a hidden status channel, which takes no variable of the
// user's and no range; on a type change it is not matched with the new type's channel of its number.
TEST_F(ParsedTypeTest, TheUnitStatusChannelClosesTheChannelListAndTakesNothingOver) {
    IHWTypeInfo* ai4 = ParsedType("ai4_module.hwd");
    IHWTypeInfo* ai8 = ParsedType("ai8_module.hwd");
    ASSERT_TRUE(ai4 != nullptr && ai8 != nullptr);
    IHWDChannels* channels = CHWDChannels::GetInstance();
    for (IHWTypeInfo* type : {ai4, ai8}) {
        std::vector<uint16_t> visible;
        HWChannelInfo* last = nullptr;
        for (HWChannelInfo* c = channels->GetFirstChannel(type); c != nullptr;
             c = channels->GetNextChannel(c)) {
            if (channels->IsHidden(c) == 0)
                visible.push_back(channels->GetChannelNumber(c));
            last = c;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(channels->GetChannelNumber(last), visible.size()) << "behind the last declared channel";
        EXPECT_EQ(channels->GetDataType(last), kChannelStatusIn);
        EXPECT_NE(channels->IsHidden(last), 0);
        EXPECT_NE(channels->ChannelNamesAreIdentifiers(type), 0) << "the hidden name clashes with none";
    }

    CCO_HWUnit* unit = Place(ai4);
    ASSERT_NE(unit, nullptr);
    auto range = [&](uint16_t channel) {
        float max = 0, min = 0;
        CString unitText;
        int32_t fraction = 0;
        bool reversed = false;
        if (!unit->GetRangeValues(channel, max, min, unitText, fraction, reversed))
            return std::string("none");
        return std::to_string(int(min)) + ".." + std::to_string(int(max)) + " " + unitText.str();
    };
    EXPECT_EQ(range(3), "0..100 ") << "an analogue input has the default range";
    EXPECT_EQ(range(4), "none") << "the status channel has none";

    unit->SetChannelRange(2, 20.0F, 4.0F, "mA", 1, false);
    Connect("1.3", "Flow");
    LogLinesOf([&] { unit->SetTypeInfo(ai8); });
    EXPECT_EQ(VariableAt("1.3"), "Flow");
    EXPECT_EQ(range(2), "4..20 mA");
    // The old status channel's number is an analogue input of the new type, with the default range.
    for (uint16_t channel = 4; channel < 8; ++channel)
        EXPECT_EQ(range(channel), "0..100 ") << channel;
    EXPECT_EQ(range(8), "none");
}

} // namespace
