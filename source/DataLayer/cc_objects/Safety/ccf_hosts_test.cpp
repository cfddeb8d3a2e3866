#include "source/DataLayer/cc_objects/Safety/ccf_hosts.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/system/files/pack_stream.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application's connection record with its tasks and safety-I/O hosts.
class FakeCCFConnection : public ICCFHostsConnection {
public:
    std::string name = "Boiler";
    std::vector<uint32_t> tasks;
    std::vector<SCIOHostGroup> groups;
    CCFHosts* hosts = CreateCCFHosts();

    ~FakeCCFConnection() override {
        delete hosts;
        for (SCIOHostGroup& group : groups)
            for (HWSCIOHostInfo*& host : group.hosts)
                DeleteHWSCIOHostInfo(&host);
    }
    std::string GetApplicationName() override { return name; }
    std::vector<uint32_t> GetTaskIdentities() override { return tasks; }
    const std::vector<SCIOHostGroup>& GetSCIOHostGroups() override { return groups; }
    CCFHosts* GetCCFHosts() override { return hosts; }
};

HWSCIOHostInfo* SafetyHost(uint16_t source, uint16_t destination, uint8_t sil, uint16_t staleLength = 20) {
    HWFParameterBlob* blob = NewHWFParameterBlob(kFParameterBlockSize);
    FParameters record;
    record.sourceAddress = source;
    record.destinationAddress = destination;
    WriteFParameterBlock(record, blob);
    blob->length = staleLength;
    HWSCIOHostInfo* host = NewHWSCIOHostInfo(blob);
    host->applicationSIL = sil;
    return host;
}

std::vector<uint8_t> BlockBytes(const CCFHostsPM* block) {
    return {block->pData, block->pData + block->dataSize};
}

using CCFHostsTest = hw_model_testing::HWModelTest;

// Golden values computed once with a separate implementation of the system's CCITT CRC and the seeds.
const std::vector<uint8_t> kTwoTaskBlock = {0x00, 0x01, 0x00, 0x01, 0x02, 0x05, 0x7A, 0x45, 0x6E, 0x82, 0x60,
                                            0xB8, 0x02, 0xE2, 0xC9, 0xC4, 0x87, 0x80, 0x29, 0x7F, 0xB6};

TEST_F(CCFHostsTest, PacksThePerTaskCRCsOfTheSafetyConnections) {
    FakeCCFConnection connection;
    connection.tasks = {5, 258};
    connection.groups.push_back({5, {SafetyHost(0x1234, 0x0056, 3, 19), SafetyHost(0, 0x10, 3)}});
    connection.groups.push_back({258, {}});
    connection.groups.push_back({9, {SafetyHost(1, 2, 3)}}); // no such task

    ASSERT_EQ(CCFHosts::CalculateCRCs(&connection), 0);
    // The host without valid addresses adds nothing but still counts.
    EXPECT_EQ(connection.hosts->m_pCCFHostsTav->m_SIL3Count, 2);
    ASSERT_NE(connection.hosts->m_pCCFHostsPM, nullptr);
    EXPECT_EQ(BlockBytes(connection.hosts->m_pCCFHostsPM), kTwoTaskBlock);

    CRC_CCITT crc;
    crc.Reset();
    EXPECT_EQ(CCFHosts::AddToConnectionCRC(&connection, crc), CRC_SUCCESS);
    EXPECT_EQ(crc.GetCRC(), 0x99F8u);
}

TEST_F(CCFHostsTest, AnApplicationWithoutTasksGivesTheBareBlock) {
    FakeCCFConnection connection;
    CRC_CCITT crc;
    crc.Reset();
    // No block yet: the contribution makes one.
    EXPECT_EQ(CCFHosts::AddToConnectionCRC(&connection, crc), CRC_SUCCESS);
    ASSERT_NE(connection.hosts->m_pCCFHostsPM, nullptr);
    EXPECT_EQ(BlockBytes(connection.hosts->m_pCCFHostsPM),
              (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x01, 0x00, 0x23, 0x3D}));

    connection.name.clear();
    connection.tasks = {1};
    EXPECT_EQ(CCFHosts::CalculateCRCs(&connection), 0);
    EXPECT_TRUE(connection.hosts->m_pCCFHostsTav->m_TaskInfoList.empty());

    FakeCCFConnection without;
    delete without.hosts;
    without.hosts = nullptr;
    EXPECT_EQ(CCFHosts::CalculateCRCs(&without), 2);
    EXPECT_EQ(CCFHosts::AddToConnectionCRC(&without, crc), CRC_NIL_ARGUMENT);
}

TEST_F(CCFHostsTest, TheBlockSurvivesPackingAndATruncatedStreamGivesNothing) {
    FakeCCFConnection connection;
    connection.tasks = {5, 258};
    connection.groups.push_back({5, {SafetyHost(0x1234, 0x0056, 3), SafetyHost(0, 0x10, 3)}});
    ASSERT_EQ(CCFHosts::CalculateCRCs(&connection), 0);

    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    CCFHosts::ObjectOperation(&connection.hosts, kOpPack, seq, &status);
    ASSERT_EQ(status, 0u);
    EndByteSeqWrite(seq, false);
    std::vector<uint8_t> packed(4 + kTwoTaskBlock.size());
    GetBytes(seq, packed.data(), static_cast<uint32_t>(packed.size()), &status);
    ReleaseByteSeq(&seq);
    ASSERT_EQ(status, 0u);
    std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x15};
    expected.insert(expected.end(), kTwoTaskBlock.begin(), kTwoTaskBlock.end());
    EXPECT_EQ(packed, expected);

    for (size_t keep : {packed.size(), packed.size() - 1, size_t{3}}) {
        SCOPED_TRACE(keep);
        NewByteSeq(&seq, &ok);
        status = 0;
        PutBytes(seq, packed.data(), static_cast<uint32_t>(keep), &status);
        EndByteSeqWrite(seq, false);
        CCFHosts* unpacked = nullptr;
        CCFHosts::ObjectOperation(&unpacked, kOpUnpack, seq, &status);
        ReleaseByteSeq(&seq);
        if (keep == packed.size()) {
            ASSERT_EQ(status, 0u);
            ASSERT_NE(unpacked, nullptr);
            EXPECT_EQ(BlockBytes(unpacked->m_pCCFHostsPM), BlockBytes(connection.hosts->m_pCCFHostsPM));
            delete unpacked;
        } else {
            EXPECT_NE(status, 0u);
            EXPECT_EQ(unpacked, nullptr);
        }
    }
}

TEST_F(CCFHostsTest, AnEmptyUnpackedBlockAddsNothing) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    const uint8_t zeroSize[4] = {};
    PutBytes(seq, zeroSize, 4, &status);
    EndByteSeqWrite(seq, false);
    CCFHosts* unpacked = nullptr;
    CCFHosts::ObjectOperation(&unpacked, kOpUnpack, seq, &status);
    ReleaseByteSeq(&seq);
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(unpacked->m_pCCFHostsPM->dataSize, 0u);
    EXPECT_EQ(unpacked->m_pCCFHostsPM->pData, nullptr);
    CRC_CCITT crc;
    EXPECT_EQ(unpacked->m_pCCFHostsPM->AddToCRC(crc), CRC_NIL_ARGUMENT);
    delete unpacked;
}

} // namespace

namespace {

TEST(CCFHostsNames, TheApplicationIsTheDomainIdentifierAfterItsTenthCharacter) {
    const struct {
        std::string text;
        uint8_t length;
        std::string application;
    } cases[] = {
        {"Controller1Boiler", 17, "1Boiler"},
        {"Ctrl_00001Boiler_Feed_Water_Pump", 32, "Boiler_Feed_Water_Pump"},
        {"Ctrl_00001", 10, ""},
        {"Ctrl", 4, ""},
        {"", 0, ""},
        {"Ctrl_00001Boiler_Feed_Water_Pump", 200, "Boiler_Feed_Water_Pump"}, // a length past 32 reads 32
    };
    for (const auto& c : cases) {
        uint8_t identifier[34] = {};
        identifier[0] = c.length;
        c.text.copy(reinterpret_cast<char*>(identifier + 1), 32);
        EXPECT_EQ(CCFHostsTav::ExtractAppName(identifier), c.application) << c.text;
    }
}

} // namespace
