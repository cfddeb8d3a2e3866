#include "source/DataLayer/cc_objects/Safety/safety_object_operations.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SafetyObjectOperationsTest : public hw_model_testing::HWModelTest {
protected:
    static void SetUpTestSuite() {
        HWModelTest::SetUpTestSuite();
        InitSafetyObjectOperations();
    }
};

HWSCIOHostInfo* SampleHost() {
    HWFParameterBlob* blob = NewHWFParameterBlob(kFParameterBlockSize);
    for (uint8_t i = 0; i < kFParameterBlockSize; ++i)
        blob->bytes[i] = i;
    HWSCIOHostInfo* host = NewHWSCIOHostInfo(blob);
    host->address->Push(1);
    host->address->Push(0x0203);
    const char name[] = "Host";
    host->hostIdentifier[0] = 4;
    std::memcpy(host->hostIdentifier + 1, name, 4);
    host->applicationSIL = 3;
    for (uint16_t i = 0; i < 6; ++i)
        host->words[i] = static_cast<uint16_t>(0x0100 * i + 1);
    return host;
}

// The first size bytes of the packed record.
std::vector<uint8_t> Pack(HWSCIOHostInfo* host, uint32_t version, size_t size) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    SetByteSeqVersion(seq, version);
    uint32_t status = 0;
    PackUnpackObjectRef(reinterpret_cast<void**>(&host), kOpPack, seq, &status);
    EXPECT_EQ(status, 0u);
    EndByteSeqWrite(seq, false);
    std::vector<uint8_t> bytes(size);
    GetBytes(seq, bytes.data(), static_cast<uint32_t>(size), &status);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(PackStreamHasBytes(seq, 1));
    ReleaseByteSeq(&seq);
    return bytes;
}

HWSCIOHostInfo* Unpack(const std::string& bytes, uint32_t version, uint32_t& status) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    SetByteSeqVersion(seq, version);
    status = 0;
    PutBytes(seq, bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
    EndByteSeqWrite(seq, false);
    void* host = nullptr;
    PackUnpackObjectRef(&host, kOpUnpack, seq, &status);
    ReleaseByteSeq(&seq);
    return static_cast<HWSCIOHostInfo*>(host);
}

std::vector<uint8_t> Golden(bool withSIL) {
    // Host code, blob code, count 20 and the bytes, address 1.515, "Host", the SIL from 7471 on, six words.
    std::vector<uint8_t> bytes = {0xB1, 0xB2, 0x14};
    for (uint8_t i = 0; i < 20; ++i)
        bytes.push_back(i);
    for (uint8_t b : {0x00, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 0x48, 0x6F, 0x73, 0x74}) // "Host"
        bytes.push_back(b);
    if (withSIL)
        bytes.push_back(0x03);
    for (uint8_t b : {0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04, 0x01, 0x05, 0x01})
        bytes.push_back(b);
    return bytes;
}

TEST_F(SafetyObjectOperationsTest, TheHostRecordPacksWithTheSILFromFormat7471) {
    HWSCIOHostInfo* host = SampleHost();
    for (uint32_t version : {7470u, 7471u, 7480u}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> packed = Pack(host, version, Golden(version >= 7471).size());
        EXPECT_EQ(packed, Golden(version >= 7471));

        uint32_t status = 1;
        HWSCIOHostInfo* back = Unpack(std::string(packed.begin(), packed.end()), version, status);
        ASSERT_EQ(status, 0u);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->fParameterBlob, nullptr);
        EXPECT_EQ(back->fParameterBlob->length, kFParameterBlockSize);
        EXPECT_EQ(std::memcmp(back->fParameterBlob->bytes, host->fParameterBlob->bytes, kFParameterBlockSize),
                  0);
        EXPECT_EQ(back->address->ToString(), "1.515");
        EXPECT_EQ(std::memcmp(back->hostIdentifier, host->hostIdentifier, sizeof host->hostIdentifier), 0);
        // An older stream has no SIL: it reads as 0.
        EXPECT_EQ(back->applicationSIL, version >= 7471 ? 3 : 0);
        EXPECT_EQ(std::memcmp(back->words, host->words, sizeof host->words), 0);
        void* ref = back;
        uint32_t deleted = 0;
        ObjectOperation(&ref, 21, &deleted, nullptr);
        EXPECT_EQ(ref, nullptr);
    }
    DeleteHWSCIOHostInfo(&host);
}

TEST_F(SafetyObjectOperationsTest, DisposingARecordTakesItsContentsWithIt) {
    for (int32_t operation : {21, kOpDispose}) {
        void* host = SampleHost();
        uint32_t status = 0;
        ObjectOperation(&host, operation, &status, nullptr);
        EXPECT_EQ(host, nullptr) << operation;
        void* blob = NewHWFParameterBlob(kFParameterBlockSize);
        ObjectOperation(&blob, operation, &status, nullptr);
        EXPECT_EQ(blob, nullptr) << operation;
    }
}

TEST_F(SafetyObjectOperationsTest, DamagedStreamsAreRefused) {
    const std::vector<uint8_t> golden = Golden(true);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string longName(golden.begin(), golden.end());
    longName[29] = 33; // identifier length past the record's buffer
    std::string hugeBlob(golden.begin(), golden.end());
    hugeBlob[2] = static_cast<char>(0xFF); // a count far beyond the stream
    const Case cases[] = {
        {"cut in the blob", std::string(golden.begin(), golden.begin() + 10)},
        {"cut in the words", std::string(golden.begin(), golden.end() - 1)},
        {"long identifier", longName},
        {"huge blob", hugeBlob},
        {"another record for the block", std::string(1, char(0xB1)) + std::string(1, char(0xB1)) +
                                             std::string(golden.begin() + 2, golden.end())},
    };
    for (const Case& c : cases) {
        uint32_t status = 0;
        HWSCIOHostInfo* host = Unpack(c.bytes, 7471, status);
        EXPECT_NE(status, 0u) << c.what;
        if (host != nullptr)
            DeleteHWSCIOHostInfo(&host);
    }
}

TEST_F(SafetyObjectOperationsTest, FuzzedStreamsUnpackOrFail) {
    const std::vector<uint8_t> golden = Golden(true);
    platform::os::testing::MutationFuzzer fuzzer({std::string(golden.begin(), golden.end())});
    fuzzer.MaxSize(256).Run([](std::string_view input) {
        // The stream starts with a host record; what it holds is the mutants' part.
        std::string bytes(input);
        if (!bytes.empty())
            bytes[0] = static_cast<char>(0xB1);
        uint32_t status = 0;
        HWSCIOHostInfo* host = Unpack(bytes, 7471, status);
        if (host != nullptr) {
            EXPECT_LE(host->hostIdentifier[0], 32);
            EXPECT_LE(host->address->Length(), CHWAddress::kMaxLevels);
            DeleteHWSCIOHostInfo(&host);
        }
    });
}

} // namespace
