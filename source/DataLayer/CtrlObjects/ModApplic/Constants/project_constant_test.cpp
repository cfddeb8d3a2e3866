#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProjectConstants : public project_constants_test::ConstantTreeFixture {
protected:
    ProjectConstants() {
        lib1 = AddLibrary("L1");
        lib2 = AddLibrary("L2");
    }

    static pString Text(const char* text) { return __CreateString(0, text); }
    static std::vector<std::string> ChildNames(const IProjectConstant* group) {
        std::vector<std::string> names;
        for (void* e = group->FirstChild(); e != nullptr; e = SuccElem(e)) {
            CString name;
            static_cast<IProjectConstant*>(static_cast<HeapObj*>(e))->GetNameText(name);
            names.push_back(name.str());
        }
        return names;
    }
    IProjectConstant* Find(const char* path) const {
        pString p = Text(path);
        IProjectConstant* found = root->FindByPath(p);
        DeleteString(&p);
        return found;
    }

    LibraryUnit* lib1;
    LibraryUnit* lib2;
};

TEST_F(ProjectConstants, ChildrenStandInNaturalOrderAndPathsFindThem) {
    for (const char* name : {"x10", "x9", "X2"})
        root->CreateChild(CString(name));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"X2", "x9", "x10"}));

    IProjectConstant* group = root->CreateChild(CString("  Plant "));
    IProjectConstant* speed = group->CreateChild(CString("Speed"));
    EXPECT_TRUE(group->IsGroup());
    EXPECT_FALSE(speed->IsGroup());
    EXPECT_EQ(Find("plant.SPEED"), speed);
    EXPECT_EQ(Find("x9"), root->FindChild(Id("x9")));
    EXPECT_EQ(Find(""), nullptr);
    EXPECT_EQ(Find("x9.y"), nullptr); // x9 holds no children
    EXPECT_EQ(Find("Plant.Missing"), nullptr);
    CString full;
    speed->GetFullNameText(full);
    EXPECT_EQ(full.str(), "Plant.Speed");

    IProjectConstant* doomed = speed;
    group->DeleteChild(doomed);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(group->IsGroup()); // an emptied group is a constant again
}

TEST_F(ProjectConstants, TheEffectiveValueFollowsOverridesAndAgreeingDefaults) {
    struct Case {
        const char* name;
        const char* default1;
        const char* default2;
        const char* overrideText;
        const char* overrideType;
        uint32_t tag;
        int32_t integer;
    } const cases[] = {
        {"same number twice", "5", "05", nullptr, nullptr, kValInt, 5},
        {"defaults disagree", "5", "6", nullptr, nullptr, kValUndefined, 0},
        {"override wins", "5", "6", "7", "int", kValInt, 7},
        {"override of another type", "5", "5", "7", "real", kValUndefined, 0},
        {"override only", nullptr, nullptr, "40000", "dint", kValDInt, 40000},
        {"out of the type's range", "70000", nullptr, nullptr, nullptr, kValDInt, 70000},
        {"neither", nullptr, nullptr, nullptr, nullptr, kValUndefined, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IProjectConstant* constant = root->CreateChild(CString(c.name));
        if (c.default1 != nullptr)
            Default(constant, lib1, c.default1, "int");
        if (c.default2 != nullptr)
            Default(constant, lib2, c.default2, "int");
        if (c.overrideText != nullptr)
            Override(constant, c.overrideText, c.overrideType);
        TaggedValue value;
        constant->GetValue(value);
        EXPECT_EQ(value.ValType, c.tag);
        if (c.tag != kValUndefined) {
            EXPECT_EQ(value.Value.i, c.integer);
        }
    }
}

TEST_F(ProjectConstants, AStringDefaultKeepsItsTextAndARealTakesAnInteger) {
    IProjectConstant* text = root->CreateChild(CString("Text"));
    Default(text, lib1, "'a quote'", "string");
    IProjectConstant* real = root->CreateChild(CString("Gain"));
    Default(real, lib1, "3", "real");
    TaggedValue value;
    text->GetValue(value);
    ASSERT_EQ(value.ValType, kValString);
    EXPECT_EQ(std::string(StringTextPtr(value.Value.s), StringLength(value.Value.s)), "a quote");
    real->GetValue(value);
    ASSERT_EQ(value.ValType, kValReal);
    EXPECT_FLOAT_EQ(value.Value.r, 3.0f);
}

TEST_F(ProjectConstants, ResetAndLibraryRemovalKeepWhatOthersStillSupply) {
    IProjectConstant* group = root->CreateChild(CString("G"));
    IProjectConstant* own = group->CreateChild(CString("OwnOnly"));
    Override(own, "1", "int");
    IProjectConstant* shared = root->CreateChild(CString("Shared"));
    Default(shared, lib1, "1", "int");
    Default(shared, lib2, "1", "int");
    IProjectConstant* overridden = root->CreateChild(CString("Overridden"));
    Default(overridden, lib1, "1", "int");
    Override(overridden, "2", "int");

    root->RemoveLibrary(lib1);
    EXPECT_EQ(root->FindChild(Id("Shared")), shared); // lib2 still supplies it
    EXPECT_EQ(shared->GetLibraryValueCount(), 1);
    EXPECT_EQ(root->FindChild(Id("Overridden")), overridden); // the override keeps it
    EXPECT_EQ(overridden->GetLibraryValueCount(), 0);

    root->ResetValues(nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Shared"})); // the project's own are gone
}

TEST_F(ProjectConstants, ResetKeepsDefaultsAndDropsOverrides) {
    IProjectConstant* c = root->CreateChild(CString("C"));
    Default(c, lib1, "1", "int");
    Override(c, "9", "int");
    root->ResetValues(nullptr);
    EXPECT_EQ(c->GetOverrideValue(), nullptr);
    TaggedValue value;
    c->GetValue(value);
    EXPECT_EQ(value.Value.i, 1);
}

TEST_F(ProjectConstants, ChangeTimeWithoutOverrideIsTheFirstDefaultsTime) {
    IProjectConstant* c = root->CreateChild(CString("C"));
    Default(c, lib2, "1", "int");
    Default(c, lib1, "1", "int");
    const TimeValue t1{100, 5}, t2{200, 6};
    c->SetChangeTime(t1, lib1);
    c->SetChangeTime(t2, lib2);
    EXPECT_EQ(c->GetChangeTime(nullptr), t1); // L1 orders first
    EXPECT_EQ(c->GetChangeTime(lib2), t2);
    Override(c, "2", "int");
    const TimeValue own{300, 7};
    c->SetChangeTime(own, nullptr);
    EXPECT_EQ(c->GetChangeTime(nullptr), own);
}

TEST_F(ProjectConstants, MergesBuildOneTreeFromLibrariesAndOverrides) {
    auto* fromLib = new ProjectConstant("");
    IProjectConstant* g = fromLib->CreateChild(CString("Plant"));
    IProjectConstant* speed = g->CreateChild(CString("Speed"));
    Default(speed, lib1, "10", "int");
    speed->SetChangeTime(TimeValue{7, 7}, lib1);
    root->MergeLibraryValues(fromLib, lib1);
    delete fromLib;

    auto* overrides = new ProjectConstant("");
    IProjectConstant* og = overrides->CreateChild(CString("Plant"));
    Override(og->CreateChild(CString("Speed")), "12", "int");
    Override(og->CreateChild(CString("Extra")), "'x'", "string");
    root->MergeOverrides(overrides);
    delete overrides;

    IProjectConstant* merged = Find("Plant.Speed");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetChangeTime(lib1), (TimeValue{7, 7}));
    TaggedValue value;
    merged->GetValue(value);
    EXPECT_EQ(value.Value.i, 12);
    EXPECT_EQ(ChildNames(root->FindChild(Id("Plant"))), (std::vector<std::string>{"Extra", "Speed"}));
    EXPECT_EQ(root->FindFirstOverridden(), root->FindChild(Id("Plant"))->FindChild(Id("Extra")));
    EXPECT_EQ(root->FindFirstWithLibraryValue(lib1), merged);
    EXPECT_FALSE(root->HasNoLibraryValues());
    root->Printout();

    root->ResetValues(lib1);
    EXPECT_TRUE(root->HasNoLibraryValues());
    EXPECT_EQ(Find("Plant.Speed"), merged); // still overridden
}

// A constant's text is read by the model's value parser, the one that reads initial values and
// connections: the cases where a parser of the constants' own once disagreed with it are here.
TEST(ProjectConstantLiterals, TextsParseToTheirTags) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t tag;
        uint32_t bits;
    } const cases[] = {
        {"42", true, kValDInt, 42},
        {" -7 ", true, kValDInt, static_cast<uint32_t>(-7)},
        {"16#FF", true, kValDInt, 255},
        {"1.5", true, kValReal, 0},
        {"-2.5e3", true, kValReal, 0},
        {"true", true, kValBool, 0},
        {"OFF", true, kValBool, 0},
        {"BOOL#on", true, kValBool, 0},
        {"WORD#65535", true, kValWord, 65535},
        {"WORD#65536", false, 0, 0},
        {"DWORD#16#FFFFFFFF", true, kValDWord, 0xFFFFFFFF},
        {"DWORD#16#1FFFFFFFF", false, 0, 0},
        {"'abc'", true, kValString, 0},
        {"'a'b'", false, 0, 0},
        {"'open", false, 0, 0},
        {"", false, 0, 0},
        {"abc", false, 0, 0},
        {"1 2", false, 0, 0},
        {"nan", false, 0, 0},
        {"T#garbage", false, 0, 0},
        {"T#5s", true, kValDuration, 0},
        {"TIME#5s", true, kValDuration, 0},
        {"DT#2026-01-02-03:04:05.006", true, kValTime, 0},
        {"DATE_AND_TIME#2026-01-02-03:04:05.006", true, kValTime, 0},
        {"BOOL#2", false, 0, 0},
        {"DINT#5", false, 0, 0},
        // Integers keep every bit: past a double integer's range as a double word, or not at all.
        {"2147483647", true, kValDInt, 0x7FFFFFFF},
        {"4294967295", true, kValDWord, 0xFFFFFFFF},
        {"-2147483648", true, kValDInt, 0x80000000},
        {"4294967296", false, 0, 0},
        {"-2147483649", false, 0, 0},
        {"99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TaggedValue value;
        EXPECT_EQ(ParseConstantValue(CString(c.text), &value), c.ok);
        EXPECT_EQ(value.ValType, c.tag);
        if (c.ok && c.tag != kValBool && c.tag != kValReal && c.tag < kValString) {
            EXPECT_EQ(value.Value.u, c.bits);
        }
        ClearTaggedValue(&value);
    }
}

TEST_F(ProjectConstants, AnUnsignedNumberPastTheDoubleIntegerRangeIsADoubleWordOnly) {
    IProjectConstant* mask = root->CreateChild(CString("Mask"));
    Default(mask, lib1, "4294967295", "dword");
    IProjectConstant* count = root->CreateChild(CString("Count"));
    Default(count, lib1, "4294967295", "dint");
    TaggedValue value;
    mask->GetValue(value);
    EXPECT_EQ(value.ValType, kValDWord);
    EXPECT_EQ(value.Value.u, 0xFFFFFFFFu);
    TaggedValue wrapped{kValDWord, {}};
    wrapped.Value.u = 0xFFFFFFFFu;
    EXPECT_FALSE(ConvertValueToType(kValDInt, &wrapped)) << "no double integer -1 from it";
    count->GetValue(value);
    EXPECT_NE(value.ValType, kValDInt);
}

TEST(ProjectConstantLiterals, ADoubleIntegerConvertsOnlyWithinTheTargetRange) {
    struct Case {
        uint32_t tag;
        int32_t integer;
        bool ok;
    } const cases[] = {
        {kValInt, 32767, true},  {kValInt, 32768, false}, {kValInt, -32768, true}, {kValUInt, -1, false},
        {kValUInt, 65535, true}, {kValBool, 1, true},     {kValBool, 2, false},    {kValWord, 65536, false},
        {kValDWord, -1, true},   {kValReal, 3, true},     {kValString, 3, false},  {kValAnyType, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.integer);
        TaggedValue value{kValDInt, {}};
        value.Value.i = c.integer;
        EXPECT_EQ(ConvertValueToType(c.tag, &value), c.ok);
        EXPECT_EQ(value.ValType, c.ok && c.tag != kValAnyType ? c.tag : kValDInt);
    }
}

} // namespace
