#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hwd_test;

std::string Text(const CountedString* s) {
    return s == nullptr ? "<nil>" : std::string(StringTextPtr(s), StringLength(s));
}

class HWUnitInfoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void TearDown() override { ReleaseHWUnitInfo(&unit); }

    std::vector<uint16_t> ChannelNumbers() const {
        std::vector<uint16_t> numbers;
        for (ListIterator it(unit->lChannelInfo), end; it != end; ++it)
            numbers.push_back(static_cast<HWChannelInfo*>(*it)->Number);
        return numbers;
    }

    HWUnitInfo* unit = nullptr;
};

TEST_F(HWUnitInfoTest, NewRecordHasTheDefaultsAndEmptyTexts) {
    unit = NewHWUnitInfo(new HWTypeIdentifier(0x1234u), "Unit", nullptr, 11, 0x8, 3, 10, 20, 1, 1);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(ElemType(unit), vHWUnitInfo);
    EXPECT_EQ(Text(unit->Description), "Unit");
    // An absent text is an empty string, never nil.
    EXPECT_EQ(Text(unit->Information), "");
    EXPECT_EQ(unit->HWConfig, 1u);
    EXPECT_EQ(unit->ConnectType, 0);
    EXPECT_EQ(unit->IOConnect, 1);
    EXPECT_EQ(unit->IOConfig, 1);
    EXPECT_EQ(unit->ChannelNamesAreIdentifiers, 1);
    EXPECT_EQ(unit->BackgroundUnderOverflow, 1);
    EXPECT_EQ(unit->SessionID, GUID_NULL);
    EXPECT_EQ(unit->pHWTypeInfo, nullptr);
    EXPECT_EQ(unit->UnitInfoCRC, 0u);
    for (void* list : {unit->lChannelInfo, unit->lParamInfo, unit->lSystemData, unit->lDiagInfo}) {
        EXPECT_TRUE(IsListHead(list));
        EXPECT_TRUE(Empty(list));
    }
}

TEST_F(HWUnitInfoTest, UndefinedRecordStandsForTheUndefinedType) {
    unit = CreateUndefinedHWUnitInfo();
    EXPECT_EQ(unit->pHWUnitID->GetIntValue(), 0xFFFFFFFFu);
    EXPECT_EQ(Text(unit->Description), "Undefined");
    EXPECT_EQ(Text(unit->Information), "The unit is of an undefined type");
    EXPECT_EQ(unit->IconType, 21);
    EXPECT_EQ(unit->HWConfig, 2u);
    EXPECT_FALSE(InList(unit));
}

TEST_F(HWUnitInfoTest, ChannelsStayInNumberOrderAndEqualNumbersInArrivalOrder) {
    unit = NewUnit(1);
    std::vector<HWChannelInfo*> added;
    for (uint16_t number : {5, 2, 5, 1})
        added.push_back(AddHWChannelInfo(unit, number, "c", nullptr, 0, 0, kChannelBoolIn, 0, 0, nullptr, 0,
                                         nullptr, 0, 0));
    EXPECT_EQ(ChannelNumbers(), (std::vector<uint16_t>{1, 2, 5, 5}));
    EXPECT_EQ(NthElem(unit->lChannelInfo, 3), added[0]);
    EXPECT_EQ(NthElem(unit->lChannelInfo, 4), added[2]);
}

TEST_F(HWUnitInfoTest, ChannelKeepsCopiesOfItsArrays) {
    unit = NewUnit(1);
    uint32_t copy[] = {0x50000, 7};
    uint16_t excl[] = {3, 4, 9};
    HWChannelInfo* channel =
        AddHWChannelInfo(unit, 0, "In", StringList({"A"}), 1, 2, kChannelIntIn, 12, 2, copy, 3, excl, 4, 1);
    copy[0] = 0;
    excl[0] = 0;
    EXPECT_EQ(channel->CopyParameters[0], 0x50000u);
    EXPECT_EQ(channel->CopyParameters[1], 7u);
    ASSERT_NE(channel->pExclChannels, nullptr);
    EXPECT_EQ(ElemType(channel->pExclChannels), vHWExclChannels);
    EXPECT_EQ(channel->pExclChannels->NrOfExclChannels, 3);
    EXPECT_EQ(channel->pExclChannels->ExclChannels[0], 3);
    EXPECT_EQ(channel->pExclChannels->ExclChannels[2], 9);
    EXPECT_EQ(Cardinality(channel->lCompatibleStrings), 1u);

    // Without excluded channels the record is still there, with count 0.
    HWChannelInfo* plain =
        AddHWChannelInfo(unit, 1, "", nullptr, 0, 0, kChannelBoolIn, 0, 0, nullptr, 0, nullptr, 0, 0);
    ASSERT_NE(plain->pExclChannels, nullptr);
    EXPECT_EQ(plain->pExclChannels->NrOfExclChannels, 0);
    EXPECT_TRUE(Empty(plain->lCompatibleStrings));
}

TEST_F(HWUnitInfoTest, LogicalValuesAndPositionsAreAscendingAndEmptyLogicalValuesAreNil) {
    EXPECT_EQ(NewHWLogicalVal({}), nullptr);
    HWLogicalVal* logical = NewHWLogicalVal({9, 3, 5});
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ(logical[0], 3);
    EXPECT_EQ(logical[1], 5);
    EXPECT_EQ(logical[2], 9);
    DisposeElem(&logical);

    HWPositions* positions = NewHWPositions({4, 0});
    EXPECT_EQ(positions->NrOfPositions, 2);
    EXPECT_EQ(positions->Positions[0], 0);
    EXPECT_EQ(positions->Positions[1], 4);
    DisposeElem(&positions);
    HWPositions* none = NewHWPositions({});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->NrOfPositions, 0);
    DisposeElem(&none);
}

TEST_F(HWUnitInfoTest, ConfigInfoIsFoundByItsEmptyFlag) {
    unit = NewUnit(1);
    HWConfigInfo* config = SetHWConfigInfo(unit, HWConfigAreas{1}, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(GetConfigInfo(unit, 0), config);
    // Only the other record exists: the empty-configuration slot stays nil.
    EXPECT_EQ(GetConfigInfo(unit, 1), nullptr);
    HWConfigInfo* empty = SetHWConfigInfo(unit, HWConfigAreas{2}, nullptr, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(GetConfigInfo(unit, 1), empty);
    EXPECT_EQ(GetConfigInfo(unit, 0), config);
    EXPECT_EQ(GetConfigInfo(nullptr, 0), nullptr);
}

TEST_F(HWUnitInfoTest, ByteBlocksKeepTheirEntries) {
    const HWByteEntry bytes[] = {{0x12, 3}, {0xFF, 0xFFFF}};
    HWByte* byteBlock = NewHWByte(2, bytes);
    EXPECT_EQ(ElemType(byteBlock), vHWByte);
    EXPECT_EQ(byteBlock->NrOfValues, 2u);
    EXPECT_EQ(byteBlock->Values[1].InitialValue, 0xFF);
    EXPECT_EQ(byteBlock->Values[1].ByteOffset, 0xFFFF);
    DisposeElem(&byteBlock);

    const uint8_t data[] = {1, 2, 3};
    HWByteData* package = NewHWByteData(data, 3);
    EXPECT_EQ(package->Length, 3);
    EXPECT_EQ(package->Data[2], 3);
    HWCIGIOConnData* conn = NewHWCIGIOConnData(1, &package, 1);
    EXPECT_EQ(conn->NrOfPackages, 1);
    EXPECT_EQ(conn->Packages[0], package);
    EXPECT_EQ(conn->SynchronizeDataExchange, 1);
    unit = NewUnit(1);
    SetHWConfigInfo(unit, HWConfigAreas{}, nullptr, nullptr, nullptr, conn, 0);
}

TEST_F(HWUnitInfoTest, UnitStatusTextIsLookedUpInStandardOrExtendedEntries) {
    unit = NewUnit(1);
    CString text = "unchanged";
    EXPECT_EQ(GetUnitStatusText(unit, 3, text, 0), 1002);
    EXPECT_EQ(GetUnitStatusText(nullptr, 3, text, 0), 1002);

    uint32_t types[] = {3, 3};
    pString texts[] = {__CreateString(0, "first"), __CreateString(0, "second")};
    unit->puHWUnitStatusText = NewHWUnitStatusText(2, types, texts, 0, nullptr, nullptr);
    EXPECT_EQ(GetUnitStatusText(unit, 3, text, 0), 0);
    EXPECT_EQ(text, "first");
    // No extended texts at all.
    EXPECT_EQ(GetUnitStatusText(unit, 3, text, 1), 1002);
    DisposeElem(&unit->puHWUnitStatusText);
    DeleteString(&texts[0]);
    DeleteString(&texts[1]);

    uint32_t standard[] = {1};
    uint32_t extended[] = {1, 7};
    pString standardTexts[] = {__CreateString(0, "std")};
    pString extendedTexts[] = {__CreateString(0, "ext1"), __CreateString(0, "ext7")};
    unit->puHWUnitStatusText = NewHWUnitStatusText(1, standard, standardTexts, 2, extended, extendedTexts);
    EXPECT_EQ(GetUnitStatusText(unit, 1, text, 1), 0);
    EXPECT_EQ(text, "ext1");
    EXPECT_EQ(GetUnitStatusText(unit, 7, text, 0), 1002);
    EXPECT_EQ(GetUnitStatusText(unit, 7, text, 1), 0);
    EXPECT_EQ(text, "ext7");
}

TEST_F(HWUnitInfoTest, DiagInfoKeepsNoTexts) {
    unit = NewUnit(1);
    HWDiagInfo* diag = AddHWDiagInfo(unit, 7, "Description", "mA", 1, 4, 9, 1, 2, 3, 3);
    EXPECT_EQ(diag->Text, nullptr);
    EXPECT_EQ(diag->UnitText, nullptr);
    EXPECT_EQ(diag->puHWDiagVal, nullptr);
    EXPECT_EQ(diag->DiagAreaOffset[2], 3u);
    EXPECT_EQ(First(unit->lDiagInfo), diag);
}

TEST_F(HWUnitInfoTest, ReleaseClearsTheReferenceAndLeavesTheParsedList) {
    ReleaseHWUnitInfo(nullptr);
    HWUnitInfo* none = nullptr;
    ReleaseHWUnitInfo(&none);
    EXPECT_EQ(none, nullptr);

    HWUnitInfo* full = NewFullUnit();
    InsertParsedHWUnitInfo(full);
    ASSERT_EQ(ListHeadOf(full), lParsedHWUnitInfo);
    uint32_t before = Cardinality(lParsedHWUnitInfo);
    ReleaseHWUnitInfo(&full);
    EXPECT_EQ(full, nullptr);
    EXPECT_EQ(Cardinality(lParsedHWUnitInfo), before - 1);
}

TEST_F(HWUnitInfoTest, ReleasingAParameterTakesItOutOfItsList) {
    unit = NewUnit(1);
    HWDefaultValue value{};
    value.String = __CreateString(0, "default");
    HWParamInfo* param = AddHWParamInfo(unit, "Name", StringList({"Alias"}), "Text", value, kParamString, 0,
                                        HWParamFlags{}, 0xFFFF, 0, 0, 0, 0, HWParamCode{},
                                        NewHWOSPInfo(0, 1, "ref", 0, 0), NewHWxSPInfo(0, 1, 2));
    EXPECT_EQ(Cardinality(unit->lParamInfo), 1u);
    ReleaseHWParamInfo(&param);
    EXPECT_EQ(param, nullptr);
    EXPECT_TRUE(Empty(unit->lParamInfo));
}

TEST_F(HWUnitInfoTest, SystemDataReleaseLeavesForeignElementsAlone) {
    unit = NewUnit(1);
    EnumValue value{__CreateString(0, "One"), 1, StringList({"Uno"})};
    AddEnumParVal(unit, 1, "V", 1, &value);
    EnumDiagValue diagValue{__CreateString(0, "b"), 1, 0, 0, 0};
    AddHWDiagVal(unit, 2, 8, 1, &diagValue);
    void* foreign = NewElem(0, 4, 0, vInteger);
    Into(foreign, unit->lSystemData);
    ReleaseSystemData(&unit->lSystemData);
    EXPECT_EQ(unit->lSystemData, nullptr);
    EXPECT_FALSE(InList(foreign));
    EXPECT_EQ(ElemStatus(foreign), 0) << "the foreign element is not freed";
    DisposeElem(&foreign);
}

TEST_F(HWUnitInfoTest, ByteDataListReportsAForeignElementOnceAndEndsEmpty) {
    void* list = nullptr;
    __NewList(0, &list);
    const uint8_t bytes[] = {0x55, 0x66};
    Into(NewHWByteData(bytes, 2), list);
    void* foreign = NewElem(0, 4, 0, vInteger);
    Into(foreign, list);
    Into(NewHWByteData(bytes, 1), list);
    LogCapture log;
    ReleaseByteDataList(&list);
    EXPECT_EQ(log.Count("ReleaseByteDataList() Illegal element type in ByteDataList: 8 (expected 299)."), 1);
    EXPECT_NE(list, nullptr) << "the head stays";
    EXPECT_TRUE(Empty(list));
    EXPECT_EQ(ElemStatus(foreign), 0);
    DisposeElem(&foreign);
    DisposeList(&list);
}

TEST_F(HWUnitInfoTest, ParsedRecordsAreOrderedByIdentifierNewestFirst) {
    void* saved = lParsedHWUnitInfo;
    __NewList(0, &lParsedHWUnitInfo);
    HWUnitInfo* byGuid = NewUnit(MakeGuid(1), "guid");
    HWUnitInfo* high = NewUnit(0x200, "high");
    HWUnitInfo* low = NewUnit(0x100, "low");
    HWUnitInfo* lowNewer = NewUnit(0x100, "low newer");
    for (HWUnitInfo* record : {byGuid, high, low, lowNewer})
        InsertParsedHWUnitInfo(record);
    std::vector<std::string> order;
    for (HWUnitInfo* r = FirstParsedHWUnitInfo(); r != nullptr; r = static_cast<HWUnitInfo*>(SuccElem(r)))
        order.push_back(Text(r->Description));
    EXPECT_EQ(order, (std::vector<std::string>{"low newer", "low", "high", "guid"}));
    for (HWUnitInfo* record : {byGuid, high, low, lowNewer})
        ReleaseHWUnitInfo(&record);
    DisposeList(&lParsedHWUnitInfo);
    lParsedHWUnitInfo = saved;
}

} // namespace
