#include "source/DataLayer/cc_objects/Base/hw_attribute.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Base/base_test_support.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Base/record_accessors.h"
#include "source/DataLayer/cc_objects/Base/signal_ack_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

namespace {

using cc_objects_testing::Bytes;
using cc_objects_testing::RecordingCRC;

class HWRecordsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { cc_objects_testing::InitRecords(); }
};

Bytes PackRef(void* object) {
    return cc_objects_testing::Packed(
        [&](pByteSeq seq, uint32_t* status) { PackUnpackObjectRef(&object, kOpPack, seq, status); });
}

// The object the bytes unpack to (null when none), with the status.
void* UnpackRef(const Bytes& bytes, uint32_t* status) {
    void* object = nullptr;
    *status = cc_objects_testing::Unpacked(
        bytes, [&](pByteSeq seq, uint32_t* st) { PackUnpackObjectRef(&object, kOpUnpack, seq, st); });
    return object;
}

TEST_F(HWRecordsTest, ADefaultAttributeAddsRangeDecimalsAndDirection) {
    HWAttribute attribute;
    RecordingCRC crc;
    EXPECT_EQ(attribute.AddToCRC(crc), CRC_SUCCESS);
    EXPECT_EQ(crc.bytes, (Bytes{0x42, 0xC8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(attribute.GetUnit(), "");
}

TEST_F(HWRecordsTest, TheUnitStringIsAddedOnlyWhenThereIsOne) {
    HWAttribute empty(10.0f, -10.0f, 2, "", true);
    RecordingCRC withEmpty;
    empty.AddToCRC(withEmpty);
    // The empty unit adds its maximum (0) as four bytes and no characters.
    EXPECT_EQ(withEmpty.bytes.size(), 4u + 4u + 4u + 4u + 1u);
    EXPECT_EQ(withEmpty.bytes.back(), 1);

    HWAttribute named(10.0f, -10.0f, 2, "bar", false);
    RecordingCRC withUnit;
    named.AddToCRC(withUnit);
    EXPECT_EQ(withUnit.bytes.size(), 4u + 4u + 4u + 4u + 3u + 1u);
    EXPECT_EQ(named.GetUnit(), "bar");

    HWAttribute copied(named);
    EXPECT_EQ(copied.GetUnit(), "bar");
    EXPECT_NE(copied.m_Unit, named.m_Unit);
    HWAttribute copiedWithout{HWAttribute()};
    RecordingCRC without;
    copiedWithout.AddToCRC(without);
    EXPECT_EQ(without.bytes.size(), 13u);
}

TEST_F(HWRecordsTest, AttributeTraceLinesFollowEachValueAndAFailureStops) {
    HWAttribute attribute(50.0f, 0.0f, 3, "", false);
    RecordingCRC crc;
    auto lines = cc_objects_testing::LogLines([&] { attribute.AddToCRC(crc); });
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "float   5.000000e+01 (\"m_Max\") CRC=4");
    EXPECT_EQ(lines[1], ""); // the float line ends in a newline of its own
    EXPECT_EQ(lines[4], "INT32 0x00000003 (\"m_Fraction\") CRC=12");
    EXPECT_EQ(lines.back(), "bool    false      (\"m_Reversed\") CRC=17");

    RecordingCRC failing;
    failing.failAfter = 1;
    failing.failNext = CRC_NIL_DATA;
    lines = cc_objects_testing::LogLines([&] { EXPECT_EQ(attribute.AddToCRC(failing), CRC_NIL_DATA); });
    EXPECT_EQ(failing.bytes.size(), 8u);
    EXPECT_EQ(lines[2], "float   0.000000e+00 (\"m_Min\") CRC=8"); // traced although it failed
}

TEST_F(HWRecordsTest, AttributesPackTheirFieldsInOrderAndUnpackToEqualOnes) {
    auto* attribute = new HWAttribute(12.5f, -3.0f, 4, "mA", true);
    const Bytes bytes = PackRef(attribute);
    ASSERT_GE(bytes.size(), 1u + 12u);
    EXPECT_EQ(bytes[0], PackCodeOfType(vHWAttribute));
    EXPECT_EQ((Bytes{bytes.begin() + 1, bytes.begin() + 13}),
              (Bytes{0x41, 0x48, 0, 0, 0xC0, 0x40, 0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(bytes.back(), 1);

    uint32_t status = 0;
    auto* read = static_cast<HWAttribute*>(UnpackRef(bytes, &status));
    ASSERT_EQ(status, kPackOk);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ElemType(read), vHWAttribute);
    EXPECT_EQ(read->GetMax(), 12.5f);
    EXPECT_EQ(read->GetMin(), -3.0f);
    EXPECT_EQ(read->GetFraction(), 4);
    EXPECT_EQ(read->GetUnit(), "mA");
    EXPECT_TRUE(read->IsReversed());

    // Releasing deletes the unit string only.
    void* ref = read;
    uint32_t st = 0;
    ObjectOperation(&ref, kOpDispose, &st, nullptr);
    EXPECT_EQ(read->m_Unit, nullptr);
    delete read;
    delete attribute;
}

TEST_F(HWRecordsTest, AcknowledgeGroupsAddAndPackBothFields) {
    SignalAckGroup group(5, 12);
    RecordingCRC crc;
    auto lines = cc_objects_testing::LogLines([&] { EXPECT_EQ(group.AddToCRC(crc), CRC_SUCCESS); });
    EXPECT_EQ(crc.bytes, (Bytes{0, 0, 0, 5, 0, 0, 0, 0x0C}));
    EXPECT_EQ(lines, (std::vector<std::string>{"UINT32 0x00000005 (\"m_groupID\") CRC=4",
                                               "UINT32 0x0000000c (\"m_size\") CRC=8"}));

    auto* stored = new SignalAckGroup(group);
    const Bytes bytes = PackRef(stored);
    EXPECT_EQ(bytes, (Bytes{PackCodeOfType(vSignalAckGroup), 0, 0, 0, 5, 0, 0, 0, 0x0C}));
    uint32_t status = 0;
    auto* read = static_cast<SignalAckGroup*>(UnpackRef(bytes, &status));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_groupID, 5u);
    EXPECT_EQ(read->m_size, 12u);
    delete read;
    delete stored;

    void* none = nullptr;
    uint32_t st = 0;
    SignalAckGroupObjectOperation(&none, kOpPack, &st, nullptr);
    EXPECT_EQ(st, 15u);
}

TEST_F(HWRecordsTest, OnlineTableIndexFormatsByVersion) {
    for (uint32_t version : {0u, 4900u, 7204u, 7460u, 7461u, 7462u})
        EXPECT_TRUE(UsesOnlineTableIndex(version)) << version;
    for (uint32_t version : {4901u, 7203u, 7205u, 7459u, 7463u, 0xFFFFFFFFu})
        EXPECT_FALSE(UsesOnlineTableIndex(version)) << version;
}

TEST_F(HWRecordsTest, RecordWordsAreZeroForANullRecord) {
    const uint32_t record[3] = {7, 8, 9};
    EXPECT_EQ(DerefOrNull(record), 7u);
    EXPECT_EQ(GetSecondWordOrZero(record), 8u);
    EXPECT_EQ(GetThirdWordOrZero(record), 9u);
    EXPECT_EQ(DerefOrNull(nullptr), 0u);
    EXPECT_EQ(GetSecondWordOrZero(nullptr), 0u);
    EXPECT_EQ(GetThirdWordOrZero(nullptr), 0u);
}

// Packed records come from compiled configurations on disk: any damage gives a status, never a crash
// or an object that breaks its own rules.
TEST_F(HWRecordsTest, FuzzedRecordStreams) {
    auto* attribute = new HWAttribute(1.0f, 2.0f, 3, "unit", true);
    auto* group = new SignalAckGroup(1, 2);
    GUID guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    auto* id = new HWTypeIdentifier(guid);
    std::vector<std::string> seeds;
    for (void* object : std::initializer_list<void*>{attribute, group, id}) {
        const Bytes bytes = PackRef(object);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    delete attribute;
    delete group;
    delete id;
    platform::os::testing::MutationFuzzer fuzzer(seeds);
    const uint8_t codes[] = {PackCodeOfType(vHWAttribute), PackCodeOfType(vSignalAckGroup),
                             PackCodeOfType(vHWTypeIdentifier)};
    const size_t runs =
        fuzzer.MaxSize(256).Budget(std::chrono::milliseconds(1000)).Run([&](std::string_view input) {
            // Codes of other records belong to their own drivers.
            if (input.empty() ||
                std::find(std::begin(codes), std::end(codes), uint8_t(input[0])) == std::end(codes))
                return;
            uint32_t status = 0;
            void* object = UnpackRef(Bytes(input.begin(), input.end()), &status);
            if (object == nullptr)
                return;
            switch (ElemType(object)) {
            case vHWAttribute: {
                auto* read = static_cast<HWAttribute*>(object);
                RecordingCRC crc;
                read->AddToCRC(crc);
                read->GetUnit();
                delete read;
                break;
            }
            case vSignalAckGroup:
                delete static_cast<SignalAckGroup*>(object);
                break;
            case vHWTypeIdentifier: {
                auto* read = static_cast<HWTypeIdentifier*>(object);
                delete new HWTypeIdentifier(*read); // the copy asserts the identifier's rule
                delete read;
                break;
            }
            default:
                ADD_FAILURE() << "unexpected element type " << ElemType(object);
            }
        });
    EXPECT_GT(runs, seeds.size());
}

} // namespace
