#include "runtime/system/media/card_image.h"

#include "runtime/system/media/card_image_script.h"
#include "runtime/system/media/card_image_test_util.h"
#include "runtime/system/media/fat_volume.h"
#include "runtime/system/media/mbr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace card_test;
namespace os = platform::os;

namespace {

class CardImageTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseAllCardDrives(); }

    // A card image with one partition from 1 MiB on, formatted by the FAT tools.
    std::string PartitionedCard(uint64_t bytes, const char* mkfsOptions = "-F 16") {
        std::string image = temp_ / "card.img";
        MakeSparseFile(image, bytes);
        Partition(image, 2048, bytes / 512 - 2048);
        std::string out;
        EXPECT_EQ(RunTool(std::string("mkfs.fat ") + mkfsOptions + " --offset=2048 " + Quote(image) + " " +
                              std::to_string((bytes - kMiB) / 1024),
                          &out),
                  0)
            << out;
        return image;
    }

    std::string Partitions(const std::string& image) {
        std::string dump;
        EXPECT_EQ(RunTool("sfdisk -d " + Quote(image), &dump), 0) << dump;
        return dump;
    }

    CardTempFolder temp_;
};

} // namespace

TEST_F(CardImageTest, DrivesAreFoldersCardImagesOrRemovableDisks) {
    std::string image = temp_ / "card.img";
    MakeSparseFile(image, 8 * kMiB);
    EXPECT_EQ(AssignCardDrive('e', temp_.Path().string()), 0u);
    EXPECT_EQ(AssignCardDrive('F', image), 0u);
    std::string path;
    EXPECT_EQ(GetCardDrive('E', &path), CardDriveKind::Folder);
    EXPECT_EQ(path, temp_.Path().string());
    EXPECT_EQ(GetCardDrive('f'), CardDriveKind::Card);
    EXPECT_EQ(CardDriveFolder('E'), temp_.Path().string());
    EXPECT_EQ(CardDriveFolder('F'), "");
    EXPECT_EQ(GetCardDrive('G'), CardDriveKind::None);

    // Refusals leave the letter as it was.
    EXPECT_EQ(AssignCardDrive('1', image), os::kErrorInvalidParameter);
    EXPECT_EQ(AssignCardDrive('E', temp_ / "missing"), os::kErrorFileNotFound);
    EXPECT_EQ(AssignCardDrive('E', "/dev/null"), os::kErrorNotSupported);
    EXPECT_EQ(GetCardDrive('E'), CardDriveKind::Folder);

    // Every fixed disk of this machine is refused (only the check runs; nothing is opened).
    for (const auto& entry : fs::directory_iterator("/sys/block")) {
        std::string name = entry.path().filename().string();
        std::string device = "/dev/" + name;
        struct stat st;
        if (SysfsIsRemovableDisk(entry.path().string()) || ::stat(device.c_str(), &st) != 0 ||
            !S_ISBLK(st.st_mode))
            continue;
        EXPECT_EQ(AssignCardDrive('H', device), os::kErrorAccessDenied) << device;
        EXPECT_EQ(GetCardDrive('H'), CardDriveKind::None) << device;
    }

    ReleaseCardDrive('e');
    EXPECT_EQ(GetCardDrive('E'), CardDriveKind::None);
}

TEST_F(CardImageTest, OnlyRemovableWholeDisksPassTheDeviceCheck) {
    struct Case {
        const char* removable;
        bool partition;
        bool passes;
    } cases[] = {{"1\n", false, true}, {"0\n", false, false}, {"1\n", true, false}, {nullptr, false, false}};
    int i = 0;
    for (const Case& c : cases) {
        fs::path folder = temp_.Path() / ("dev" + std::to_string(i++));
        fs::create_directories(folder);
        if (c.removable)
            WriteFileBytes((folder / "removable").string(), c.removable);
        if (c.partition)
            WriteFileBytes((folder / "partition").string(), "1\n");
        EXPECT_EQ(SysfsIsRemovableDisk(folder.string()), c.passes) << folder;
    }
}

TEST_F(CardImageTest, FilesGoToTheRootOfTheCardsVolume) {
    std::string image = PartitionedCard(64 * kMiB);
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    std::string source = temp_ / "Boot860.exe";
    WriteFileBytes(source, std::string(5000, 'b'));
    ASSERT_EQ(CopyFileToCardDrive('E', source, "Boot860.exe"), 0u);
    WriteFileBytes(source, "0x2061 File=FW_A.bin\r\n0x2062 File=FW_B.bin\r\n");
    ASSERT_EQ(CopyFileToCardDrive('E', source, "content.txt"), 0u);
    EXPECT_EQ(MtoolsRead(image, kMiB, "Boot860.exe"), std::string(5000, 'b'));

    std::unique_ptr<CardDriveFile> file;
    ASSERT_EQ(CardDriveFile::Open('E', "CONTENT.TXT", file), 0u);
    std::string text;
    ASSERT_EQ(file->Read(4095, text), 0u);
    EXPECT_EQ(text, "0x2061 File=FW_A.bin\r\n0x2062 File=FW_B.bin\r\n");
    ASSERT_EQ(file->WriteAtStart("0x2062 File=FW_B.bin\r\n"), 0u);
    ASSERT_EQ(file->Close(), 0u);
    EXPECT_EQ(MtoolsRead(image, kMiB, "content.txt"), "0x2062 File=FW_B.bin\r\n0x2062 File=FW_B.bin\r\n");
    ExpectCleanFat(image, kMiB, 63 * kMiB);

    uint64_t available = 0, total = 0, free = 0;
    ASSERT_EQ(CardDriveSizes('E', available, total, free), 0u);
    EXPECT_GT(total, 60 * kMiB);
    EXPECT_LT(total, 63 * kMiB);
    EXPECT_EQ(free, available);
    EXPECT_LT(free, total - 5000);

    EXPECT_EQ(CardDriveFile::Open('E', "missing.txt", file), os::kErrorFileNotFound);
    EXPECT_EQ(CopyFileToCardDrive('E', temp_ / "missing", "x.bin"), os::kErrorFileNotFound);
    EXPECT_EQ(CopyFileToCardDrive('E', source, "../x.bin"), os::kErrorInvalidName);
    EXPECT_EQ(CopyFileToCardDrive('Z', source, "x.bin"), os::kErrorPathNotFound);
}

TEST_F(CardImageTest, ACardWithoutPartitionTableHoldsItsVolumeFromSectorZero) {
    std::string image = temp_ / "floppy.img";
    MakeSparseFile(image, 16 * kMiB);
    std::string out;
    ASSERT_EQ(RunTool("mkfs.fat -F 16 " + Quote(image), &out), 0) << out;
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    std::string source = temp_ / "cfup44x.bin";
    WriteFileBytes(source, "update image");
    ASSERT_EQ(CopyFileToCardDrive('E', source, "cfup44x.bin"), 0u);
    EXPECT_EQ(MtoolsRead(image, 0, "cfup44x.bin"), "update image");
    ExpectCleanFat(image, 0, 16 * kMiB);

    // It has no partition 1 to format.
    std::string before = ReadFilePrefix(image, kMiB);
    EXPECT_EQ(RunCardScript("select volume E\nselect partition 1\nactive\n"), os::kErrorInvalidData);
    EXPECT_EQ(ReadFilePrefix(image, kMiB), before);
}

TEST_F(CardImageTest, FolderDrivesWorkOnTheFolder) {
    fs::path card = temp_.Path() / "card";
    fs::create_directories(card);
    ASSERT_EQ(AssignCardDrive('S', card.string()), 0u);
    std::string source = temp_ / "content.txt";
    WriteFileBytes(source, "row one\nrow two\n");
    ASSERT_EQ(CopyFileToCardDrive('S', source, "content.txt"), 0u);
    std::unique_ptr<CardDriveFile> file;
    ASSERT_EQ(CardDriveFile::Open('S', "content.txt", file), 0u);
    std::string text;
    ASSERT_EQ(file->Read(5, text), 0u);
    EXPECT_EQ(text, "row o");
    ASSERT_EQ(file->WriteAtStart("ROW"), 0u);
    ASSERT_EQ(file->Close(), 0u);
    EXPECT_EQ(ReadFileBytes((card / "content.txt").string()), "ROW one\nrow two\n");

    uint64_t available = 0, total = 0, free = 0;
    ASSERT_EQ(CardDriveSizes('S', available, total, free), 0u);
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, free);
    EXPECT_EQ(CopyFileToCardDrive('S', source, "sub/content.txt"), os::kErrorInvalidName);
    EXPECT_FALSE(fs::exists(card / "sub"));
}

TEST_F(CardImageTest, ScriptFormatsTheFirstPartitionOfASmallCard) {
    std::string image = PartitionedCard(64 * kMiB, "-F 32 -s 1");
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    ASSERT_EQ(RunCardScript(std::string("select volume E\nselect partition 1\nactive\n"
                                        "format fs=FAT label=\"VexonM\" override\nexit\n") +
                            std::string(300, '\0')),
              0u);
    std::string dump = Partitions(image);
    EXPECT_NE(dump.find("start=        2048, size=      129024, type=6, bootable"), std::string::npos)
        << dump;
    ExpectCleanFat(image, kMiB, 63 * kMiB);
    std::string label;
    RunTool("mlabel -s -i " + MtoolsImage(image, kMiB) + " ::", &label);
    EXPECT_NE(label.find("VEXONM"), std::string::npos) << label;
    int fd = ::open(image.c_str(), O_RDONLY);
    std::unique_ptr<FatVolume> volume;
    ASSERT_EQ(FatVolume::Open(fd, kMiB, 63 * kMiB, volume), 0u);
    EXPECT_EQ(volume->FatBits(), 16);
    EXPECT_EQ(volume->FreeBytes(), volume->TotalBytes());
    volume.reset();
    ::close(fd);
}

TEST_F(CardImageTest, ScriptRecreatesTheFirstPartitionOfALargeCard) {
    std::string image = PartitionedCard(3ull << 30, "-F 32");
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    ASSERT_EQ(
        RunCardScript(
            "select volume E\nselect partition 1\ndelete partition\ncreate partition primary size=1950\n"
            "select partition 1\nactive\nformat fs=FAT label=\"VexonM\" override\nexit\n"),
        0u);
    std::string dump = Partitions(image);
    EXPECT_NE(dump.find("start=        2048, size=     3993600, type=6, bootable"), std::string::npos)
        << dump;
    uint64_t available = 0, total = 0, free = 0;
    ASSERT_EQ(CardDriveSizes('E', available, total, free), 0u);
    EXPECT_EQ(total, 62391ull * 32768);
    EXPECT_EQ(free, total);
    std::string info;
    ASSERT_EQ(RunTool("minfo -i " + MtoolsImage(image, kMiB) + " ::", &info), 0) << info;
    EXPECT_NE(info.find("cluster size: 64 sectors"), std::string::npos) << info;
    EXPECT_NE(info.find("hidden sectors: 2048"), std::string::npos) << info;
}

TEST_F(CardImageTest, AFailedCommandStopsTheScript) {
    std::string blank = temp_ / "blank.img";
    MakeSparseFile(blank, 16 * kMiB);
    std::string image = PartitionedCard(32 * kMiB);
    fs::path folder = temp_.Path() / "mounted";
    fs::create_directories(folder);
    ASSERT_EQ(AssignCardDrive('B', blank), 0u);
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    ASSERT_EQ(AssignCardDrive('M', folder.string()), 0u);
    // The commands write the partition table and the volume's first megabyte only.
    std::string before = ReadFilePrefix(image, 2 * kMiB);

    struct Case {
        const char* script;
        WinError error;
    } cases[] = {
        {"select volume E\nselect partition 1\nwipe disk\nactive\n", os::kErrorInvalidFunction},
        {"select volume E\nselect partition 2\nactive\n", os::kErrorInvalidParameter},
        {"select volume E\nactive\n", os::kErrorInvalidParameter},
        {"select volume E\nselect partition 1\nformat fs=NTFS label=\"X\"\n", os::kErrorNotSupported},
        {"select volume E\nselect partition 1\nformat fs=FAT quick\n", os::kErrorInvalidParameter},
        {"select volume E\ncreate partition primary size=1950\nactive\n", os::kErrorDiskFull},
        {"select volume E\ncreate partition primary size=lots\n", os::kErrorInvalidParameter},
        {"select volume B\nselect partition 1\nactive\n", os::kErrorInvalidData},
        {"select volume M\nselect partition 1\n", os::kErrorNotSupported},
        {"select volume Q\nselect partition 1\n", os::kErrorPathNotFound},
        {"select partition 1\nactive\n", os::kErrorInvalidParameter},
        {"exit\nselect volume E\nselect partition 1\ndelete partition\n", os::kErrorSuccess},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCardScript(c.script), c.error) << c.script;
        EXPECT_TRUE(ReadFilePrefix(image, 2 * kMiB) == before) << c.script;
    }
    EXPECT_EQ(ReadFilePrefix(blank, 2 * kMiB), std::string(2 * kMiB, '\0'));
}
