#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

class TaggedValueTest : public testing::Test {
protected:
    static void SetUpTestSuite() { hwd_test::InitModules(); }

    static TaggedValue Real(float r) {
        TaggedValue v{};
        v.ValType = kValReal;
        v.Value.r = r;
        return v;
    }
    static TaggedValue Text(uint32_t tag, const char* text) {
        TaggedValue v{};
        v.ValType = tag;
        v.Value.s = text != nullptr ? __CreateString(0, text) : nullptr;
        return v;
    }
    static TaggedValue Word(uint32_t tag, uint32_t u) {
        TaggedValue v{};
        v.ValType = tag;
        v.Value.u = u;
        return v;
    }
};

TEST_F(TaggedValueTest, NamesMapToNumbersExactly) {
    struct Case {
        const char* name;
        uint32_t number;
        bool found;
    } cases[] = {
        {"UndefType", 0, true},      {"BoolType", 1, true},
        {"StringType", 8, true},     {"TimeType", 16, true},
        {"AnyType", 20, true},       {"POUInstRefType", 25, true},
        {"AmbiguousType", 30, true}, {"ambiguoustype", 30, false},
        {"IntType ", 30, false},     {"", 30, false},
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(DataTypeFromName(c.name, found), c.number) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(TaggedValueTest, CopyOwnsItsTextAndClearFreesIt) {
    TaggedValue source = Text(kValString, "motor");
    TaggedValue copy{};
    CopyTaggedValue(&source, &copy);
    ASSERT_NE(copy.Value.s, source.Value.s);
    ClearTaggedValue(&source);
    EXPECT_EQ(source.ValType, kValUndefined);
    EXPECT_EQ(source.Value.u, 0u);
    EXPECT_STREQ(StringCharacters(copy.Value.s), "motor");
    EXPECT_GT(TaggedValuePayloadSize(&copy), 5u);

    FreeTaggedValuePayload(&copy);
    EXPECT_EQ(copy.ValType, kValString);
    EXPECT_EQ(copy.Value.s, nullptr);
    EXPECT_EQ(TaggedValuePayloadSize(&copy), 0u);

    TaggedValue nilText = Text(kValDuration, nullptr);
    CopyTaggedValue(&nilText, &copy);
    EXPECT_EQ(copy.ValType, kValDuration);
    EXPECT_EQ(copy.Value.s, nullptr);
}

TEST_F(TaggedValueTest, EqualityFollowsTheTag) {
    float next = std::nextafter(1.0f, 2.0f);
    float nan = std::numeric_limits<float>::quiet_NaN();
    TaggedValue boolA = Word(kValBool, 0xAAAA01);
    TaggedValue boolB = Word(kValBool, 0x555501);
    TaggedValue textA = Text(kValString, "Pump");
    TaggedValue textB = Text(kValString, "Pump");
    TaggedValue textC = Text(kValString, "pump");
    TaggedValue nilText = Text(kValString, nullptr);
    struct Case {
        const char* what;
        TaggedValue a;
        TaggedValue b;
        bool equal;
    } cases[] = {
        {"undefined", Word(kValUndefined, 1), Word(kValUndefined, 2), true},
        {"bool, first byte only", boolA, boolB, true},
        {"bool differs", Word(kValBool, 0), Word(kValBool, 1), false},
        {"int", Word(kValInt, 5), Word(kValInt, 5), true},
        {"word and dword", Word(kValWord, 5), Word(kValDWord, 5), false},
        {"zero and minus zero", Real(0.0f), Real(-0.0f), true},
        {"NaN", Real(nan), Real(nan), false},
        {"next single", Real(1.0f), Real(next), false},
        {"texts", textA, textB, true},
        {"texts by case", textA, textC, false},
        {"nil texts", nilText, nilText, true},
        {"nil and text", nilText, textA, false},
        {"task", Word(kValTask, 0), Word(kValTask, 0), false},
        {"queue object", Word(kValQueueObject, 1), Word(kValQueueObject, 1), false},
        {"beyond the value tags", Word(20, 0), Word(20, 0), false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(TaggedValuesEqual(&c.a, &c.b), c.equal) << c.what;
        EXPECT_EQ(TaggedValueTypesEqual(&c.a, &c.b), c.a.ValType == c.b.ValType) << c.what;
    }
    for (TaggedValue* v : {&textA, &textB, &textC})
        ClearTaggedValue(v);
}

TEST_F(TaggedValueTest, InitialisationSetsTheDefaultPayloadOfTheTag) {
    struct Case {
        uint32_t tag;
        uint32_t expected; // payload afterwards, starting from 0xFFFFFFFF
    } cases[] = {
        {kValBool, 0xFFFFFF00},
        {kValInt, 0},
        {kValReal, 0},
        {kValMemoryRef, 0},
        {kValObject, 0},
        {17, 0},
        {20, 0},
        {21, 0},
        {24, 0},
        {32, 0},
        {kValTask, 0xFFFFFFFF},
        {18, 0xFFFFFFFF},
        {22, 0xFFFFFFFF},
        {30, 0xFFFFFFFF},
        {33, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        TaggedValue v = Word(99, 0xFFFFFFFF);
        InitTaggedValue(c.tag, &v);
        EXPECT_EQ(v.ValType, c.tag);
        EXPECT_EQ(v.Value.u, c.expected) << c.tag;
    }
    TaggedValue v = Word(99, 0xFFFFFFFF);
    InitTaggedValue(kValUndefined, &v);
    EXPECT_TRUE(TaggedValuesEqual(&v, &UndefinedTaggedValue));
    EXPECT_EQ(v.Value.u, 0u);
    InitTaggedValue(kValTime, &v);
    EXPECT_EQ(v.Value.s, EmptyPString);
    // The shared empty string is not the value's to free.
    ClearTaggedValue(&v);
    EXPECT_NE(EmptyPString, nullptr);
    EXPECT_EQ(ElemStatus(EmptyPString), 0);
}

TEST_F(TaggedValueTest, IntegerValuesOnlyForTheIntegerTags) {
    TaggedValue v{};
    MakeIntegerTaggedValue(kValDInt, -7, &v);
    EXPECT_EQ(v.Value.i, -7);
    MakeIntegerTaggedValue(kValReal, 12345, &v);
    EXPECT_EQ(v.ValType, kValReal);
    EXPECT_EQ(v.Value.u, 0u);
    TaggedValue cleared = Word(kValInt, 9);
    ClearTaggedValue(&cleared);
    EXPECT_EQ(cleared.ValType, 0u);
    EXPECT_EQ(cleared.Value.u, 0u);
}

TEST_F(TaggedValueTest, ClassesAndObjectCompatibility) {
    EXPECT_EQ(DataTypeClass(kValUndefined), 0);
    EXPECT_EQ(DataTypeClass(kValDuration), 2);
    EXPECT_EQ(DataTypeClass(kValTime), 2);
    EXPECT_EQ(DataTypeClass(kValAnyType), 3);
    EXPECT_EQ(DataTypeClass(kValString), 1);
    EXPECT_EQ(DataTypeClass(kValAmbiguous), 1);
    EXPECT_TRUE(AreCompatibleObjectTypes(kValObject, kValArrayObject));
    EXPECT_TRUE(AreCompatibleObjectTypes(kValQueueObject, kValObject));
    EXPECT_FALSE(AreCompatibleObjectTypes(kValObject, kValObject));
    EXPECT_FALSE(AreCompatibleObjectTypes(kValArrayObject, kValQueueObject));
    EXPECT_EQ(UndefinedWord, 0xFFFFFFFFu);
}

} // namespace
