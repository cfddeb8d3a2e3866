#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_diagnostics.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDDiagnosticsTest : public AccessorTest {
protected:
    IHWDDiagnostics* diagnostics = CHWDDiagnostics::GetInstance();

    // An ENUMDIAG entry 20 with three values and an INT entry 21, as the parser leaves them.
    static std::unique_ptr<CHWTypeInfo> Diagnosed() {
        HWUnitInfo* unit = NewUnit(1);
        EnumDiagValue values[] = {{__CreateString(0, "b"), 1, 0, 0x1, 0x10},
                                  {__CreateString(0, "b"), 2, 0, 0x2, 0x20},
                                  {__CreateString(0, "b"), 3, 0, 0x4, 0x40}};
        HWDiagVal* list = AddHWDiagVal(unit, 2, 8, 3, values);
        HWDiagInfo* enumerated = AddHWDiagInfo(unit, 20, "Status", "", 1, kDiagEnumDiag, 2, 4, 5, 6, 3);
        enumerated->puHWDiagVal = list;
        AddHWDiagInfo(unit, 21, nullptr, nullptr, 0, 2, 0, 7, 8, 9, 1);
        SetDiagnosticsInfo(unit, 12, 5);
        return TypeOver(unit);
    }
};

TEST_F(HWDDiagnosticsTest, EntriesAndTheirValues) {
    auto type = Diagnosed();
    EXPECT_EQ(diagnostics->GetNrOfDiagInfos(type.get()), 2u);
    EXPECT_EQ(diagnostics->GetCompileRule(type.get()), 5);
    EXPECT_EQ(diagnostics->GetModuleOffset(type.get()), 12);

    HWDiagInfo* enumerated = diagnostics->GetFirst(type.get());
    ASSERT_NE(enumerated, nullptr);
    EXPECT_EQ(diagnostics->GetNumber(enumerated), 20);
    EXPECT_EQ(diagnostics->GetDataType(enumerated), kDiagEnumDiag);
    EXPECT_EQ(diagnostics->IsHidden(enumerated), 1);
    EXPECT_EQ(diagnostics->GetCompileRule(enumerated), 3);
    EXPECT_EQ(diagnostics->GetDiagAreaOffset1(enumerated), 4u);
    EXPECT_EQ(diagnostics->GetDiagAreaOffset2(enumerated), 5u);
    EXPECT_EQ(diagnostics->GetDiagAreaOffset3(enumerated), 6u);
    EXPECT_EQ(diagnostics->GetDiagDataSize(enumerated), 8u);
    ASSERT_EQ(diagnostics->GetNrOfDiagValues(enumerated), 3u);
    EXPECT_EQ(diagnostics->GetValue(enumerated, 2), 3u);
    EXPECT_EQ(diagnostics->GetStatusBits(enumerated, 1), 0x2u);
    EXPECT_EQ(diagnostics->GetExtStatusBits(enumerated, 0), 0x10u);
    EXPECT_EQ(diagnostics->GetValue(enumerated, 3), 0u) << "beyond the values";
    EXPECT_EQ(diagnostics->GetValueText(enumerated, 3), nullptr);

    // The parser keeps neither text of an entry.
    EXPECT_EQ(diagnostics->GetText(enumerated), nullptr);
    EXPECT_EQ(diagnostics->GetUnitText(enumerated), nullptr);

    HWDiagInfo* integer = diagnostics->GetNext(enumerated);
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(diagnostics->GetNumber(integer), 21);
    EXPECT_EQ(diagnostics->GetNext(integer), nullptr);
    EXPECT_EQ(diagnostics->GetNrOfDiagValues(integer), 0u) << "only ENUMDIAG entries have a value list";
    EXPECT_EQ(diagnostics->GetDiagDataSize(integer), 0u);
    EXPECT_EQ(diagnostics->GetValue(integer, 0), 0u);
    EXPECT_EQ(diagnostics->GetStatusBits(integer, 0), 0u);
    EXPECT_EQ(diagnostics->GetExtStatusBits(integer, 0), 0u);
    EXPECT_EQ(diagnostics->GetValueText(integer, 0), nullptr);
}

TEST_F(HWDDiagnosticsTest, ValueTextsAreNewStringsOfTheCaller) {
    auto type = Diagnosed();
    HWDiagInfo* enumerated = diagnostics->GetFirst(type.get());
    pString first = diagnostics->GetValueText(enumerated, 0);
    pString second = diagnostics->GetValueText(enumerated, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, enumerated->puHWDiagVal->Values[0].Text) << "not the record's own string";
    for (uint32_t i = 0; i < 3; ++i) {
        pString text = diagnostics->GetValueText(enumerated, i);
        EXPECT_EQ(TextOf(text), "b");
        DeleteString(&text);
    }
    DeleteString(&first);
    EXPECT_EQ(TextOf(second), "b");
    DeleteString(&second);
    EXPECT_EQ(TextOf(enumerated->puHWDiagVal->Values[0].Text), "b");
}

TEST_F(HWDDiagnosticsTest, UnitWithoutDiagnosticsAndNilEntries) {
    auto type = TypeOver(NewUnit(1));
    EXPECT_EQ(diagnostics->GetNrOfDiagInfos(type.get()), 0u);
    EXPECT_EQ(diagnostics->GetFirst(type.get()), nullptr);
    EXPECT_EQ(diagnostics->GetCompileRule(type.get()), 0);
    EXPECT_EQ(diagnostics->GetModuleOffset(type.get()), 0);

    HWDiagInfo* none = nullptr;
    const std::vector<uint32_t> answers = {diagnostics->GetDiagAreaOffset1(none),
                                           diagnostics->GetDiagAreaOffset2(none),
                                           diagnostics->GetDiagAreaOffset3(none),
                                           diagnostics->GetNumber(none),
                                           static_cast<uint32_t>(diagnostics->GetDataType(none)),
                                           diagnostics->IsHidden(none),
                                           diagnostics->GetDiagDataSize(none),
                                           diagnostics->GetNrOfDiagValues(none),
                                           diagnostics->GetValue(none, 0),
                                           diagnostics->GetExtStatusBits(none, 0),
                                           diagnostics->GetStatusBits(none, 0),
                                           static_cast<uint32_t>(diagnostics->GetCompileRule(none))};
    EXPECT_EQ(answers, std::vector<uint32_t>(answers.size(), 0));
    EXPECT_EQ(diagnostics->GetText(none), nullptr);
    EXPECT_EQ(diagnostics->GetUnitText(none), nullptr);
    EXPECT_EQ(diagnostics->GetValueText(none, 0), nullptr);
    EXPECT_EQ(diagnostics->GetNext(none), nullptr);
}

} // namespace
