#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters_legacy.h"

#include <array>
#include <vector>

namespace {

using namespace hwd_accessor_test;

// What a test says about a parameter; the rest stays as a plain visible configuration-area parameter.
struct ParamSpec {
    const char* name = "P";
    int32_t dataType = kParamInt;
    int32_t paramType = kParamTypeConfArea;
    uint32_t paramNumber = 0;
    HWParamCode code{};
    int32_t visibility = kParamVisible;
    HWParamFlags flags{};
    uint16_t corresponding = kNoCorrespondingParam;
    void* compatible = nullptr;
    const char* description = "";
    HWDefaultValue defaultValue{};
    HWOSPInfo* osp = nullptr;
    HWxSPInfo* safeState = nullptr;
};

uint32_t Bits(int32_t value) {
    return IntCell(value).Value;
}

uint32_t Bits(float value) {
    return RealCell(value).Value;
}

class HWDParametersTest : public AccessorTest {
protected:
    IHWDParameters* parameters = CHWDParameters::GetInstance();

    void SetUp() override { type = TypeOver(NewUnit(1)); }
    HWUnitInfo* unit() { return type->GetHWUnitInfoReference(); }

    HWParamInfo* Add(const ParamSpec& s, HWParVal* parVal = nullptr) {
        HWParamInfo* param = AddHWParamInfo(unit(), s.name, s.compatible, s.description, s.defaultValue,
                                            s.dataType, s.visibility, s.flags, s.corresponding, 0,
                                            s.paramType, 0, s.paramNumber, s.code, s.osp, s.safeState);
        param->puHWParVal = parVal;
        ++unit()->NrOfParameters;
        return param;
    }
    HWParamInfo* AddInt(int32_t min, int32_t max, int32_t configMin, int32_t configMax, ParamSpec s = {}) {
        s.dataType = kParamInt;
        return Add(s, AddLimitsParVal(unit(), 0, kParamInt, "mA",
                                      {Bits(min), Bits(max), Bits(configMin), Bits(configMax)}));
    }
    HWParamInfo* AddReal(float min, float max, float configMin, float configMax) {
        return Add({.dataType = kParamReal},
                   AddLimitsParVal(unit(), 0, kParamReal, "V",
                                   {Bits(min), Bits(max), Bits(configMin), Bits(configMax)}));
    }
    // Values 10 ("Low", compatible "L" and "lo") and 20 ("High").
    HWParamInfo* AddEnum(ParamSpec s = {}) {
        EnumValue values[] = {{__CreateString(0, "Low"), 10, StringList({"L", "lo"})},
                              {__CreateString(0, "High"), 20, nullptr}};
        s.dataType = kParamEnum;
        return Add(s, AddEnumParVal(unit(), 0, "", 2, values));
    }
    HWParamInfo* AddEnumRange(const char* name = "R") {
        EnumRangeValue value{__CreateString(0, "4..20 mA"), 3, 200, 40, 210, 30, 220, 20, 1, nullptr};
        return Add({.name = name, .dataType = kParamEnumRange},
                   AddEnumRangeParVal(unit(), 0, "mA", 1, &value));
    }
    HWParamInfo* AddEnumControl() {
        EnumControlValue values[] = {{__CreateString(0, "Hold"), 0, 0, nullptr},
                                     {__CreateString(0, "Safe"), 1, 1, nullptr}};
        return Add({.dataType = kParamEnumControl}, AddEnumControlParVal(unit(), 0, "", 2, values));
    }

    std::unique_ptr<CHWTypeInfo> type;
};

TEST_F(HWDParametersTest, ParametersAreWalkedAndFoundByNameCompatibleNameOrNumber) {
    HWParamInfo* gain = AddInt(0, 10, 0, 10, {.name = "Gain", .compatible = StringList({"Amplification"})});
    HWParamInfo* numbered = Add({.name = "Filter", .paramType = kParamTypeNumbered, .paramNumber = 7});
    Add({.name = "Other", .paramType = kParamTypeCIGIOData, .paramNumber = 7});
    EXPECT_EQ(parameters->GetNrOfParameters(type.get()), 3u);
    std::vector<std::string> names;
    for (HWParamInfo* p = parameters->GetFirst(type.get()); p != nullptr; p = parameters->GetNext(p))
        names.push_back(parameters->GetName(p).str());
    EXPECT_EQ(names, (std::vector<std::string>{"Gain", "Filter", "Other"}));

    struct Case {
        const char* name;
        HWParamInfo* expected;
    };
    for (const Case& c : {Case{"Gain", gain}, Case{"Amplification", gain}, Case{"gain", nullptr},
                          Case{"AMPLIFICATION", nullptr}, Case{"Filter", numbered}, Case{"Gai", nullptr}})
        EXPECT_EQ(parameters->FindParam(type.get(), c.name), c.expected) << c.name;
    EXPECT_EQ(parameters->FindNumberedParam(type.get(), 7), numbered) << "only numbered parameters count";
    EXPECT_EQ(parameters->FindNumberedParam(type.get(), 8), nullptr);
    pString alias = parameters->GetNextCompatibleString(gain, nullptr);
    EXPECT_EQ(TextOf(alias), "Amplification");
    EXPECT_EQ(parameters->GetNextCompatibleString(gain, alias), nullptr);
    EXPECT_EQ(parameters->GetFirst(TypeOver(NewUnit(2)).get()), nullptr);
}

TEST_F(HWDParametersTest, CorrespondingCountsTheUnitsEnumRangeParameters) {
    HWParamInfo* first = AddEnum({.corresponding = 0});
    HWParamInfo* second = AddEnum({.corresponding = 1});
    HWParamInfo* third = AddEnum({.corresponding = 2});
    HWParamInfo* none = AddEnum();
    HWParamInfo* range0 = AddEnumRange("R0");
    AddInt(0, 1, 0, 1);
    HWParamInfo* range1 = AddEnumRange("R1");
    EXPECT_EQ(parameters->GetCorrespondingParam(first), range0) << "the range parameter stands after it";
    EXPECT_EQ(parameters->GetCorrespondingParam(second), range1);
    EXPECT_EQ(parameters->GetCorrespondingParam(third), nullptr);
    EXPECT_EQ(parameters->GetCorrespondingParam(none), nullptr);
}

TEST_F(HWDParametersTest, EndOffsetOfTheParametersData) {
    HWDefaultValue text{};
    text.String = __NewString(0, 32);
    struct Case {
        uint32_t flags;
        uint16_t end;
    };
    const Case cases[] = {
        {kParamFlagWordOffset | kParamFlagWordParam, 22},
        {kParamFlagByteOffset | kParamFlagByteParam, 11},
        {kParamFlagIntParam, 14},
        {kParamFlagRealParam | kParamFlagWordOffset, 24},
        {0, 11},
    };
    for (const Case& c : cases) {
        HWParamInfo* param = AddInt(0, 1, 0, 1, {.code = {10, 0, 0, c.flags}});
        EXPECT_EQ(parameters->GetEndOffset(param), c.end) << c.flags;
        EXPECT_EQ(parameters->GetOffset(param), 10);
    }
    HWParamInfo* string = Add({.dataType = kParamString,
                               .code = {10, 3, 0, kParamFlagStringParam | kParamFlagWordOffset},
                               .defaultValue = text});
    EXPECT_EQ(parameters->GetEndOffset(string), 52);
    EXPECT_EQ(parameters->GetBitOffset(string), 3);
    uint32_t status = 77;
    EXPECT_EQ(parameters->GetStringMaxLength(string, status), 32);
    EXPECT_EQ(status, 77u) << "success leaves the status as the caller set it";
    EXPECT_EQ(parameters->GetStringMaxLength(AddInt(0, 1, 0, 1), status), 0);
    EXPECT_EQ(status, kHWDNotApplicable);
}

TEST_F(HWDParametersTest, BitsOfAnIntegerRange) {
    struct Case {
        int32_t min;
        int32_t max;
        uint32_t flags;
        int32_t paramType;
        uint16_t bits;
        uint32_t status;
    };
    const Case cases[] = {
        {0, 0, 0, kParamTypeConfArea, 0, kHWDOk},
        {0, 1000, 0, kParamTypeConfArea, 10, kHWDOk},
        {0, 255, 0, kParamTypeConfArea, 8, kHWDOk},
        {0, 256, 0, kParamTypeConfArea, 9, kHWDOk},
        {0, -1, 0, kParamTypeConfArea, 32, kHWDOk},
        {-1, 1, 0, kParamTypeConfArea, 16, kHWDOk},
        {-1, 1, kParamFlagIntParam, kParamTypeConfArea, 32, kHWDOk},
        {-1, 1, kParamFlagIntParam, kParamTypeNumbered, 16, kHWDNotApplicable},
    };
    for (const Case& c : cases) {
        HWParamInfo* param =
            AddInt(c.min, c.max, 0, 0, {.paramType = c.paramType, .code = {0, 0, 0, c.flags}});
        uint32_t status = 99;
        EXPECT_EQ(parameters->GetNrOfValueBits(param, status), c.bits) << c.min << ".." << c.max;
        EXPECT_EQ(status, c.status) << c.min << ".." << c.max;
    }
    uint32_t status = 99;
    EXPECT_EQ(parameters->GetNrOfValueBits(AddReal(-1, 1, 0, 1), status), 0);
    EXPECT_EQ(status, kHWDOk);
}

TEST_F(HWDParametersTest, UserValuesAreScaledIntoTheConfigurationRange) {
    HWParamInfo* analog = AddInt(0, 100, 0, 27648, {.name = "Span"});
    struct Case {
        int32_t user;
        int32_t config;
        bool warned;
    };
    for (const Case& c : {Case{50, 13824, false}, Case{0, 0, false}, Case{100, 27648, false},
                          Case{101, 27924, true}, Case{-1, -276, true}}) {
        LogCapture log;
        uint32_t status = 99;
        EXPECT_EQ(CellInt(parameters->ScaleUserValue(analog, IntCell(c.user), status)), c.config) << c.user;
        EXPECT_EQ(status, kHWDOk);
        EXPECT_EQ(log.Count("out of range"), c.warned ? 1 : 0) << c.user;
    }
    LogCapture log;
    uint32_t status = 0;
    parameters->ScaleUserValue(analog, IntCell(101), status);
    EXPECT_EQ(log.Count("HW Parameter \"Span\" out of range: UserValue=101, UserMin=0, UserMax=100, "
                        "ConfigValue=27924, ConfigMin=0, ConfigMax=27648"),
              1);

    // Halves go to the even neighbour: 1 and 3 of 0..4 map to 0.5 and 1.5 of 0..2.
    HWParamInfo* halves = AddInt(0, 4, 0, 2);
    EXPECT_EQ(CellInt(parameters->ScaleUserValue(halves, IntCell(1), status)), 0);
    EXPECT_EQ(CellInt(parameters->ScaleUserValue(halves, IntCell(3), status)), 2);
    HWParamInfo* flat = AddInt(5, 5, 7, 9);
    EXPECT_EQ(CellInt(parameters->ScaleUserValue(flat, IntCell(1234), status)), 7);
}

TEST_F(HWDParametersTest, RealValuesScaleWithoutRangeCheckAndOtherTypesDoNotScale) {
    uint32_t status = 99;
    HWParamInfo* real = AddReal(0.0f, 10.0f, 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(CellReal(parameters->ScaleUserValue(real, RealCell(2.5f), status)), 25.0f);
    EXPECT_EQ(status, kHWDOk);
    LogCapture log;
    EXPECT_FLOAT_EQ(CellReal(parameters->ScaleUserValue(real, RealCell(20.0f), status)), 200.0f);
    EXPECT_EQ(log.Text(), "");
    HWParamInfo* reversed = AddReal(10.0f, 0.0f, -5.0f, 5.0f);
    EXPECT_FLOAT_EQ(CellReal(parameters->ScaleUserValue(reversed, RealCell(3.0f), status)), -5.0f);
    EXPECT_EQ(parameters->ScaleUserValue(AddEnum(), IntCell(1), status).Value, 0u);
    EXPECT_EQ(status, kHWDNotApplicable);
}

TEST_F(HWDParametersTest, LimitsOnlyForIntAndReal) {
    HWParamInfo* integer = AddInt(-5, 5, 0, 1000);
    uint32_t status = 99;
    EXPECT_EQ(CellInt(parameters->GetMin(integer, status)), -5);
    EXPECT_EQ(status, kHWDOk);
    EXPECT_EQ(CellInt(parameters->GetMax(integer, status)), 5);
    EXPECT_EQ(CellInt(parameters->GetConfigMin(integer, status)), 0);
    EXPECT_EQ(CellInt(parameters->GetConfigMax(integer, status)), 1000);
    HWParamInfo* real = AddReal(-1.5f, 1.5f, 0, 1);
    EXPECT_FLOAT_EQ(CellReal(parameters->GetMin(real, status)), -1.5f);
    HWParamInfo* enumeration = AddEnum();
    EXPECT_EQ(parameters->GetMax(enumeration, status).Value, 0u);
    EXPECT_EQ(status, kHWDNotApplicable);
    status = 99;
    EXPECT_EQ(parameters->GetConfigMin(Add({.dataType = kParamBool}), status).Value, 0u);
    EXPECT_EQ(status, kHWDNotApplicable) << "the data type is tested before the value set is needed";
}

TEST_F(HWDParametersTest, ValueEntriesTestTheIndexBeforeTheDataType) {
    HWParamInfo* enumeration = AddEnum();
    HWParamInfo* range = AddEnumRange();
    HWParamInfo* control = AddEnumControl();
    HWParamInfo* integer = AddInt(0, 1, 0, 1);
    uint32_t status = 0;
    EXPECT_EQ(parameters->GetNrOfParVals(enumeration, status), 2u);
    EXPECT_EQ(status, kHWDOk);
    EXPECT_EQ(parameters->GetNrOfParVals(integer, status), 0u);
    EXPECT_EQ(status, kHWDNotApplicable);

    EXPECT_EQ(parameters->GetParValValue(enumeration, 1, status).Value, 20u);
    EXPECT_EQ(status, kHWDOk);
    EXPECT_EQ(parameters->GetParValValue(range, 0, status).Value, 3u);
    EXPECT_EQ(parameters->GetParValValue(control, 1, status).Value, 1u);
    EXPECT_EQ(parameters->GetEnumControl(control, 1, status), 1u);
    EXPECT_EQ(parameters->GetEnumRangeMax(range, 0, status), 200);
    EXPECT_EQ(parameters->GetEnumRangeMin(range, 0, status), 40);
    EXPECT_EQ(parameters->GetEnumRangeOverFlowBound(range, 0, status), 210);
    EXPECT_EQ(parameters->GetEnumRangeUnderFlowBound(range, 0, status), 30);
    EXPECT_EQ(parameters->GetEnumRangeMalfunctionHigh(range, 0, status), 220);
    EXPECT_EQ(parameters->GetEnumRangeMalfunctionLow(range, 0, status), 20);
    EXPECT_EQ(parameters->GetEnumRangeBipolar(range, 0, status), 1);
    EXPECT_EQ(status, kHWDOk);

    struct Case {
        const char* what;
        uint32_t status;
        uint32_t expected;
    };
    auto statusOf = [&](auto read) {
        uint32_t s = 0;
        EXPECT_EQ(read(s), 0u);
        return s;
    };
    const Case cases[] = {
        {"range field of an Enum, index at the count",
         statusOf([&](uint32_t& s) { return parameters->GetEnumRangeMin(enumeration, 2, s); }),
         kHWDIndexOutOfRange},
        {"range field of an Enum, index in range",
         statusOf([&](uint32_t& s) { return parameters->GetEnumRangeMin(enumeration, 0, s); }),
         kHWDNotApplicable},
        {"control of an EnumRange",
         statusOf([&](uint32_t& s) { return parameters->GetEnumControl(range, 0, s); }), kHWDNotApplicable},
        {"value of an Int, index 0",
         statusOf([&](uint32_t& s) { return parameters->GetParValValue(integer, 0, s).Value; }),
         kHWDIndexOutOfRange},
        {"value of an Enum beyond its values",
         statusOf([&](uint32_t& s) { return parameters->GetParValValue(enumeration, 2, s).Value; }),
         kHWDIndexOutOfRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;

    OwnedString text(3);
    EXPECT_EQ(parameters->GetParValText(enumeration, 0, text.get()), kHWDOk);
    EXPECT_EQ(text.text(), "Low");
    EXPECT_EQ(parameters->GetParValText(enumeration, 1, text.get()), kHWDTextCut);
    EXPECT_EQ(text.text(), "Hig");
    EXPECT_EQ(parameters->GetParValText(integer, 0, text.get()), kHWDIndexOutOfRange);
}

TEST_F(HWDParametersTest, CompatibleTextsOfValueEntries) {
    HWParamInfo* enumeration = AddEnum();
    std::vector<std::string> texts;
    for (pString s = parameters->GetNextCompatibleDescText(enumeration, 0, nullptr); s != nullptr;
         s = parameters->GetNextCompatibleDescText(enumeration, 0, s))
        texts.push_back(TextOf(s));
    EXPECT_EQ(texts, (std::vector<std::string>{"L", "lo"}));
    EXPECT_EQ(parameters->GetNextCompatibleDescText(enumeration, 1, nullptr), nullptr) << "an empty list";
    {
        LogCapture log;
        pString first = parameters->GetNextCompatibleDescText(enumeration, 0, nullptr);
        EXPECT_EQ(TextOf(parameters->GetNextCompatibleDescText(enumeration, 9, first)), "lo")
            << "with a previous element the index is not looked at";
        EXPECT_EQ(log.Text(), "");
    }
    {
        LogCapture log;
        EXPECT_EQ(parameters->GetNextCompatibleDescText(enumeration, 2, nullptr), nullptr);
        EXPECT_EQ(log.Count("E "), 1);
        EXPECT_EQ(log.Count("GetNextCompatibleDescText: Invalid index 2 for parameter P"), 1);
    }
    {
        LogCapture log;
        EXPECT_EQ(parameters->GetNextCompatibleDescText(AddInt(0, 1, 0, 1), 0, nullptr), nullptr);
        EXPECT_EQ(log.Count("GetNextCompatibleDescText: Invalid datatype 2 for parameter P"), 1);
    }
}

TEST_F(HWDParametersTest, VisibilityAndChangeability) {
    struct Case {
        int32_t visibility;
        uint8_t constant;
        uint8_t hideFromPH;
        // IsVisible, IsUserChangeable, IsVisibleForPH, IsChangeableForPH, IsNotHidden, IsChangeable,
        // IsChangeableEx with hidden included.
        std::array<bool, 7> expected;
    };
    const Case cases[] = {
        {kParamVisible, 0, 0, {true, true, true, true, true, true, true}},
        {kParamVisible, 1, 0, {true, false, true, false, true, false, false}},
        {kParamVisible, 0, 1, {true, true, false, false, true, true, true}},
        {kParamHidden, 0, 0, {false, false, false, false, false, false, true}},
        {kParamExternalVisible, 0, 0, {false, false, false, false, true, true, true}},
        {kParamReadOnlyVisible, 0, 0, {true, false, true, true, true, true, true}},
        {kParamReadOnlyVisible, 1, 0, {true, false, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        HWParamFlags flags;
        flags.Constant = c.constant;
        flags.HideFromPH = c.hideFromPH;
        HWParamInfo* p = AddInt(0, 1, 0, 1, {.visibility = c.visibility, .flags = flags});
        const std::array<bool, 7> actual = {
            parameters->IsVisible(p),           parameters->IsUserChangeable(p),
            parameters->IsVisibleForPH(p),      parameters->IsChangeableForPH(p),
            parameters->IsNotHidden(p),         parameters->IsChangeable(p),
            parameters->IsChangeableEx(p, true)};
        EXPECT_EQ(actual, c.expected) << "visibility " << c.visibility << " constant " << int(c.constant)
                                      << " hidden from PH " << int(c.hideFromPH);
        EXPECT_EQ(parameters->IsChangeableEx(p, false), parameters->IsChangeable(p));
    }
}

TEST_F(HWDParametersTest, NumberAndFlagsDependOnTheParameterType) {
    HWParamInfo* numbered =
        Add({.paramType = kParamTypeNumbered, .paramNumber = 12, .code = {0, 0, 0, 0x40}});
    HWParamInfo* cigio = Add({.paramType = kParamTypeCIGIOData, .paramNumber = 12, .code = {1, 2, 9, 0x40}});
    uint32_t status = 99;
    EXPECT_EQ(parameters->GetParamNumber(numbered, status), 12u);
    EXPECT_EQ(status, kHWDOk);
    EXPECT_EQ(parameters->GetParamFlags(numbered, status), 0u);
    EXPECT_EQ(status, kHWDNotApplicable);
    EXPECT_EQ(parameters->GetParamNumber(cigio, status), 0u);
    EXPECT_EQ(status, kHWDNotApplicable);
    EXPECT_EQ(parameters->GetParamFlags(cigio, status), 0x40u);
    EXPECT_EQ(status, kHWDOk);
    EXPECT_EQ(parameters->GetCIGIOIndex(cigio), 9);
    EXPECT_EQ(parameters->GetParamType(cigio), kParamTypeCIGIOData);
}

TEST_F(HWDParametersTest, FieldsTextsAndDefaults) {
    HWParamFlags flags;
    flags.IsComputed = 1;
    flags.UseInComputation = 1;
    flags.ChangeRequiresRestart = 1;
    HWDefaultValue defaultValue{};
    defaultValue.Value = 20;
    HWParamInfo* param = AddEnum(
        {.name = "Mode", .flags = flags, .description = "Operating mode", .defaultValue = defaultValue});
    param->Index = 4;
    param->CompileType = 2;
    EXPECT_EQ(parameters->GetIndex(param), 4u);
    EXPECT_EQ(parameters->GetDataType(param), kParamEnum);
    EXPECT_EQ(parameters->GetDefaultValue(param).Value, 20u);
    EXPECT_EQ(parameters->GetCompileType(param), 2);
    EXPECT_EQ(parameters->GetIsComputed(param), 1);
    EXPECT_EQ(parameters->GetUseInComputation(param), 1);
    EXPECT_EQ(parameters->GetChangeRequiresRestart(param), 1);
    OwnedString text(9);
    EXPECT_EQ(parameters->GetDescription(param, text.get()), kHWDTextCut);
    EXPECT_EQ(text.text(), "Operating");
    EXPECT_EQ(parameters->GetUnitText(AddInt(0, 1, 0, 1), text.get()), kHWDOk);
    EXPECT_EQ(text.text(), "mA");
    EXPECT_EQ(parameters->GetUnitText(Add({.dataType = kParamBool}), text.get()), kHWDNotApplicable);
    EXPECT_EQ(parameters->GetUnitText(Add({.dataType = kParamString}), text.get()), kHWDNotApplicable);
}

TEST_F(HWDParametersTest, SafeStateAndOutputSafeStateInformation) {
    Add({.name = "NoSafeState"});
    Add({.name = "NoReference", .safeState = NewHWxSPInfo(1, 0, 0)});
    HWParamInfo* safe =
        Add({.name = "Safe", .osp = NewHWOSPInfo(1, 3, "Out", 4, 5), .safeState = NewHWxSPInfo(1, 3, 9)});
    EXPECT_EQ(parameters->GetFirstSafeStateParam(type.get()), safe);
    HWxSPInfo* safeState = parameters->GetSafeStateInfo(safe);
    ASSERT_NE(safeState, nullptr);
    EXPECT_EQ(parameters->GetSafeStateType(safeState), 1);
    EXPECT_EQ(parameters->GetSafeStateRef(safeState), 3);
    EXPECT_EQ(parameters->GetSafeStateChannel(safeState), 9);
    EXPECT_EQ(parameters->GetFirstSafeStateParam(TypeOver(NewUnit(2)).get()), nullptr);

    IHWDParameters_Legacy* legacy = CHWDParameters_Legacy::GetInstance();
    EXPECT_EQ(legacy->GetOSPInfo(parameters->GetFirst(type.get())), nullptr);
    HWOSPInfo* osp = legacy->GetOSPInfo(safe);
    ASSERT_NE(osp, nullptr);
    EXPECT_EQ(legacy->GetOSPType(osp), 1);
    EXPECT_EQ(legacy->GetOSPRef(osp), 3);
    EXPECT_EQ(legacy->GetOSPDataOffset(osp), 4);
    EXPECT_EQ(legacy->GetOSPDataBitOffset(osp), 5);
    OwnedString name(2);
    EXPECT_EQ(legacy->GetOSPRefName(osp, name.get()), kHWDTextCut);
    EXPECT_EQ(name.text(), "Ou");
    OwnedString fits(3);
    EXPECT_EQ(legacy->GetOSPRefName(osp, fits.get()), kHWDOk);
}

using HWDParametersDeathTest = HWDParametersTest;

TEST_F(HWDParametersDeathTest, MissingRecordsStopTheProgram) {
    uint32_t status = 0;
    EXPECT_EXIT(
        {
            LogToStderr();
            parameters->GetDataType(nullptr);
        },
        testing::ExitedWithCode(2), "puHWParamInfo is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            parameters->GetParValValue(Add({.dataType = kParamBool}), 0, status);
        },
        testing::ExitedWithCode(2), "puHWParVal is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            parameters->GetSafeStateRef(nullptr);
        },
        testing::ExitedWithCode(2), "puHWSafeStateInfo is NULL");
}

} // namespace
