#include "runtime/system/objects/value_type.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using base_test::Text;

class ValueTypeTest : public testing::Test {
protected:
    // Once per suite: every heap initialisation registers the heap facade again in the process's
    // host-service registry, whose room the whole test executable shares.
    static void SetUpTestSuite() {
        InitHeap();
        InitCodePage(1252);
        InitStrings();
    }
    void SetUp() override { out_ = __NewString(0, 140); }
    void TearDown() override { DeleteString(&out_); }

    TaggedValue Read(uint32_t type, const char* text) {
        pStringHolder s(text);
        TaggedValue value{type, {}};
        value.Value.u = 0xA5A5A5A5u;
        StringToValue(s, &value);
        return value;
    }
    std::string Write(const TaggedValue& value) {
        ValueToString(&value, out_);
        return Text(out_);
    }

    pString out_ = nullptr;
};

TEST_F(ValueTypeTest, NamesAndClasses) {
    const char* expected[] = {
        "undefined",   "bool",     "word", "dword",           "int",       "dint",   "uint",
        "real",        "string",   "task", "Memory Ref",      "Group Ref", "object", "ArrayObject",
        "QueueObject", "duration", "time", "External source", "Default",   "Error",  "AnyType"};
    for (uint32_t code = 0; code <= 20; ++code) {
        ASSERT_NE(ValTypeName(code), nullptr) << code;
        EXPECT_STREQ(ValTypeName(code), expected[code]);
    }
    EXPECT_EQ(ValTypeName(21), nullptr);

    char buffer[64] = {};
    FILE* stream = fmemopen(buffer, sizeof buffer, "w");
    ASSERT_NE(stream, nullptr);
    PrintValTypeName(kValMemoryRef, stream);
    PrintValTypeName(21, stream);
    PrintValTypeName(0xFFFFFFFFu, stream);
    PrintValTypeName(kValBool, stream);
    std::fclose(stream);
    EXPECT_STREQ(buffer, "Memory Refbool");

    for (uint32_t code = 0; code <= 30; ++code) {
        EXPECT_EQ(IsBitValType(code), code >= 1 && code <= 3) << code;
        EXPECT_EQ(IsIntegerValType(code), (code >= 4 && code <= 6) || code == 27) << code;
        EXPECT_EQ(IsNumericValType(code), (code >= 4 && code <= 7) || code == 27) << code;
        EXPECT_EQ(IsRealValType(code), code == 7) << code;
    }
}

TEST_F(ValueTypeTest, TextsReadByTheRecordsType) {
    EXPECT_EQ(Read(kValBool, "TRUE").Value.u, 1u);
    EXPECT_EQ(Read(kValBool, "true").Value.u, 1u);
    EXPECT_EQ(Read(kValBool, "yes").Value.u, 0u);
    EXPECT_EQ(Read(kValBool, "true ").Value.u, 0u);
    EXPECT_EQ(Read(kValBool, "").Value.u, 0u);

    EXPECT_EQ(Read(kValWord, "16#FF").Value.u, 255u);
    EXPECT_EQ(Read(kValDWord, "DWORD#16#FFFFFFFF").Value.u, 0xFFFFFFFFu);
    EXPECT_EQ(Read(kValDWord, "2#1010").Value.u, 10u);
    EXPECT_EQ(Read(kValDWord, "1234").Value.u, 1234u);
    EXPECT_EQ(Read(kValDWord, "16#XYZ").Value.u, 0u) << "not a literal";

    EXPECT_EQ(Read(kValInt, "  -42").Value.i, -42);
    EXPECT_EQ(Read(kValDInt, "2147483647").Value.i, 2147483647);
    EXPECT_EQ(Read(kValUInt, "1_000").Value.i, 1000);
    EXPECT_EQ(Read(kValDInt, "abc").Value.i, 0);

    EXPECT_EQ(Read(kValReal, "2.5").Value.r, 2.5f);
    EXPECT_EQ(Read(kValReal, "-1.5E3").Value.r, -1500.0f);

    // Other types leave the record alone and log the warning.
    testing::internal::CaptureStdout();
    const TaggedValue task = Read(kValTask, "17");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(task.ValType, kValTask);
    EXPECT_EQ(task.Value.u, 0xA5A5A5A5u);
    EXPECT_EQ(log.substr(0, 2), "W ");
    EXPECT_NE(log.find("UTILITIES:StringToValue - ValType of wrong type.\n"), std::string::npos) << log;
}

TEST_F(ValueTypeTest, TextTypesCopyIntoTheRecordsString) {
    pStringHolder text("T#1h2m");
    pString target = __NewString(0, 4);
    TaggedValue duration{kValDuration, {}};
    duration.Value.s = target;
    StringToValue(text, &duration);
    EXPECT_EQ(duration.Value.s, target) << "the record's own string";
    EXPECT_EQ(Text(target), "T#1h") << "cut at its maximum";

    // A record without a string gets one of its own.
    TaggedValue time{kValTime, {}};
    time.Value.s = nullptr;
    StringToValue(text, &time);
    ASSERT_NE(time.Value.s, nullptr);
    EXPECT_EQ(Text(time.Value.s), "T#1h2m");

    TaggedValue str{kValString, {}};
    str.Value.s = nullptr;
    StringToValue(nullptr, &str);
    ASSERT_NE(str.Value.s, nullptr);
    EXPECT_EQ(Text(str.Value.s), "");

    DeleteString(&target);
    DeleteString(&time.Value.s);
    DeleteString(&str.Value.s);
}

TEST_F(ValueTypeTest, RecordsWrittenAsTexts) {
    TaggedValue v{kValBool, {}};
    v.Value.u = 0x100; // only the low byte counts
    EXPECT_EQ(Write(v), "false");
    v.Value.u = 1;
    EXPECT_EQ(Write(v), "true");

    v = {kValWord, {}};
    v.Value.u = 255;
    EXPECT_EQ(Write(v), "16#FF");
    v = {kValDWord, {}};
    v.Value.u = 0xDEADBEEFu;
    EXPECT_EQ(Write(v), "16#DEADBEEF");

    v = {kValDInt, {}};
    v.Value.i = -2147483647 - 1;
    EXPECT_EQ(Write(v), "-2147483648");
    v = {kValUInt, {}};
    v.Value.i = 65535;
    EXPECT_EQ(Write(v), "65535");

    v = {kValReal, {}};
    v.Value.r = 2.5f;
    EXPECT_EQ(Write(v), "2.5");

    pStringHolder quoted("it's");
    v = {kValString, {}};
    v.Value.s = quoted;
    EXPECT_EQ(Write(v), "'its'");
    v.Value.s = nullptr;
    EXPECT_EQ(Write(v), "''");

    pStringHolder stored("TOD#12:00");
    v = {kValTime, {}};
    v.Value.s = stored;
    EXPECT_EQ(Write(v), "TOD#12:00");

    AddTextToStr(out_, "old");
    v = {kValObject, {}};
    EXPECT_EQ(Write(v), "") << "other types leave the string empty";
}

TEST_F(ValueTypeTest, StringLiteralStopsWhenTheStringIsFull) {
    pStringHolder text("abcdef");
    pString small = __NewString(0, 5);
    TaggedValue v{kValString, {}};
    v.Value.s = text;
    ValueToString(&v, small);
    EXPECT_EQ(Text(small), "'abcd");
    DeleteString(&small);
}

TEST_F(ValueTypeTest, TextsRoundTrip) {
    struct Case {
        uint32_t type;
        const char* text;
    } cases[] = {{kValBool, "true"},         {kValBool, "false"},   {kValWord, "16#1234"},
                 {kValDWord, "16#FFFFFFFF"}, {kValInt, "-32768"},   {kValDInt, "123456789"},
                 {kValReal, "0.125"},        {kValReal, "-3.5E+10"}};
    for (const Case& c : cases)
        EXPECT_EQ(Write(Read(c.type, c.text)), c.text);
}

} // namespace
