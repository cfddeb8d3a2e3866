#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using pou_test::Id;

namespace {

TEST(IdentEqual, CaseAndQuotedNames) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool exact;
    } cases[] = {
        {"MOTOR", "Motor", true, false}, {"Motor", "Motor", true, true},  {"Motor", "Motor2", false, false},
        {"'a b'", "'a b'", true, true},  {"'a b'", "'A B'", true, false}, {"'a b'", "'a c'", false, false},
        {"'a b'", "'a'", false, false},  {"'a'", "a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentEqual(Id(c.a), Id(c.b)), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(IdentEqualExact(Id(c.a), Id(c.b)), c.exact) << c.a << " / " << c.b;
        if (c.equal) {
            EXPECT_EQ(IdentFoldKey(Id(c.a)), IdentFoldKey(Id(c.b)));
        }
    }
}

TEST(IdentEqual, QuotedNameStopsAtClosingApostrophe) {
    char a[kIdentLength];
    char b[kIdentLength];
    TextToIdent(a, "'x'y");
    TextToIdent(b, "'X'z");
    EXPECT_TRUE(IdentEqual(a, b));
    EXPECT_FALSE(IdentEqualExact(a, b));
}

TEST(IdentEqual, InstanceReferencesCompareTheirFourWords) {
    auto* a = static_cast<uint32_t*>(NewElem(0, 16, 1, vInstanceRef));
    auto* b = static_cast<uint32_t*>(NewElem(0, 16, 1, vInstanceRef));
    auto* other = static_cast<uint32_t*>(NewElem(0, 16, 1, vIdent));
    for (int word = 0; word < 4; ++word)
        a[word] = b[word] = 7 + word;
    EXPECT_TRUE(InstanceRefEqual(a, b));
    b[2] = 1;
    EXPECT_FALSE(InstanceRefEqual(a, b));
    EXPECT_FALSE(InstanceRefEqual(a, other));
    EXPECT_FALSE(InstanceRefEqual(a, nullptr));
    FreeElem(reinterpret_cast<void**>(&a));
    FreeElem(reinterpret_cast<void**>(&b));
    FreeElem(reinterpret_cast<void**>(&other));
}

class TypeDefsTest : public ::testing::Test {
protected:
    ~TypeDefsTest() override { delete defs; }
    ObjType* Add(ObjType* type) {
        defs->Insert(type);
        return type;
    }
    TypeDefs* defs = new TypeDefs(nullptr);
};

TEST_F(TypeDefsTest, InsertSortsByKindAndFindsByName) {
    ObjType* valve = Add(new StructType(Id("Valve")));
    ObjType* motor = Add(new ReusableModType(Id("Motor")));
    ObjType* pid = Add(new FBType(Id("PID")));
    ObjType* sum = Add(new FuncType(Id("Sum")));
    EXPECT_EQ(defs->FirstOfKind(kIdClassData), valve);
    EXPECT_EQ(defs->FirstOfKind(kIdClassCM), motor);
    EXPECT_EQ(defs->FindObjType(Id("VALVE"), kIdClassData), valve);
    EXPECT_EQ(defs->FindObjType(Id("valve"), kIdClassCM), nullptr);
    EXPECT_EQ(defs->FindObjType(Id("pid"), kIdClassFB), pid);
    EXPECT_EQ(defs->FindTypeByText("  sum "), nullptr) << "the text is not trimmed";
    EXPECT_EQ(defs->FindTypeByText("sum"), sum);
    EXPECT_EQ(defs->FindTypeByText("Valve"), nullptr) << "data types are not searched by text";
}

TEST(TypeDefsDeathTest, WrongIdClassIsFatal) {
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1); // the session log goes where the death assertion looks
            TypeDefs defs(nullptr);
            defs.FirstOfKind(6);
        },
        "Wrong IdClass");
}

TEST_F(TypeDefsTest, DuplicateNamesGiveFirstInListOrderThenTheNext) {
    ObjType* first = Add(new FBType(Id("Twin")));
    Add(new FBType(Id("Other")));
    ObjType* second = Add(new FBType(Id("TWIN")));
    EXPECT_EQ(defs->FindObjType(Id("twin"), kIdClassFB), first);
    EXPECT_EQ(defs->FindNextByName(Id("twin")), second);
    EXPECT_EQ(defs->FindNextByName(Id("twin")), nullptr);
    // The first one moved to the end of its list: the other is now first.
    Add(first);
    EXPECT_EQ(defs->FindObjType(Id("twin"), kIdClassFB), second);
    defs->ResetCursor(kIdClassFB);
    EXPECT_EQ(defs->FindNextByName(Id("twin")), second);
}

TEST_F(TypeDefsTest, RenamedDeletedAndMovedTypesLeaveTheIndex) {
    ObjType* a = Add(new FBType(Id("A")));
    ObjType* b = Add(new FBType(Id("B")));
    a->SetIdent(Id("C"));
    EXPECT_EQ(defs->FindObjType(Id("A"), kIdClassFB), nullptr);
    EXPECT_EQ(defs->FindObjType(Id("c"), kIdClassFB), a);
    // The cursor stands on b; deleting b moves it on instead of leaving it dangling.
    delete b;
    EXPECT_EQ(defs->FindObjType(Id("B"), kIdClassFB), nullptr);
    EXPECT_EQ(defs->FindNextByName(Id("B")), nullptr);
    TypeDefs other(nullptr);
    other.Insert(a);
    EXPECT_EQ(defs->FindObjType(Id("C"), kIdClassFB), nullptr);
    EXPECT_EQ(other.FindObjType(Id("C"), kIdClassFB), a);
    EXPECT_EQ(defs->FirstOfKind(kIdClassFB), nullptr);
}

// However the type under the search cursor leaves, the search goes on with the next of the name.
TEST(TypeDefsCursor, ASearchGoesOnPastATypeThatLeaves) {
    struct Row {
        const char* label;
        void (*leave)(ObjType* type, TypeDefs* other);
    };
    const Row rows[] = {
        {"deleted", [](ObjType* type, TypeDefs*) { delete type; }},
        {"taken out of its list, then deleted",
         [](ObjType* type, TypeDefs*) {
             TakeOut(type);
             delete type;
         }},
        {"moved to another container", [](ObjType* type, TypeDefs* other) { other->Insert(type); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TypeDefs defs(nullptr);
        TypeDefs other(nullptr);
        auto* first = new FBType(Id("Twin"));
        auto* between = new FBType(Id("Other"));
        auto* second = new FBType(Id("TWIN"));
        defs.Insert(first);
        defs.Insert(between);
        defs.Insert(second);
        ASSERT_EQ(defs.FindObjType(Id("twin"), kIdClassFB), first);
        row.leave(between, &other);
        EXPECT_EQ(defs.FindNextByName(Id("twin")), second);
        EXPECT_EQ(defs.FindNextByName(Id("twin")), nullptr);
    }
}

TEST_F(TypeDefsTest, TheLastHitAndTheTypeAfterItMayBothLeave) {
    ObjType* first = Add(new FBType(Id("Twin")));
    ObjType* between = Add(new FBType(Id("Other")));
    Add(new FBType(Id("Third")));
    ObjType* second = Add(new FBType(Id("TWIN")));
    ASSERT_EQ(defs->FindObjType(Id("twin"), kIdClassFB), first);
    delete first;
    TakeOut(between);
    delete between;
    EXPECT_EQ(defs->FindNextByName(Id("twin")), second);
}

TEST_F(TypeDefsTest, ACursorAtTheStartStaysThereWhenTheFirstTypeIsTakenOut) {
    ObjType* first = Add(new FBType(Id("First")));
    ObjType* next = Add(new FBType(Id("Next")));
    defs->ResetCursor(kIdClassFB);
    TakeOut(first);
    delete first;
    EXPECT_EQ(defs->FindNextByName(Id("next")), next);
}

TEST_F(TypeDefsTest, CopyClonesEveryTypeIntoTheNewContainer) {
    Add(new StructType(Id("S")));
    Add(new FBType(Id("F")));
    TypeDefs copy(*defs, nullptr);
    ObjType* clone = copy.FindObjType(Id("S"), kIdClassData);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, defs->FindObjType(Id("S"), kIdClassData));
    EXPECT_EQ(clone->GetContainer(), &copy);
    EXPECT_NE(copy.FindObjType(Id("F"), kIdClassFB), nullptr);
}

} // namespace
