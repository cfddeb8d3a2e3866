#include "runtime/system/media/fat_volume.h"

#include "runtime/system/media/card_image_test_util.h"
#include "runtime/system/media/mbr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace card_test;
namespace os = platform::os;

namespace {

// Bytes that differ from cluster to cluster, so that a mixed-up chain shows.
std::string Pattern(size_t size, uint8_t seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + seed + i / 2048) & 0xFF);
    return s;
}

class FatVolumeTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // A sparse image of the size, open for reading and writing.
    void MakeImage(uint64_t bytes) {
        image_ = temp_ / "card.img";
        MakeSparseFile(image_, bytes);
        size_ = bytes;
        fd_ = ::open(image_.c_str(), O_RDWR);
        ASSERT_GE(fd_, 0);
    }

    // A FAT16 volume of our own over the whole image.
    std::unique_ptr<FatVolume> Fat16(uint64_t bytes) {
        MakeImage(bytes);
        uint8_t type = 0;
        EXPECT_EQ(FormatFat16(fd_, 0, static_cast<uint32_t>(bytes / 512), 0, "VexonM", 0x12345678, type), 0u);
        return OpenVolume();
    }

    std::unique_ptr<FatVolume> OpenVolume(uint64_t offset = 0) {
        std::unique_ptr<FatVolume> volume;
        EXPECT_EQ(FatVolume::Open(fd_, offset, size_ - offset, volume), 0u);
        return volume;
    }

    CardTempFolder temp_;
    std::string image_;
    uint64_t size_ = 0;
    int fd_ = -1;
};

} // namespace

TEST_F(FatVolumeTest, FormattedVolumesAreWhatTheFatToolsExpect) {
    struct Case {
        uint64_t bytes;
        uint32_t sectorsPerCluster;
        uint8_t partitionType;
    } cases[] = {
        {16ull << 20, 4, kPartitionFat16Small},
        {64ull << 20, 4, kPartitionFat16},
        {600ull << 20, 32, kPartitionFat16},
        {1950ull << 20, 64, kPartitionFat16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        MakeImage(c.bytes);
        uint8_t type = 0;
        ASSERT_EQ(FormatFat16(fd_, 0, static_cast<uint32_t>(c.bytes / 512), 0, "VexonM", 0xCAFE0001, type),
                  0u);
        EXPECT_EQ(type, c.partitionType);
        ExpectCleanFat(image_, 0, c.bytes);

        std::string info;
        ASSERT_EQ(RunTool("minfo -i " + MtoolsImage(image_, 0) + " ::", &info), 0) << info;
        EXPECT_NE(info.find("cluster size: " + std::to_string(c.sectorsPerCluster) + " sectors"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("max available root directory slots: 512"), std::string::npos) << info;
        EXPECT_NE(info.find("serial number: CAFE0001"), std::string::npos) << info;
        std::string label;
        RunTool("mlabel -s -i " + MtoolsImage(image_, 0) + " ::", &label);
        EXPECT_NE(label.find("Volume label is VEXONM"), std::string::npos) << label;

        std::unique_ptr<FatVolume> volume = OpenVolume();
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->FatBits(), 16);
        EXPECT_EQ(volume->ClusterBytes(), c.sectorsPerCluster * 512);
        EXPECT_EQ(volume->FreeBytes(), volume->TotalBytes());
        EXPECT_EQ(volume->Label(), "VEXONM");
        ::close(fd_);
        fd_ = -1;
        fs::remove(image_);
    }
}

TEST_F(FatVolumeTest, VolumesFat16CannotHoldAreRefusedBeforeAnythingIsWritten) {
    MakeImage(1 << 20);
    uint8_t type = 0;
    EXPECT_EQ(FormatFat16(fd_, 0, 8399, 0, "X", 1, type), os::kErrorInvalidParameter);
    EXPECT_EQ(FormatFat16(fd_, 0, 8388608, 0, "X", 1, type), os::kErrorInvalidParameter);
    EXPECT_EQ(FormatFat16(fd_, 0, 65536, 0, "TWELVE CHARS", 1, type), os::kErrorInvalidParameter);
    EXPECT_EQ(FormatFat16(fd_, 0, 65536, 0, "A:B", 1, type), os::kErrorInvalidParameter);
    EXPECT_EQ(ReadFileBytes(image_), std::string(1 << 20, '\0'));
}

TEST_F(FatVolumeTest, FilesKeepTheirNamesAndContents) {
    std::unique_ptr<FatVolume> volume = Fat16(32ull << 20);
    ASSERT_TRUE(volume);
    struct File {
        const char* name;
        std::string data;
    } files[] = {
        {"Boot860.exe", Pattern(5000, 1)},
        {"cfup860.bin", Pattern(2048, 2)},
        {"content.txt", "0x2061 File=FW_2061.bin\r\n0x2061 HI File=FW_2061_HI.bin\r\n"},
        {"FW_2061_with_a_long_firmware_name.bin", Pattern(70000, 3)},
        {"FW_2061_with_a_long_firmware_name.old", Pattern(10, 4)},
        {"README", "plain"},
        {"empty.dat", ""},
    };
    for (const File& f : files)
        ASSERT_EQ(volume->WriteFile(f.name, f.data), 0u) << f.name;

    std::string listing = MtoolsList(image_, 0);
    for (const File& f : files) {
        EXPECT_NE(listing.find(std::string("::/") + f.name + "\n"), std::string::npos) << listing;
        EXPECT_EQ(MtoolsRead(image_, 0, f.name), f.data) << f.name;
    }
    ExpectCleanFat(image_, 0, size_);

    // Found without regard to case; short aliases are names too.
    std::string data;
    EXPECT_EQ(volume->ReadFile("BOOT860.EXE", 100000, data), 0u);
    EXPECT_EQ(data, files[0].data);
    EXPECT_EQ(volume->ReadFile("FW_206~1.BIN", 16, data), 0u);
    EXPECT_EQ(data, files[3].data.substr(0, 16));
    EXPECT_EQ(volume->ReadFile("missing.txt", 16, data), os::kErrorFileNotFound);

    // Replacing keeps one file of the name, in the new spelling, and gives back the old clusters.
    uint64_t freeBefore = volume->FreeBytes();
    ASSERT_EQ(volume->WriteFile("BOOT860.EXE", Pattern(100, 9)), 0u);
    EXPECT_EQ(volume->FreeBytes(), freeBefore + 2 * volume->ClusterBytes());
    listing = MtoolsList(image_, 0);
    EXPECT_EQ(listing.find("Boot860.exe"), std::string::npos) << listing;
    EXPECT_NE(listing.find("::/BOOT860.EXE\n"), std::string::npos) << listing;
    EXPECT_EQ(MtoolsRead(image_, 0, "boot860.exe"), Pattern(100, 9));
    ExpectCleanFat(image_, 0, size_);

    // What was written reads back the same through a new look at the volume.
    std::unique_ptr<FatVolume> again = OpenVolume();
    std::vector<FatVolume::Entry> entries;
    ASSERT_EQ(again->List(entries), 0u);
    ASSERT_EQ(entries.size(), std::size(files));
    EXPECT_EQ(again->ReadFile("fw_2061_with_a_long_firmware_name.BIN", 1 << 20, data), 0u);
    EXPECT_EQ(data, files[3].data);
}

TEST_F(FatVolumeTest, WritingAtTheStartKeepsTheRestAndGrowsTheFile) {
    std::unique_ptr<FatVolume> volume = Fat16(16ull << 20); // clusters of 2048 bytes
    ASSERT_TRUE(volume);
    std::string text = Pattern(3000, 5);
    ASSERT_EQ(volume->WriteFile("content.txt", text), 0u);

    ASSERT_EQ(volume->WriteAt("CONTENT.TXT", 0, "0x2061 File=FW_1.bin\r\n"), 0u);
    std::string expected = "0x2061 File=FW_1.bin\r\n" + text.substr(22);
    EXPECT_EQ(MtoolsRead(image_, 0, "content.txt"), expected);

    // Across the end: the file gets another cluster and its new size.
    std::string tail = Pattern(4000, 6);
    ASSERT_EQ(volume->WriteAt("content.txt", 2500, tail), 0u);
    expected = expected.substr(0, 2500) + tail;
    EXPECT_EQ(MtoolsRead(image_, 0, "content.txt"), expected);
    ExpectCleanFat(image_, 0, size_);

    // An empty file gets its first cluster.
    ASSERT_EQ(volume->WriteFile("empty", ""), 0u);
    ASSERT_EQ(volume->WriteAt("empty", 0, "abc"), 0u);
    EXPECT_EQ(MtoolsRead(image_, 0, "empty"), "abc");
    EXPECT_EQ(volume->WriteAt("empty", 10, "gap"), os::kErrorInvalidParameter);
    EXPECT_EQ(volume->WriteAt("none", 0, "x"), os::kErrorFileNotFound);
    ExpectCleanFat(image_, 0, size_);
}

TEST_F(FatVolumeTest, Fat32RootFolderGrowsAcrossClusters) {
    MakeImage(40ull << 20);
    std::string out;
    ASSERT_EQ(RunTool("mkfs.fat -F 32 -s 1 -S 512 -n CARD " + Quote(image_), &out), 0) << out;
    std::unique_ptr<FatVolume> volume = OpenVolume();
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->FatBits(), 32);
    uint64_t freeBefore = volume->FreeBytes();

    // Three entries each for these names: a 512-byte root cluster holds 16.
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(volume->WriteFile("FW_firmware_file_" + std::to_string(i) + ".bin",
                                    Pattern(700 + i, static_cast<uint8_t>(i))),
                  0u)
            << i;
    EXPECT_LT(volume->FreeBytes(), freeBefore);
    std::string listing = MtoolsList(image_, 0);
    for (int i = 0; i < 12; ++i) {
        std::string name = "FW_firmware_file_" + std::to_string(i) + ".bin";
        EXPECT_NE(listing.find("::/" + name + "\n"), std::string::npos) << listing;
        EXPECT_EQ(MtoolsRead(image_, 0, name), Pattern(700 + i, static_cast<uint8_t>(i))) << name;
    }
    ExpectCleanFat(image_, 0, size_);
    std::unique_ptr<FatVolume> again = OpenVolume();
    std::string data;
    EXPECT_EQ(again->ReadFile("fw_firmware_file_11.bin", 10000, data), 0u);
    EXPECT_EQ(data, Pattern(711, 11));
}

TEST_F(FatVolumeTest, AFullVolumeKeepsTheFileThatWasToBeReplaced) {
    std::unique_ptr<FatVolume> volume = Fat16(5ull << 20);
    ASSERT_TRUE(volume);
    std::string old = Pattern(3000, 7);
    ASSERT_EQ(volume->WriteFile("Boot44x.exe", old), 0u);
    uint64_t freeBytes = volume->FreeBytes();
    EXPECT_EQ(volume->WriteFile("Boot44x.exe", std::string(static_cast<size_t>(freeBytes) + 1, 'x')),
              os::kErrorDiskFull);
    EXPECT_EQ(volume->FreeBytes(), freeBytes);
    EXPECT_EQ(MtoolsRead(image_, 0, "Boot44x.exe"), old);
    ExpectCleanFat(image_, 0, size_);

    // Exactly what is free still fits.
    ASSERT_EQ(volume->WriteFile("fill.bin", std::string(static_cast<size_t>(freeBytes), 'y')), 0u);
    EXPECT_EQ(volume->FreeBytes(), 0u);
    EXPECT_EQ(volume->WriteFile("more.bin", "z"), os::kErrorDiskFull);
    ExpectCleanFat(image_, 0, size_);
}

TEST_F(FatVolumeTest, TheFixedRootFolderRefusesTheFileItCannotHold) {
    std::unique_ptr<FatVolume> volume = Fat16(16ull << 20);
    ASSERT_TRUE(volume);
    // 512 entries, one of them the label: 511 short names fit.
    int written = 0;
    for (; written < 600; ++written) {
        WinError e = volume->WriteFile("F" + std::to_string(written), "");
        if (e != 0) {
            EXPECT_EQ(e, os::kErrorDiskFull);
            break;
        }
    }
    EXPECT_EQ(written, 511);
    ExpectCleanFat(image_, 0, size_);
}

TEST_F(FatVolumeTest, BadNamesAreRefused) {
    std::unique_ptr<FatVolume> volume = Fat16(16ull << 20);
    ASSERT_TRUE(volume);
    for (const char* name :
         {"", "a/b", "a\\b", "what?", "star*", "colon:", "dot.", "space ", ".", "..", "caf\xe9.txt", "tab\t"})
        EXPECT_EQ(volume->WriteFile(name, "x"), os::kErrorInvalidName) << name;
    EXPECT_EQ(volume->WriteFile(std::string(256, 'n'), "x"), os::kErrorInvalidName);
    EXPECT_EQ(volume->WriteFile(std::string(255, 'n'), "x"), 0u);
    std::vector<FatVolume::Entry> entries;
    ASSERT_EQ(volume->List(entries), 0u);
    EXPECT_EQ(entries.size(), 1u);
    ExpectCleanFat(image_, 0, size_);
}

TEST_F(FatVolumeTest, DamagedAndForeignVolumesAreRefused) {
    MakeImage(16ull << 20);
    std::unique_ptr<FatVolume> volume;
    // No file system at all.
    EXPECT_EQ(FatVolume::Open(fd_, 0, size_, volume), os::kErrorNotSupported);
    // FAT12.
    std::string out;
    ASSERT_EQ(RunTool("mkfs.fat -F 12 " + Quote(image_), &out), 0) << out;
    EXPECT_EQ(FatVolume::Open(fd_, 0, size_, volume), os::kErrorNotSupported);
    // A volume that claims more than its partition.
    uint8_t type = 0;
    ASSERT_EQ(FormatFat16(fd_, 0, static_cast<uint32_t>(size_ / 512), 0, "", 1, type), 0u);
    EXPECT_EQ(FatVolume::Open(fd_, 0, size_ - 512, volume), os::kErrorInvalidData);
    EXPECT_FALSE(volume);

    // A chain that runs in a circle is reported, and nothing is changed.
    ASSERT_EQ(FatVolume::Open(fd_, 0, size_, volume), 0u);
    ASSERT_EQ(volume->WriteFile("loop.bin", Pattern(5000, 1)), 0u);
    std::vector<FatVolume::Entry> entries;
    ASSERT_EQ(volume->List(entries), 0u);
    uint32_t second = entries[0].firstCluster + 1;
    const uint8_t back[2] = {static_cast<uint8_t>(entries[0].firstCluster),
                             static_cast<uint8_t>(entries[0].firstCluster >> 8)};
    ASSERT_EQ(CardWrite(fd_, 512 + second * 2, back, 2), 0u);
    std::string before = ReadFileBytes(image_);
    ASSERT_EQ(FatVolume::Open(fd_, 0, size_, volume), 0u);
    std::string data;
    EXPECT_EQ(volume->ReadFile("loop.bin", 100000, data), os::kErrorInvalidData);
    EXPECT_EQ(volume->WriteFile("loop.bin", "new"), os::kErrorInvalidData);
    EXPECT_EQ(volume->WriteAt("loop.bin", 0, "new"), os::kErrorInvalidData);
    EXPECT_EQ(ReadFileBytes(image_), before);
}
