#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

namespace {

class GUIDTupleTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(GUIDTupleTest, NewTuplesHaveFreshGUIDsAndNoNameVariable) {
    GUIDTuple* a = CreateGUIDTuple(nullptr);
    GUIDTuple* b = CreateGUIDTuple("Unit");
    EXPECT_EQ(ElemType(a), vGUIDAndNameTuple);
    EXPECT_NE(GUIDTupleToGUID(a), GUID_NULL);
    EXPECT_FALSE(GUIDsEqual(a, b));
    EXPECT_EQ(a->Off, 0xFFFF);
    EXPECT_EQ(a->Name, nullptr);
    EXPECT_STREQ(StringTextPtr(b->Name), "Unit");

    SetGUIDFromGUID(b, GUIDTupleToGUID(a));
    EXPECT_TRUE(GUIDsEqual(a, b));
    DisposeGUIDTuple(&a);
    DisposeGUIDTuple(&b);
    EXPECT_EQ(a, nullptr);
    DisposeGUIDTuple(&a); // nothing for none
}

TEST_F(GUIDTupleTest, TheNameTakesPartInTheCRC) {
    GUIDTuple* plain = CreateGUIDTuple(nullptr);
    GUIDTuple* named = CreateGUIDTuple("x");
    SetGUIDFromGUID(named, GUIDTupleToGUID(plain));
    CRC_CCITT withoutName, withName;
    EXPECT_EQ(plain->AddToCRC(withoutName), CRC_SUCCESS);
    EXPECT_EQ(named->AddToCRC(withName), CRC_SUCCESS);
    EXPECT_NE(withoutName.GetCRC(), withName.GetCRC());
    DisposeGUIDTuple(&plain);
    DisposeGUIDTuple(&named);
}

} // namespace
