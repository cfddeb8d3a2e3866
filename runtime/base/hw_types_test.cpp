#include "runtime/base/hw_types.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

namespace {

using base_test::LogToStderr;

class HWTypesTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
    static std::string Text(const CountedString* s) { return std::string(StringTextPtr(s), s->length); }
};

TEST_F(HWTypesTest, TableOfChannelKinds) {
    struct Row {
        int32_t code;
        const char* kind;
        const char* type;
        uint32_t id;
        uint32_t index;
        bool output;
        uint32_t size;
    };
    const Row rows[] = {
        {0, "Bool_In", "BoolIO", 200007, 0, false, 4},   {1, "Bool_Out", "BoolIO", 200007, 0, true, 4},
        {2, "Int_In", "DintIO", 200008, 1, false, 4},    {3, "Int_Out", "DintIO", 200008, 1, true, 4},
        {4, "Real_In", "RealIO", 200009, 2, false, 9},   {5, "Real_Out", "RealIO", 200009, 2, true, 9},
        {6, "Status", "HwStatus", 200011, 3, false, 7},  {8, "Dword_In", "DwordIO", 200010, 4, false, 4},
        {9, "Dword_Out", "DwordIO", 200010, 4, true, 4},
    };
    pStringHolder name(40);
    for (const Row& r : rows) {
        EXPECT_EQ(HWDataTypeId(r.code), r.id) << r.code;
        EXPECT_EQ(HWDataTypeIndex(r.code), r.index) << r.code;
        EXPECT_EQ(HWIsOutput(r.code), r.output) << r.code;
        EXPECT_EQ(HWDataTypeSizeCode(r.code), r.size) << r.code;
        HWChannelKindName(r.code, name);
        EXPECT_EQ(Text(name), r.kind);
        HWDataTypeName(r.code, name);
        EXPECT_EQ(Text(name), r.type);
    }
}

TEST_F(HWTypesTest, TaskAndUnknownCodesHaveNamesOnly) {
    pStringHolder name(40);
    struct Case {
        int32_t code;
        const char* kind;
        const char* type;
    };
    for (Case c : {Case{7, "Task", "task"}, Case{10, "Undef", "undef"}, Case{-1, "Undef", "undef"}}) {
        EXPECT_FALSE(HWIsOutput(c.code));
        HWChannelKindName(c.code, name);
        EXPECT_EQ(Text(name), c.kind);
        HWDataTypeName(c.code, name);
        EXPECT_EQ(Text(name), c.type);
    }
    pStringHolder small(3); // cut at the string's maximum
    HWChannelKindName(kHWDwordOut, small);
    EXPECT_EQ(Text(small), "Dwo");
}

using HWTypesDeathTest = HWTypesTest;

TEST_F(HWTypesDeathTest, NumberLookupsOfTheTaskAreFatal) {
    EXPECT_EXIT(
        {
            LogToStderr();
            HWDataTypeId(kHWTask);
        },
        testing::ExitedWithCode(2), "Assertion: Undefined hardware datatype !");
    EXPECT_EXIT(
        {
            LogToStderr();
            HWDataTypeSizeCode(12);
        },
        testing::ExitedWithCode(2), "Assertion: A new datatype has been declared, define it in code!");
    EXPECT_EXIT(
        {
            LogToStderr();
            HWDataTypeIndex(kHWTask);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

} // namespace
