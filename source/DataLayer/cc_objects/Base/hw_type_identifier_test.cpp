#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/cc_objects/Base/base_test_support.h"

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

using cc_objects_testing::Bytes;

class HWTypeIdentifierTest : public testing::Test {
protected:
    static void SetUpTestSuite() { cc_objects_testing::InitRecords(); }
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

// A GUID identifier adds a zero number, then Data1, Data2 and Data3 most significant byte first, then
// the bytes of Data4 in order.
TEST_F(HWTypeIdentifierTest, CRCOfAGUIDIdentifierTakesItsFieldsMostSignificantFirst) {
    GUID guid{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F}};
    CountingCRC bytes;
    EXPECT_EQ(HWTypeIdentifier(guid).AddToCRC(bytes), CRC_SUCCESS);
    EXPECT_EQ(bytes.bytes,
              (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                          0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F}));
    CRC_CCITT crc;
    crc.Reset();
    EXPECT_EQ(HWTypeIdentifier(guid).AddToCRC(crc), CRC_SUCCESS);
    EXPECT_EQ(crc.GetCRC(), 0xB52Cu) << "the CCITT sum of the twenty bytes above";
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

TEST_F(HWTypeIdentifierTest, TextIntoCountedStringsAndNewBuffers) {
    pString text = __NewString(0, 40);
    AddTextToStr(text, "Type ");
    HWTypeIdentifier(0x0F400011u).ToString(text, true);
    EXPECT_STREQ(StringTextPtr(text), "Type F400011");
    DeleteString(&text);
    // A short string takes what fits.
    pString shortText = __NewString(0, 4);
    HWTypeIdentifier(255852561u).ToString(shortText, false);
    EXPECT_STREQ(StringTextPtr(shortText), "2558");
    DeleteString(&shortText);

    GUID guid{0xA1B2C3D4, 0x1111, 0x2222, {0xab, 2, 3, 4, 5, 6, 7, 0xef}};
    std::unique_ptr<char[]> buffer(HWTypeIdentifier(guid).ToString(true));
    EXPECT_STREQ(buffer.get(), "A1B2C3D4-1111-2222-AB02-0304050607EF");
}

TEST_F(HWTypeIdentifierTest, XMLCarriesTheNumberOnly) {
    XMLTextWriter writer;
    HWTypeIdentifier(37761800u).WriteXML(writer);
    HWTypeIdentifier(Guid(5, 5)).WriteXML(writer);
    EXPECT_EQ(writer.GetText(), "<HWTypeIdentifier TypeID=\"37761800\"/><HWTypeIdentifier TypeID=\"0\"/>");
}

TEST_F(HWTypeIdentifierTest, EveryAddedValueIsTracedWithItsName) {
    cc_objects_testing::RecordingCRC crc;
    GUID guid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    auto lines = cc_objects_testing::LogLines([&] { HWTypeIdentifier(guid).AddToCRC(crc); });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "UINT32 0x00000000 (\"static_cast<unsigned int>(m_Int)\") CRC=4");
    EXPECT_EQ(lines[1], "UINT32 0x11223344 (\"static_cast<unsigned int>(m_GUID.Data1)\") CRC=8");
    EXPECT_EQ(lines[2], "UINT16 0x5566 (\"m_GUID.Data2\") CRC=10");
    EXPECT_EQ(lines[3], "UINT16 0x7788 (\"m_GUID.Data3\") CRC=12");
    EXPECT_EQ(lines[4], "char[]  0x01  0x02  0x03  0x04  0x05  0x06  0x07  0x08   (\"m_GUID.Data4\") CRC=20");
    // Without the switch nothing is written.
    EXPECT_TRUE(cc_objects_testing::LogLines([&] { HWTypeIdentifier(7u).AddToCRC(crc); }, false).empty());
}

TEST_F(HWTypeIdentifierTest, AFailingFirstValueEndsTheContribution) {
    cc_objects_testing::RecordingCRC crc;
    crc.failAfter = 0;
    crc.failNext = CRC_NIL_DATA;
    EXPECT_EQ(HWTypeIdentifier(9u).AddToCRC(crc), CRC_NIL_DATA);
    EXPECT_EQ(crc.bytes.size(), 4u);
}

TEST_F(HWTypeIdentifierTest, PackedAsCodeNumberAndGuidAndReadBack) {
    GUID guid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (HWTypeIdentifier* original : {new HWTypeIdentifier(0x0F500000u), new HWTypeIdentifier(guid)}) {
        const Bytes bytes = cc_objects_testing::Packed([&](pByteSeq seq, uint32_t* status) {
            PackUnpackHWTypeIdentifier(&original, kOpPack, seq, status);
        });
        ASSERT_EQ(bytes.size(), 1u + 4u + 16u);
        EXPECT_EQ(bytes[0], PackCodeOfType(vHWTypeIdentifier));
        EXPECT_EQ(bytes[1], original->GetIntValue() >> 24);
        EXPECT_EQ(bytes[5], original->GetGuidValue().Data1 >> 24);

        HWTypeIdentifier* read = nullptr;
        EXPECT_EQ(cc_objects_testing::Unpacked(bytes,
                                               [&](pByteSeq seq, uint32_t* status) {
                                                   PackUnpackHWTypeIdentifier(&read, kOpUnpack, seq, status);
                                               }),
                  kPackOk);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(ElemType(read), vHWTypeIdentifier);
        EXPECT_EQ(read->GetIntValue(), original->GetIntValue());
        EXPECT_EQ(read->GetGuidValue(), original->GetGuidValue());
        delete read;
        delete original;
    }
}

TEST_F(HWTypeIdentifierTest, NoIdentifierIsOneZeroByteAndUnpacksToNull) {
    HWTypeIdentifier* none = nullptr;
    const Bytes bytes = cc_objects_testing::Packed(
        [&](pByteSeq seq, uint32_t* status) { PackUnpackHWTypeIdentifier(&none, kOpPack, seq, status); });
    EXPECT_EQ(bytes, Bytes{0});
    HWTypeIdentifier* read = new HWTypeIdentifier(1u);
    HWTypeIdentifier* keep = read;
    EXPECT_EQ(cc_objects_testing::Unpacked(bytes,
                                           [&](pByteSeq seq, uint32_t* status) {
                                               PackUnpackHWTypeIdentifier(&read, kOpUnpack, seq, status);
                                           }),
              kPackOk);
    EXPECT_EQ(read, nullptr);
    delete keep;
}

TEST_F(HWTypeIdentifierTest, DamagedStreamsGiveAStatusAndNoIdentifier) {
    const uint8_t code = PackCodeOfType(vHWTypeIdentifier);
    const struct {
        Bytes bytes;
        uint32_t status;
    } cases[] = {
        {{code, 0, 0, 0}, kPackTruncated},
        {{code, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kPackCorrupt}, // number and GUID
        {{0xFE}, kPackCorrupt},
    };
    for (const auto& c : cases) {
        HWTypeIdentifier* read = nullptr;
        EXPECT_EQ(cc_objects_testing::Unpacked(c.bytes,
                                               [&](pByteSeq seq, uint32_t* status) {
                                                   PackUnpackHWTypeIdentifier(&read, kOpUnpack, seq, status);
                                               }),
                  c.status);
        EXPECT_EQ(read, nullptr);
    }
}

} // namespace
