#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hwi_definition_queries.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <string>
#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWIDefinitionQueriesTest : public AccessorTest {};

TEST_F(HWIDefinitionQueriesTest, CopyInfoFollowsTheRoutinesLayout) {
    struct Case {
        uint32_t routine;
        std::vector<uint32_t> parameters;
        HWChannelCopyInfo expected;
    };
    const Case cases[] = {
        {100, {0x10010, 0xF00, 1}, {0x10, 8, 4, true}},
        {101, {0x22, 0x901, 1}, {0x22, 0, 12, false}}, // a mask with holes counts from lowest to highest
        {323, {3, 0x30, 0, 0, 0, 7}, {3, 4, 2, true}},
        {781, {4, 0x1, 0, 0}, {4, 0, 1, false}},
        {411, {5, 0, 0xC0, 1}, {5, 6, 2, true}},
        {311, {6, 9, 3, 1}, {6, 9, 3, true}},
        {300, {7, 1}, {7, 0, 16, true}},
        {720, {8, 0}, {8, 0, 32, false}},
        {821, {9, 5, 0, 1}, {9, 5, 32, true}},
        {890, {10, 0, 2}, {10, 0, 32, true}},
        {780, {11, 1, 1, 1}, {11, 0, 32, false}},
        {560, {12, 0xFF}, {12, 0, 0, false}},
        {561, {0x11, 0x10013}, {0x13, 0, 0, false}}, // the byte offset from p1
        {100, {1, 0}, {1, 0, 0, false}},             // a zero mask; p2 beyond the parameters reads 0
    };
    for (const Case& c : cases) {
        HWUnitInfo* record = NewUnit(1);
        auto type = TypeOver(record);
        HWChannelInfo* channel = AddHWChannelInfo(record, 1, "Ch", nullptr, 0, 0, 0, c.routine,
                                                  static_cast<uint16_t>(c.parameters.size()),
                                                  c.parameters.data(), 0, nullptr, 0, 0);
        LogCapture log;
        HWChannelCopyInfo info;
        info.ByteSwap = !c.expected.ByteSwap;
        HWIGetChannelCopyInfo(channel, info);
        log.Text();
        EXPECT_EQ(info.ByteOffset, c.expected.ByteOffset) << c.routine;
        EXPECT_EQ(info.BitOffset, c.expected.BitOffset) << c.routine;
        EXPECT_EQ(info.BitLength, c.expected.BitLength) << c.routine;
        EXPECT_EQ(info.ByteSwap, c.expected.ByteSwap) << c.routine;
    }
}

TEST_F(HWIDefinitionQueriesTest, UnknownRoutineGivesZerosAndALogLine) {
    HWUnitInfo* record = NewUnit(1);
    auto type = TypeOver(record);
    const uint32_t parameters[] = {0x10, 0xF0, 1};
    HWChannelInfo* channel =
        AddHWChannelInfo(record, 1, "Ch", nullptr, 0, 0, 0, 999, 3, parameters, 0, nullptr, 0, 0);
    HWChannelCopyInfo info{1, 2, 3, true};
    LogCapture log;
    HWIGetChannelCopyInfo(channel, info);
    EXPECT_EQ(log.Count("HWIGetChannelCopyInfo: No CopyInfo for copy routine 999"), 1);
    EXPECT_EQ(info.ByteOffset + info.BitOffset + info.BitLength, 0u);
    EXPECT_FALSE(info.ByteSwap);
    HWIGetChannelCopyInfo(nullptr, info);
}

TEST_F(HWIDefinitionQueriesTest, StatusBitTexts) {
    HWUnitInfo* record = NewUnit(1);
    auto type = TypeOver(record);
    uint32_t statusType = 0x10;
    pString text = __CreateString(0, "Fuse blown");
    record->puHWUnitStatusText = NewHWUnitStatusText(1, &statusType, &text, 0, nullptr, nullptr);
    const uint32_t bits[] = {0x10, 0x20, 0x40, 0x80};
    const int32_t indications[] = {0x10000, 0x20000, 0, 0};
    const int32_t triggers[] = {3, 2, 1, 0};
    const int32_t severities[] = {3, 2, 1, 0};
    const int32_t ne107[] = {6, 1, 0, 3};
    record->puHWUnitStatusSeverity =
        NewHWUnitStatusSeverity(2, bits, indications, triggers, severities, ne107, 4);

    struct Case {
        uint32_t bit;
        const char* type;
        const char* action;
        const char* severity;
        const char* ne107;
    };
    const Case cases[] = {
        {0x10, "Error", "Alarm (AutoAck)", "High", "Failure"},
        {0x20, "Warning", "Alarm", "Medium", "Diagnosis passive"},
        {0x40, "", "Event", "Low", ""},
        {0x80, "", "", "", "Maintenance required"},
        {0x100, "", "", "", ""},
    };
    for (const Case& c : cases) {
        CString typeText = "x", action = "x", severity = "x";
        HWIGetStatusBitSeverityTexts(type.get(), c.bit, typeText, action, severity);
        EXPECT_EQ(typeText, c.type) << c.bit;
        EXPECT_EQ(action, c.action) << c.bit;
        EXPECT_EQ(severity, c.severity) << c.bit;
        EXPECT_EQ(HWIGetStatusBitNE107Text(type.get(), c.bit), c.ne107) << c.bit;
    }
    CString bitText = "stale";
    EXPECT_EQ(HWIGetStatusBitText(type.get(), 0x10, bitText), kHWDOk);
    EXPECT_EQ(bitText, "Fuse blown");
    EXPECT_EQ(HWIGetStatusBitText(type.get(), 0x20, bitText), kHWDTextNotFound);
    EXPECT_EQ(bitText, "");
    EXPECT_EQ(HWIGetStatusBitText(nullptr, 0x10, bitText), kHWDTextNotFound);
    EXPECT_EQ(HWIGetStatusBitNE107Text(nullptr, 0x10), "");
}

TEST_F(HWIDefinitionQueriesTest, StatusCodeNames) {
    struct Case {
        uint32_t value;
        int32_t kind;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "StatusOk"},
        {0, 1, "NoExtendedStatus"},
        {0x1, 0, "ConnectionDown"},
        {0x200000, 0, "WaitingToInit"},
        {0x200000, 1, "ExtendedStatus22"},
        {0x400000, 1, "eA"},
        {0x400000, 0, "DeviceSpecific10"},
        {0x80000000, 0, "DeviceSpecific1"},
        {0x80000000, 1, "UnitBPrimary"},
        {3, 0, "unchanged"},
        {3, 1, "unchanged"},
        {0x1, 2, "unchanged"},
    };
    for (const Case& c : cases) {
        CString name = "unchanged";
        HWIGetStatusCodeName(c.value, c.kind, name);
        EXPECT_EQ(name, c.name) << c.value << " " << c.kind;
    }
}

} // namespace
