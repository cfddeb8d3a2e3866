#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/pstring.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/config_change_notifier.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_facade_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace hw_model_testing;

constexpr HWLimits Identity(int32_t min, int32_t max) {
    return {static_cast<uint32_t>(min), static_cast<uint32_t>(max), static_cast<uint32_t>(min),
            static_cast<uint32_t>(max)};
}

HWLimits RealLimits(float min, float max, float configMin, float configMax) {
    return {RealBits(min), RealBits(max), RealBits(configMin), RealBits(configMax)};
}

std::string TextOf(pString text) {
    return text != nullptr ? std::string(StringTextPtr(text), StringLength(text)) : "(nil)";
}

class ParamValuesTest : public HWModelTest {
protected:
    // A controller with the numbered parameters 1200 and 2000 and a clamp switch; at position 1 a module
    // whose real parameter "Out" is scaled through the range parameter "Range".
    void BuildTree() {
        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {{0x0A000001}, {0x0A000003}, {0x0A000004}};
        top.extend = WithParams({
            {.name = "RangeBounds", .paramType = 0, .number = 1200, .limits = Identity(0, 255)},
            {.name = "Top2000", .value = 7, .paramType = 0, .number = 2000, .limits = Identity(0, 255)},
            {.name = "CLAMPANALOGINVALUES", .dataType = kParamBool},
        });
        CCO_HWConfiguration* configuration = Configuration(Type(top));
        top_ = configuration->GetTopHWUnit();
        TypeSpec module;
        module.code = 0x0A000001;
        module.attributes = 0x100;
        module.extend = WithParams({
            {.name = "Gain", .value = 2, .limits = Identity(-5, 10)},
            {.name = "Level",
             .dataType = kParamReal,
             .value = RealBits(1.0F),
             .limits = RealLimits(0.0F, 50.0F, 0.0F, 50.0F)},
            {.name = "Mode", .dataType = kParamEnum, .entries = {{"Low", 10, {"L"}}, {"High", 20}}},
            {.name = "Range",
             .dataType = kParamEnumRange,
             .ranges = {{"+-10 V", 0x7FFF, 0x8000, 0x6C00, 0x9400, 1}, {"0..10 V", 27648, 0, 29000, 0, 0}}},
            {.name = "Out",
             .dataType = kParamReal,
             .limits = RealLimits(0.0F, 100.0F, 0.0F, 100.0F),
             .corresponding = 0,
             .safeStateType = 1},
            {.name = "Tag", .dataType = kParamString, .text = "ab", .stringMax = 8},
            {.name = "Select", .value = 2, .paramType = 0, .number = 1000, .limits = Identity(0, 10)},
        });
        moduleType = Type(module);
        ASSERT_TRUE(top_->AddHWUnit(1, moduleType, 1));
        module_ = CCO_HWUnit::From(top_->FindChildAtPosition(1));
    }
    HWParamInfo* Param(const char* name, IHWTypeInfo* type = nullptr) {
        return CHWDParameters::GetInstance()->FindParam(type != nullptr ? type : moduleType, name);
    }
    uint32_t Stored(const char* name) {
        return *module_->GetUserDataValue(CHWDParameters::GetInstance()->GetIndex(Param(name)))
                    ->GetValuePtr();
    }
    uint32_t Set(const char* name, uint32_t value, bool skipLimits = false) {
        return module_->SetParamValue(Param(name), &value, false, skipLimits);
    }

    IHWTypeInfo* moduleType = nullptr;
    CC_Objects::IHWUnit* top_ = nullptr;
    CCO_HWUnit* module_ = nullptr;
};

TEST_F(ParamValuesTest, ValuesAreCheckedAgainstTheLimitsOfTheirDataType) {
    BuildTree();
    struct Case {
        const char* name;
        uint32_t value;
        bool skipLimits;
        uint32_t result;
        uint32_t stored;
    };
    const float aboveFifty = std::nextafter(50.0F, 100.0F);
    for (const Case& c : {
             Case{"Gain", 10, false, kHWUnitOk, 10},
             Case{"Gain", 11, false, kHWUnitOutOfLimits, 10},
             Case{"Gain", IntBits(-6), false, kHWUnitOutOfLimits, 10},
             Case{"Gain", 11, true, kHWUnitOk, 11},
             Case{"Level", RealBits(50.0F), false, kHWUnitOk, RealBits(50.0F)},
             Case{"Level", RealBits(aboveFifty), false, kHWUnitOutOfLimits, RealBits(50.0F)},
             Case{"Mode", 1, false, kHWUnitOk, 1},
             Case{"Mode", 2, false, kHWUnitOutOfLimits, 1},
             // The number of entries bounds an index whatever the caller says.
             Case{"Mode", 2, true, kHWUnitOutOfLimits, 1},
             // The scaled parameter's bounds come from the selected range (bipolar: 7.8 to 92.2 percent).
             Case{"Out", RealBits(92.0F), false, kHWUnitOk, RealBits(92.0F)},
             Case{"Out", RealBits(93.0F), false, kHWUnitOutOfLimits, RealBits(92.0F)},
             Case{"Out", RealBits(7.0F), false, kHWUnitOutOfLimits, RealBits(92.0F)},
         }) {
        EXPECT_EQ(Set(c.name, c.value, c.skipLimits), c.result) << c.name << " " << c.value;
        EXPECT_EQ(Stored(c.name), c.stored) << c.name << " " << c.value;
        // Checking never skips the limits.
        EXPECT_EQ(module_->CheckParamValue(Param(c.name), c.value),
                  c.result == kHWUnitOk && !c.skipLimits ? kHWUnitOk : kHWUnitOutOfLimits)
            << c.name << " " << c.value;
    }
    uint32_t word = 1;
    EXPECT_EQ(module_->SetParamValue(nullptr, &word, false, false), kHWUnitInvalidArgument);
    TypeSpec channelled;
    channelled.code = 0x0A000077;
    channelled.channels = {{1, kChannelBoolIn}};
    HWChannelInfo* channel = CHWDChannels::GetInstance()->GetFirstChannel(Type(channelled));
    EXPECT_EQ(module_->SetParamValue(reinterpret_cast<HWParamInfo*>(channel), &word, false, false),
              kHWUnitInvalidArgument);
    EXPECT_EQ(module_->SetUserDataValue(99, &word), kHWUnitNoSuchIndex);
}

TEST_F(ParamValuesTest, AStringIsStoredAtTheParametersMaximum) {
    BuildTree();
    pString given = __CreateString(0, "abcdefghijkl");
    uint32_t word = StringToWord(given);
    EXPECT_EQ(module_->SetParamValue(Param("Tag"), &word, false, false), kHWUnitOk);
    const pString stored = WordToString(Stored("Tag"));
    EXPECT_EQ(TextOf(stored), "abcdefgh");
    EXPECT_EQ(StringMaxLength(stored), 8);
    EXPECT_EQ(TextOf(given), "abcdefghijkl") << "the caller's string is left alone";
    EXPECT_EQ(module_->CheckParamValue(Param("Tag"), StringToWord(given)), kHWUnitOutOfLimits);
    pString fits = __CreateString(0, "12345678");
    EXPECT_EQ(module_->CheckParamValue(Param("Tag"), StringToWord(fits)), kHWUnitOk);

    uint32_t result = 1;
    uint32_t copy = 0;
    module_->GetParamValueCopy(copy, Param("Tag"), result);
    EXPECT_EQ(result, kHWUnitOk);
    pString copied = WordToString(copy);
    EXPECT_NE(copied, stored);
    EXPECT_EQ(TextOf(copied), "abcdefgh");
    DeleteString(&copied);
    DeleteString(&given);
    DeleteString(&fits);
}

TEST_F(ParamValuesTest, StampsMoveOnlyWhenAValueChanges) {
    BuildTree();
    auto reset = [](CC_Objects::IHWUnit* unit) {
        unit->SetHWStructureTS({1, 1});
        unit->SetHWSettingsTS({1, 1});
    };
    auto moved = [](const ChangeStamp& stamp) { return stamp.IsLaterThan(ChangeStamp(1, 1, false)); };
    reset(module_);
    EXPECT_EQ(Set("Mode", 0), kHWUnitOk);
    EXPECT_EQ(Set("Mode", 0), kHWUnitOk);
    EXPECT_FALSE(moved(module_->GetHWSettingsTS()));
    EXPECT_EQ(Set("Mode", 1), kHWUnitOk);
    EXPECT_TRUE(moved(module_->GetHWSettingsTS()));
    EXPECT_FALSE(moved(module_->GetHWStructureTS()));

    // The controller's clamp switch changes its structure.
    reset(top_);
    uint32_t on = 1;
    HWParamInfo* clamp =
        CHWDParameters::GetInstance()->FindParam(top_->GetHWTypeInfo(), "CLAMPANALOGINVALUES");
    EXPECT_EQ(top_->SetParamValue(clamp, &on, false, false), kHWUnitOk);
    EXPECT_TRUE(moved(top_->GetHWStructureTS()));
    EXPECT_TRUE(moved(top_->GetHWSettingsTS()));
}

TEST_F(ParamValuesTest, CurrentLimitsFollowTheSelectedRange) {
    BuildTree();
    auto limits = [&] {
        uint32_t result = 1;
        float min = -1.0F, max = -1.0F;
        module_->GetCurrentParamMinValue(min, Param("Out"), result);
        EXPECT_EQ(result, kHWUnitOk);
        module_->GetCurrentParamMaxValue(max, Param("Out"), result);
        EXPECT_EQ(result, kHWUnitOk);
        return std::pair<float, float>(min, max);
    };
    uint32_t unused = 0;
    EXPECT_TRUE(module_->IsScaledRealParam(Param("Out"), unused));
    EXPECT_FALSE(module_->IsScaledRealParam(Param("Level"), unused));
    EXPECT_TRUE(module_->UsesRangeBounds());
    // Bipolar: the bounds read as 16-bit two's complement values.
    EXPECT_NEAR(limits().second, 92.19F, 0.01F);
    EXPECT_NEAR(limits().first, 7.81F, 0.01F);
    // Unipolar: a zero bound is the default.
    EXPECT_EQ(Set("Range", 1), kHWUnitOk);
    EXPECT_NEAR(limits().second, 104.89F, 0.01F);
    EXPECT_EQ(limits().first, 0.0F);
    // A controller that does not use range bounds gives the defaults.
    uint32_t one = 1;
    EXPECT_EQ(
        top_->SetParamValue(CHWDParameters::GetInstance()->FindParam(top_->GetHWTypeInfo(), "RangeBounds"),
                            &one, false, false),
        kHWUnitOk);
    EXPECT_FALSE(module_->UsesRangeBounds());
    EXPECT_EQ(limits(), (std::pair<float, float>(0.0F, 100.0F)));
    // An unscaled real parameter has the limits of its definition.
    uint32_t result = 1;
    float max = 0.0F;
    EXPECT_EQ(module_->GetCurrentParamMaxValue(max, Param("Level"), result), 50.0F);
}

TEST_F(ParamValuesTest, RawValuesScaleThroughTheSelectedRange) {
    BuildTree();
    struct Case {
        uint32_t range;
        float value;
        uint32_t raw;
    };
    for (const Case& c : {Case{1, 100.0F, 27648}, Case{1, 50.0F, 13824}, Case{1, 0.0F, 0},
                          // Bipolar: shifted into the unsigned range and back; the sum is not reduced.
                          Case{0, 100.0F, 0x17FFF}, Case{0, 50.0F, 0xFFFF}, Case{0, 0.0F, 0x8000}}) {
        ASSERT_EQ(Set("Range", c.range), kHWUnitOk);
        uint32_t result = 1;
        uint32_t raw = 0;
        module_->ScaleToRawValue(raw, Param("Out"), &c.value, result);
        EXPECT_EQ(result, kHWUnitOk);
        EXPECT_EQ(raw, c.raw) << c.range << " " << c.value;
    }
    uint32_t result = 0;
    uint32_t raw = 5;
    const float value = 1.0F;
    module_->ScaleToRawValue(raw, Param("Level"), &value, result);
    EXPECT_EQ(result, kHWUnitNoUserValue) << "no range parameter";
    EXPECT_EQ(raw, 0u);

    ASSERT_TRUE(module_->SetSimulationFlag(true));
    for (const auto& [x, expected] : {std::pair<float, uint32_t>{100.0F, 0xFFFF}, {0.0F, 0}}) {
        module_->ScaleToRawValue(raw, Param("Out"), &x, result);
        EXPECT_EQ(raw, expected) << x;
    }
}

TEST_F(ParamValuesTest, ValuesByParameterNumber) {
    BuildTree();
    uint32_t result = 1;
    uint32_t value = 9;
    EXPECT_EQ(module_->GetConfigValueByNumber(value, 1000, result), 2u);
    EXPECT_EQ(result, kHWUnitOk);
    EXPECT_EQ(module_->GetConfigValueByNumber(value, 999, result), 0u);
    EXPECT_EQ(result, kHWUnitNoUserValue);
    EXPECT_EQ(module_->GetUserValueTypeByNumber(1000, result), kUserValueInt);
    EXPECT_EQ(result, kHWUnitOk);
    EXPECT_EQ(module_->GetUserValueTypeByNumber(999, result), kUserValueNone);
    EXPECT_EQ(result, kHWUnitNoSuchNumber);
    EXPECT_EQ(module_->GetParameter1000Selection(), 2u);
    EXPECT_EQ(Set("Select", 4), kHWUnitOk);
    EXPECT_EQ(module_->GetParameter1000Selection(), 0u);
    EXPECT_EQ(module_->GetTopParameter2000(), 7);
    // Enumerations give their entry's value, booleans 0 or 1.
    uint32_t index = 1;
    EXPECT_EQ(module_->ConvertToConfigValue(Param("Mode"), kUserValueEnum, &index, result), 20u);
    uint32_t byte = 0x40;
    EXPECT_EQ(module_->ConvertToConfigValue(Param("Mode"), kUserValueBool, &byte, result), 1u);
}

TEST_F(ParamValuesTest, ParametersAndEntriesCorrespondAcrossTypes) {
    BuildTree();
    TypeSpec other;
    other.code = 0x0A000002;
    other.extend = WithParams({
        {.name = "Amplification", .limits = Identity(0, 1), .compatible = {"Nothing", "Gain"}},
        {.name = "Mode",
         .dataType = kParamEnum,
         .entries = {{"Off"}, {"LOW"}, {"Hi", 0, {"Top", "High"}}, {"Zzz"}}},
        {.name = "Unknown", .limits = Identity(0, 1)},
    });
    IHWTypeInfo* otherType = Type(other);
    EXPECT_EQ(module_->FindCorrespondingParam(Param("Amplification", otherType)), Param("Gain"));
    EXPECT_EQ(module_->FindCorrespondingParam(Param("Mode", otherType)), Param("Mode"));
    EXPECT_EQ(module_->FindCorrespondingParam(Param("Unknown", otherType)), nullptr);

    struct Case {
        uint32_t from;
        bool found;
        uint32_t to;
    };
    // By text without regard to case, by the new entry's compatible text, by the old entry's one.
    for (const Case& c : {Case{1, true, 0}, Case{2, true, 1}, Case{3, false, 3}, Case{0, false, 0}}) {
        uint32_t index = c.from;
        EXPECT_EQ(module_->MapEnumSelection(index, Param("Mode", otherType), Param("Mode")), c.found)
            << c.from;
        EXPECT_EQ(index, c.to) << c.from;
    }
    uint32_t index = 9;
    EXPECT_TRUE(module_->FindEnumIndexByText(index, "l", Param("Mode")));
    EXPECT_EQ(index, 0u);
}

TEST_F(ParamValuesTest, LegacyParametersFindTheirChannelByCopyParameters) {
    BuildTree();
    TypeSpec spec;
    spec.code = 0x0A000003;
    spec.extend = [](HWUnitInfo* record) {
        AddChannels(record,
                    {{.number = 1, .kind = kChannelBoolIn, .routine = 200, .copy = {5, 4}},
                     {.number = 2, .kind = kChannelBoolIn, .routine = 892, .copy = {0, 9}},
                     {.number = 3, .kind = kChannelBoolIn, .routine = 7, .copy = {11}}},
                    false);
    };
    ASSERT_TRUE(top_->AddHWUnit(2, Type(spec), 2));
    CCO_HWUnit* unit = CCO_HWUnit::From(top_->FindChildAtPosition(2));
    struct Case {
        uint16_t value;
        uint16_t bit;
        uint32_t result;
        uint16_t channel;
    };
    for (const Case& c : {Case{5, 2, kHWUnitOk, 1}, Case{5, 3, kHWUnitNoChannel, 0}, Case{9, 0, kHWUnitOk, 2},
                          Case{11, 0, kHWUnitOk, 3}, Case{12, 0, kHWUnitNoChannel, 0}}) {
        uint32_t result = 1;
        EXPECT_EQ(unit->FindChannelOfLegacyParam(NewHWOSPInfo(1, 3, "", c.value, c.bit), result), c.channel)
            << c.value;
        EXPECT_EQ(result, c.result) << c.value;
    }
}

// The hardware interface's part: a configuration and an I/O access facade, no external-configuration one.
uint32_t MakeInterfaceFacades(CCO_HWUnit&, CPhConfigTav_Facade*& configuration,
                              CPhIOAccessTav_Facade*& ioAccess, CPhExternalConfigTav_Facade*&) {
    configuration = new CPhConfigTav_Facade();
    ioAccess = new CPhIOAccessTav_Facade();
    return kHWUnitOk;
}

// The protocol handler of the interface unit hears of changed values through the hardware interface.
struct Notice {
    CPhExternalConfigTav_Facade* facade = nullptr;
    void* unit = nullptr;
    void* ioConnect = nullptr;
    void* interfaceUnit = nullptr;
    int calls = 0;
    uint32_t answer = 0;
};
Notice gNotice;

uint32_t Notify(CPhExternalConfigTav_Facade* facade, void* unit, void* ioConnect, void* interfaceUnit) {
    gNotice.facade = facade;
    gNotice.unit = unit;
    gNotice.ioConnect = ioConnect;
    gNotice.interfaceUnit = interfaceUnit;
    ++gNotice.calls;
    return gNotice.answer;
}

TEST_F(ParamValuesTest, TheInterfaceUnitsProtocolHandlerHearsOfChanges) {
    BuildTree();
    TypeSpec interface;
    interface.code = 0x0A000004;
    interface.interfaceType = 24;
    interface.ioSystemType = 4;
    interface.connectType = 1;
    interface.subUnits = {{0x0A000005}};
    TypeSpec io;
    io.code = 0x0A000005;
    io.extend = WithParams({{.name = "Gain", .limits = Identity(0, 9)}});
    IHWTypeInfo* ioType = Type(io);
    SetHWUnitFacadeCreator(MakeInterfaceFacades);
    ASSERT_TRUE(top_->AddHWUnit(3, Type(interface), 3));
    CCO_HWUnit* interfaceUnit = CCO_HWUnit::From(top_->FindChildAtPosition(3));
    ASSERT_TRUE(interfaceUnit->AddHWUnit(0, ioType, 0));
    CCO_HWUnit* ioUnit = CCO_HWUnit::From(interfaceUnit->FindChildAtPosition(0));
    HWParamInfo* gain = Param("Gain", ioType);
    SetHWUnitFacadeCreator(nullptr);

    // The module below the controller has no I/O connect unit: nothing to tell.
    EXPECT_EQ(module_->InternalConfigDataChanged(), kHWUnitOk);
    EXPECT_EQ(ioUnit->InternalConfigDataChanged(), 8104u) << "an interface unit without facade";

    gNotice = Notice{};
    SetHWConfigChangeNotifier(&Notify);
    auto* facade = new CPhExternalConfigTav_Facade();
    interfaceUnit->SetExternalConfigFacade(facade);
    uint32_t value = 3;
    for (const auto& [answer, expected] :
         {std::pair<uint32_t, uint32_t>{0, kHWUnitOk}, {8106, kHWUnitOk}, {2, kHWUnitFacadeFailed}}) {
        gNotice.answer = answer;
        ++value;
        const auto lines =
            LogLinesOf([&] { EXPECT_EQ(ioUnit->SetParamValue(gain, &value, true, false), expected); });
        EXPECT_EQ(
            Contains(lines, "CCO_HWUnit::SetParamValue: InternalConfigDataChanged Failed. Error: 0x0002"),
            expected != kHWUnitOk);
        EXPECT_EQ(*ioUnit->GetUserDataValue(0)->GetValuePtr(), value) << "a refused change is still stored";
    }
    EXPECT_EQ(gNotice.calls, 3);
    EXPECT_EQ(gNotice.facade, facade);
    EXPECT_EQ(gNotice.unit, IHWUnit_Creator::CastToElement(ioUnit));
    EXPECT_EQ(gNotice.ioConnect, IHWUnit_Creator::CastToElement(interfaceUnit));
    EXPECT_EQ(gNotice.interfaceUnit, IHWUnit_Creator::CastToElement(interfaceUnit));
    // Without notify nothing is told.
    ++value;
    EXPECT_EQ(ioUnit->SetParamValue(gain, &value, false, false), kHWUnitOk);
    EXPECT_EQ(gNotice.calls, 3);
    SetHWConfigChangeNotifier(nullptr);
}

// ---- The configuration data ----

class ConfigDataTest : public ParamValuesTest {
protected:
    // A unit of a type whose only parameters are the given I/O-data ones.
    CCO_HWUnit* UnitWith(std::vector<ParamDef> params) {
        TypeSpec spec;
        spec.code = 0x0A000100 + static_cast<uint32_t>(++types_);
        spec.extend = WithParams(std::move(params));
        if (!top_->AddHWUnit(static_cast<uint16_t>(types_), Type(spec), static_cast<uint16_t>(types_)))
            return nullptr;
        return CCO_HWUnit::From(top_->FindChildAtPosition(static_cast<uint16_t>(types_)));
    }
    void SetUp() override {
        ParamValuesTest::SetUp();
        TypeSpec top;
        top.code = 0x0F500000;
        top.positions = 16;
        for (uint32_t i = 1; i <= 12; ++i)
            top.subUnits.push_back({0x0A000100 + i});
        top_ = Configuration(Type(top))->GetTopHWUnit();
    }
    int types_ = 0;
};

ParamDef IoData(ParamDef def, uint16_t offset, uint32_t flags, uint16_t bit = 0) {
    def.paramType = kParamTypeCIGIOData;
    def.code = HWParamCode{offset, bit, 0, flags};
    return def;
}

TEST_F(ConfigDataTest, EachFieldLandsWhereItsFlagsSay) {
    struct Case {
        const char* what;
        ParamDef param;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
        uint32_t result;
    };
    const ParamDef word{.value = 0x1234, .limits = Identity(0, 0xFFFF)};
    const ParamDef real{
        .dataType = kParamReal, .value = RealBits(12.5F), .limits = RealLimits(0.0F, 100.0F, 0.0F, 100.0F)};
    const std::vector<uint8_t> zero8(8, 0);
    for (const Case& c : std::vector<Case>{
             {"word at a word offset",
              IoData(word, 3, 0x0001),
              zero8,
              {0, 0, 0, 0, 0, 0, 0x12, 0x34},
              kHWUnitOk},
             {"word at a byte offset",
              IoData(word, 3, 0x0009),
              zero8,
              {0, 0, 0, 0x12, 0x34, 0, 0, 0},
              kHWUnitOk},
             {"shifted left into a byte",
              IoData({.value = 3, .limits = Identity(0, 3)}, 1, 0x000A, 4),
              zero8,
              {0, 0x30, 0, 0, 0, 0, 0, 0},
              kHWUnitOk},
             {"boolean by exclusive or",
              IoData({.dataType = kParamBool, .value = 1}, 0, 0x000A),
              {0x01, 0, 0, 0, 0, 0, 0, 0},
              zero8,
              kHWUnitOk},
             {"real rounded, network order",
              IoData(real, 0, 0x0108),
              zero8,
              {0, 0, 0, 12, 0, 0, 0, 0},
              kHWUnitOk},
             {"real rounded, host order",
              IoData(real, 0, 0x0908),
              zero8,
              {12, 0, 0, 0, 0, 0, 0, 0},
              kHWUnitOk},
             {"string with a tab",
              IoData({.dataType = kParamString, .text = "ab\tc", .stringMax = 4}, 2, 0x1008),
              zero8,
              {0, 0, 'a', 'b', 0, 0, 0, 0},
              kHWUnitInvalidArgument},
             {"a field past the end", IoData(word, 7, 0x0008), zero8, zero8, kHWUnitFieldTooShort},
         }) {
        CCO_HWUnit* unit = UnitWith({c.param});
        ASSERT_NE(unit, nullptr) << c.what;
        std::vector<uint8_t> buffer = c.before;
        const auto lines = LogLinesOf([&] {
            EXPECT_EQ(unit->GetUserDefinedValues(kParamTypeCIGIOData, buffer.data(),
                                                 static_cast<uint16_t>(buffer.size()), false, 0),
                      c.result)
                << c.what;
        });
        EXPECT_EQ(buffer, c.after) << c.what;
        if (c.result == kHWUnitFieldTooShort) {
            EXPECT_TRUE(Contains(lines, "data buffer at index 0 is too short. Actual: 8, Required: 9"))
                << c.what;
        }
        if (c.result == kHWUnitInvalidArgument) {
            EXPECT_TRUE(Contains(lines,
                                 "String \"ab\tc\" rejected due to forbidden character '\t' for unit at "
                                 "position "))
                << c.what;
        }
    }
}

TEST_F(ConfigDataTest, PackingStopsAtTheFirstFailureWithTheFieldsBeforeItWritten) {
    CCO_HWUnit* unit = UnitWith({IoData({.value = 0xAB, .limits = Identity(0, 255)}, 0, 0x000A),
                                 IoData({.value = 1, .limits = Identity(0, 255)}, 3, 0x0008),
                                 IoData({.value = 0xCD, .limits = Identity(0, 255)}, 1, 0x000A)});
    std::vector<uint8_t> buffer(4, 0);
    LogLinesOf([&] {
        EXPECT_EQ(unit->GetUserDefinedValues(kParamTypeCIGIOData, buffer.data(), 4, false, 0),
                  kHWUnitFieldTooShort);
    });
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0xAB, 0, 0, 0}));
    EXPECT_EQ(unit->GetUserDataValue(unit->GetNumberOfUserDataValues()), nullptr);
    EXPECT_NE(unit->GetUserDataValue(unit->GetNumberOfUserDataValues() - 1), nullptr);
}

TEST_F(ConfigDataTest, AnInvertedChannelInvertsItsValue) {
    CCO_HWUnit* unit = UnitWith(
        {IoData({.dataType = kParamBool, .value = 1, .safeStateType = 1, .safeStateChannel = 4}, 0, 0x000A),
         IoData({.dataType = kParamReal,
                 .value = RealBits(30.0F),
                 .limits = RealLimits(0.0F, 100.0F, 0.0F, 100.0F),
                 .safeStateType = 1,
                 .safeStateChannel = 5},
                1, 0x000A)});
    std::vector<uint8_t> buffer(2, 0);
    ASSERT_EQ(unit->GetUserDefinedValues(kParamTypeCIGIOData, buffer.data(), 2, false, 0), kHWUnitOk);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 30}));
    uint32_t result = 1;
    unit->SetChannelInverted(4, true, result);
    unit->SetChannelInverted(5, true, result);
    buffer.assign(2, 0);
    ASSERT_EQ(unit->GetUserDefinedValues(kParamTypeCIGIOData, buffer.data(), 2, false, 0), kHWUnitOk);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 70}));
}

TEST_F(ConfigDataTest, TheConfigurationDataIsACopyOfTheTypesBlockWithTheValuesPacked) {
    TypeSpec spec;
    spec.code = 0x0A000101;
    spec.extend = [](HWUnitInfo* record) {
        AddParams(record, {IoData({.value = 0x5A, .limits = Identity(0, 255)}, 1, 0x000A)});
        const uint8_t bytes[] = {0xF0, 0, 0, 0};
        HWByteData* package = NewHWByteData(bytes, 4);
        SetHWConfigInfo(record, HWConfigAreas{}, nullptr, nullptr, nullptr,
                        NewHWCIGIOConnData(0, &package, 1), 0);
    };
    ASSERT_TRUE(top_->AddHWUnit(1, Type(spec), 1));
    CC_Objects::IHWUnit* unit = top_->FindChildAtPosition(1);
    const uint8_t selector = 0;
    for (int round = 0; round < 2; ++round) {
        uint8_t* bytes = nullptr;
        uint8_t count = 0;
        EXPECT_EQ(unit->GetConfigurationData(&selector, 0, &bytes, &count), kHWUnitOk);
        ASSERT_EQ(count, 4);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), (std::vector<uint8_t>{0xF0, 0x5A, 0, 0}))
            << "the type's own block stays as it was";
    }
    uint8_t* bytes = nullptr;
    uint8_t count = 0;
    EXPECT_EQ(unit->GetConfigurationData(&selector, 1, &bytes, &count), kHWUnitPackageOutOfRange);
    const uint8_t other = 1;
    EXPECT_EQ(unit->GetConfigurationData(&other, 0, &bytes, &count), kHWUnitNoCIGIOData);
    ReleaseCIGIODataCopies();
}

} // namespace
