#include "runtime/system/media/mbr.h"

#include "runtime/system/media/card_image_test_util.h"
#include "runtime/system/media/fat_volume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace card_test;

TEST(MbrTest, ReadsWhatThePartitionToolWrites) {
    CardTempFolder temp;
    std::string image = temp / "card.img";
    MakeSparseFile(image, 64ull << 20);
    Partition(image, 2048, 65536, "e");
    std::string bytes = ReadFileBytes(image);
    MbrTable table;
    ASSERT_TRUE(ReadMbr(reinterpret_cast<const uint8_t*>(bytes.data()), table));
    EXPECT_TRUE(table.entries[0].Used());
    EXPECT_EQ(table.entries[0].type, 0x0E);
    EXPECT_EQ(table.entries[0].firstSector, 2048u);
    EXPECT_EQ(table.entries[0].sectorCount, 65536u);
    EXPECT_FALSE(table.entries[0].active);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(table.entries[static_cast<size_t>(i)].Used());
}

TEST(MbrTest, WrittenTableIsReadByThePartitionToolAndKeepsTheBootCode) {
    CardTempFolder temp;
    std::string image = temp / "card.img";
    MakeSparseFile(image, 9ull << 30);
    uint8_t sector[kCardSectorSize];
    for (uint32_t i = 0; i < kCardSectorSize; ++i)
        sector[i] = static_cast<uint8_t>(i * 7);
    uint8_t bootCode[446];
    std::memcpy(bootCode, sector, sizeof bootCode);

    MbrTable table;
    table.entries[0] = {true, kPartitionFat16, 2048, 3993600};
    // Past cylinder 1023: the address fields carry the largest address.
    table.entries[1] = {false, kPartitionFat32Lba, 16450560, 2048};
    WriteMbr(table, sector);
    EXPECT_EQ(std::memcmp(sector, bootCode, sizeof bootCode), 0);
    const uint8_t firstEntry[16] = {0x80, 0x20, 0x21, 0x00, 0x06, 0xB6, 0x3E, 0xF8,
                                    0x00, 0x08, 0x00, 0x00, 0x00, 0xF0, 0x3C, 0x00};
    EXPECT_EQ(std::memcmp(sector + 446, firstEntry, 16), 0);
    const uint8_t farAddress[3] = {0xFE, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(sector + 446 + 16 + 1, farAddress, 3), 0);
    EXPECT_EQ(std::memcmp(sector + 446 + 16 + 5, farAddress, 3), 0);

    int fd = ::open(image.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(CardWrite(fd, 0, sector, sizeof sector), 0u);
    ::close(fd);
    std::string dump;
    ASSERT_EQ(RunTool("sfdisk -d " + Quote(image), &dump), 0) << dump;
    EXPECT_NE(dump.find("start=        2048, size=     3993600, type=6, bootable"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("start=    16450560, size=        2048, type=c"), std::string::npos) << dump;

    MbrTable back;
    ASSERT_TRUE(ReadMbr(sector, back));
    EXPECT_TRUE(back.entries[0].active);
    EXPECT_EQ(back.entries[1].firstSector, 16450560u);
    EXPECT_FALSE(back.entries[2].Used());
}

TEST(MbrTest, SectorsWithoutATableAreRefused) {
    uint8_t sector[kCardSectorSize] = {};
    MbrTable table;
    EXPECT_FALSE(ReadMbr(sector, table)); // no signature
    sector[510] = 0x55;
    sector[511] = 0xAA;
    EXPECT_TRUE(ReadMbr(sector, table));
    sector[446] = 0x12; // a boot flag that is neither 0 nor 0x80
    EXPECT_FALSE(ReadMbr(sector, table));
}

TEST(MbrTest, CylinderHeadSectorAddresses) {
    struct Case {
        uint32_t sector;
        uint8_t chs[3];
    } cases[] = {
        {0, {0, 1, 0}},
        {62, {0, 63, 0}},
        {63, {1, 1, 0}},
        {2048, {32, 33, 0}},
        {16065, {0, 1, 1}},
        {16450559, {254, 0xFF, 0xFF}},
        {16450560, {0xFE, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        uint8_t chs[3];
        EncodeChs(c.sector, chs);
        EXPECT_EQ(chs[0], c.chs[0]) << c.sector;
        EXPECT_EQ(chs[1], c.chs[1]) << c.sector;
        EXPECT_EQ(chs[2], c.chs[2]) << c.sector;
    }
}
