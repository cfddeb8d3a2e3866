#include "runtime/system/logs/heap_settings.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"

#include <gtest/gtest.h>

namespace {

TEST(HeapSettingsTest, HeapAlarmLimitIs95Within5To100) {
    InitHeap();
    InitStrings();
    InitHeapSettings();
    int32_t status = 0;
    EXPECT_EQ(GetSysVarInt("HeapAlarmLimit", &status), 95);
    EXPECT_EQ(status, kSysVarOk);
    struct Case {
        int32_t value;
        int32_t status;
        int32_t after;
    };
    for (const Case& c : {Case{5, kSysVarOk, 5}, Case{4, kSysVarOutOfRange, 5}, Case{100, kSysVarOk, 100},
                          Case{101, kSysVarOutOfRange, 100}}) {
        SetSysVarValue("HeapAlarmLimit", c.value, &status);
        EXPECT_EQ(status, c.status) << c.value;
        EXPECT_EQ(GetSysVarInt("HeapAlarmLimit", &status), c.after) << c.value;
    }
}

} // namespace
