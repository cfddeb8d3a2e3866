#include "source/DataLayer/cc_objects/HWUnit/hw_type_identifier.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the bytes it is fed.
class CountingCRC : public CRC {
public:
    uint32_t GetCRC() const override { return count; }
    void Reset() override { count = 0; }
    std::vector<unsigned char> bytes;
    uint32_t count = 0;

protected:
    CRCResult Calculate(const unsigned char* data, uint32_t n) override {
        bytes.insert(bytes.end(), data, data + n);
        count += n;
        return CRC_SUCCESS;
    }
};

GUID Guid(uint32_t data1, uint8_t last) {
    GUID guid{};
    guid.Data1 = data1;
    guid.Data4[7] = last;
    return guid;
}

class HWTypeIdentifierTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitHeap(); }
};

TEST_F(HWTypeIdentifierTest, NumbersDecideWhereGivenAndOrderBeforeGUIDs) {
    HWTypeIdentifier classic(0x2400810u);
    HWTypeIdentifier same(0x2400810u);
    HWTypeIdentifier byGuid(Guid(1, 0));
    EXPECT_TRUE(classic == same);
    EXPECT_FALSE(classic == byGuid);
    EXPECT_TRUE(classic != byGuid);
    EXPECT_TRUE(classic < byGuid);
    EXPECT_FALSE(byGuid < classic);
    EXPECT_TRUE(HWTypeIdentifier(5u) < HWTypeIdentifier(0xFFFFFFFFu));
    EXPECT_FALSE(HWTypeIdentifier(5u) < HWTypeIdentifier(5u));
    // GUIDs compare field by field; the last byte of Data4 decides here.
    EXPECT_TRUE(HWTypeIdentifier(Guid(7, 1)) < HWTypeIdentifier(Guid(7, 2)));
    EXPECT_FALSE(HWTypeIdentifier(Guid(7, 2)) < HWTypeIdentifier(Guid(7, 2)));
    EXPECT_TRUE(HWTypeIdentifier(Guid(7, 2)) == HWTypeIdentifier(Guid(7, 2)));
    EXPECT_TRUE(HWTypeIdentifier().IsEmpty());
    EXPECT_EQ(HWTypeIdentifier(Guid(9, 3)).GetGuidValue(), Guid(9, 3));
}

TEST_F(HWTypeIdentifierTest, TextForms) {
    CString text;
    HWTypeIdentifier controller(0x0F400011u);
    controller.ToString(text, true);
    EXPECT_EQ(text, "F400011");
    controller.ToString(text, false);
    EXPECT_EQ(text, "255852561");
    HWTypeIdentifier(0xFFFFFFFFu).ToString(text, false);
    EXPECT_EQ(text, "4294967295");
    HWTypeIdentifier().ToString(text, true);
    EXPECT_EQ(text, "0");
    GUID guid{0xA1B2C3D4, 0x1111, 0x2222, {0xab, 2, 3, 4, 5, 6, 7, 0xef}};
    HWTypeIdentifier(guid).ToString(text, false);
    EXPECT_EQ(text, "A1B2C3D4-1111-2222-AB02-0304050607EF");
}

TEST_F(HWTypeIdentifierTest, CRCTakesTwentyBytesMostSignificantFirst) {
    CountingCRC crc;
    HWTypeIdentifier(0x01020304u).AddToCRC(crc);
    ASSERT_EQ(crc.count, 20u);
    EXPECT_EQ(crc.bytes[0], 0x01);
    EXPECT_EQ(crc.bytes[3], 0x04);
}

TEST_F(HWTypeIdentifierTest, IdentifiersLiveOnTheTypedHeap) {
    std::unique_ptr<HWTypeIdentifier> id(new HWTypeIdentifier(3u));
    EXPECT_EQ(ElemType(id.get()), vHWTypeIdentifier);
    EXPECT_TRUE(IsControllerTypeCode(0x0F800000));
    EXPECT_FALSE(IsControllerTypeCode(0x0F400013));
}

TEST_F(HWTypeIdentifierTest, NumberAndGUIDTogetherAreFatal) {
    EXPECT_EXIT(HWTypeIdentifier(1u, Guid(1, 1)), testing::ExitedWithCode(2), "");
}

} // namespace
